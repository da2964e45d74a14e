// GIO's headers first: Qt's keyword macros would clash with their names.
#include <gio/gio.h>

#include "platform/smbshare/GvfsAddress.h"

QString gioUriOf(const QByteArray& nativePath)
{
    GFile* file = g_file_new_for_path(nativePath.constData());
    char* uri = g_file_get_uri(file);
    QString text = QString::fromUtf8(uri);
    g_free(uri);
    g_object_unref(file);
    return text;
}

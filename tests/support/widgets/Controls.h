#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QWidget>

// The control of type T named `name` inside `window`, as the window's
// description names it. A test that asks for a control the window lacks stops
// at once with both names, rather than failing later on a null pointer.
template <typename T> T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               T::staticMetaObject.className(), name);
    return found;
}

template <typename T> T* control(const QWidget& window, const QString& name)
{
    return control<T>(window, name.toLatin1().constData());
}

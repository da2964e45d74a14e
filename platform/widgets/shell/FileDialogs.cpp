#include "platform/widgets/shell/FileDialogs.h"

#include "platform/files/CurrentDirectory.h"
#include "platform/files/FileMask.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/shell/KeysBack.h"

#include <QFileDialog>
#include <QSettings>
#include <QWidget>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Qt's dialog keeps its history, last folder and view in the user's
// "QtProject" settings and restores them at the next start, so a new run
// would open where the last one left off, with "Back" already enabled. This
// program keeps no state between runs: the user settings are pointed beneath
// a character device, where no folder or file can ever be created. The
// dialog then reads nothing and writes nothing. The program itself keeps no
// settings, so nothing else is redirected.
void keepNoSettings()
{
    static const bool redirected = [] {
        const QString nowhere = QStringLiteral("/dev/null/tipolux");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
        return true;
    }();
    Q_UNUSED(redirected);
}

bool exists(const QString& path)
{
    struct stat info;
    return ::lstat(NativeNames::encode(path).constData(), &info) == 0;
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

// Qt's dialog leaves out every name that is not UTF-8 and cannot enter such
// a folder; the nearest folder up from path that it can show.
QString showableFolder(QString path)
{
    while (NativeNames::hasForeignBytes(path))
        path = folderOf(path);
    return path;
}

// A file mask as the dialog's name filter. The dialog's "*.*" wants a dot,
// while here a pattern ending in ".*" also takes names without an extension.
QStringList dialogPatterns(const QString& masks)
{
    QStringList patterns;
    for (const QString& mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = mask.trimmed();
        if (pattern == QLatin1String("*.*")) {
            patterns << QStringLiteral("*");
        } else {
            patterns << pattern;
            if (pattern.endsWith(QLatin1String(".*")))
                patterns << pattern.chopped(2);
        }
    }
    return patterns;
}

} // namespace

QStringList nameFiltersOf(const QString& filter)
{
    QStringList filters;
    for (const FilterEntry& entry : filterEntries(filter))
        filters << QStringLiteral("%1 (%2)").arg(entry.description,
                                                 dialogPatterns(entry.mask).join(QLatin1Char(' ')));
    return filters;
}

TFileDialog::TFileDialog(Kind kind, QWidget* owner) : QObject(owner), m_kind(kind), m_owner(owner)
{
}

bool TFileDialog::Execute()
{
    const std::optional<QString> chosen = answerer ? answerer(m_kind, FileName) : ask();
    if (!chosen)
        return false;
    // A name the dialog cannot show can only reach it in a lossy form, with
    // U+FFFD in place of its bytes (pasted from a listing that showed it so).
    // That names another file, which must never be opened or created in its
    // place.
    if (chosen->contains(QChar::ReplacementCharacter) && !exists(*chosen))
        throw EInOutError(QStringLiteral("escolher arquivo"), *chosen, ENOENT);
    FileName = CurrentDirectory::absolute(*chosen);
    return true;
}

std::optional<QString> TFileDialog::ask() const
{
    keepNoSettings();
    // A name from an old disk is offered as it reads. Confirmed unchanged,
    // it stands for the file itself, unless a file of the readable name
    // exists too: then the name box starts empty, so a confirmation can only
    // mean the file that was typed or picked.
    const QString shown = NativeNames::readable(FileName);
    const bool offered = !FileName.isEmpty() && (shown == FileName || !exists(shown));
    // No folder of its own: the dialog opens in the current directory (or
    // in the offered name's), not in the one it last showed, and with no
    // way back to it.
    const QString folder =
        offered ? folderOf(CurrentDirectory::absolute(shown)) : CurrentDirectory::path();
    QFileDialog dialog(m_owner, QString(), showableFolder(folder));
    dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The old dialogs never asked before overwriting, and opening a new name creates it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions already name their masks; Qt would show them twice.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = nameFiltersOf(Filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (offered)
        dialog.selectFile(shown);
    if (execGivingKeysBack(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    if (offered && CurrentDirectory::absolute(chosen) == CurrentDirectory::absolute(shown))
        return FileName;
    return chosen;
}

namespace FileChooser {

std::optional<QString> folder(QWidget* owner, const QString& title, const QString& start)
{
    if (answerer) {
        const std::optional<Answer> answer = answerer({Kind::Folder, title, start, {}, {}});
        if (!answer)
            return std::nullopt;
        return answer->path;
    }
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, start);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<Answer> saveFile(QWidget* owner, const QString& title, const QString& suggested,
                               const QStringList& filters, const QString& selectedFilter)
{
    if (answerer)
        return answerer({Kind::Save, title, suggested, filters, selectedFilter});
    QString filter = selectedFilter;
    const QString chosen = QFileDialog::getSaveFileName(
        owner, title, suggested, filters.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return Answer{chosen, filter};
}

} // namespace FileChooser

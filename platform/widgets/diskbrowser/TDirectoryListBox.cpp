#include "platform/widgets/diskbrowser/TDirectoryListBox.h"

#include "platform/files/CurrentDirectory.h"
#include "platform/files/DirectoryEntries.h"
#include "platform/files/Volumes.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/controls/RowHeight.h"
#include "platform/widgets/shell/Guard.h"

#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = FixedRowHeight::kLevelRole;

QString driveOf(const QString& path)
{
    QStringList roots;
    for (const Mount& mount : Volumes::mounted())
        roots.append(mount.mountPoint);
    return Volumes::rootOf(path, roots);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A row shows its folder's name as a person reads it and keeps the folder's
// true path, which is what opening the row enters.
QStandardItem* row(const QIcon& icon, const QString& name, const QString& path, int level)
{
    auto* item = new QStandardItem(icon, NativeNames::readable(name));
    item->setData(path, kPathRole);
    item->setData(level, kLevelRole);
    item->setEditable(false);
    return item;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListView(parent), m_model(new QStandardItemModel(this)),
      m_directory(CurrentDirectory::path())
{
    setModel(m_model);
    // Rows 16 pixels high whatever the font, as the lists were laid out.
    setRowHeight(this, 16);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this,
            guarded(this, [this] { openRow(currentIndex().row()); }));
}

void TDirectoryListBox::setDirectory(const QString& path)
{
    const QString folder = CurrentDirectory::absolute(path);
    if (folder == m_directory)
        return;
    goTo(folder, Volumes::isUnder(folder, drive()) ? drive() : driveOf(folder));
}

QString TDirectoryListBox::drive() const
{
    if (!m_drive)
        m_drive = driveOf(m_directory);
    return *m_drive;
}

void TDirectoryListBox::setDrive(const QString& drive)
{
    if (drive == this->drive())
        return;
    goTo(m_lastOnDrive.value(drive, drive), drive);
}

void TDirectoryListBox::goTo(const QString& folder, const QString& drive)
{
    // Before the list is first shown, a new place is only remembered.
    if (!m_read) {
        m_directory = folder;
        m_drive = drive;
        return;
    }
    moveTo(folder, drive);
    emit onChange();
}

QString TDirectoryListBox::pathAt(int row) const
{
    return m_model->index(row, 0).data(kPathRole).toString();
}

void TDirectoryListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (m_read)
        return;
    m_read = true;
    runGuarded(this, [this] { moveTo(m_directory, drive()); });
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            runGuarded(this, [this] { openRow(currentIndex().row()); });
        return;
    }
    QListView::keyPressEvent(event);
}

void TDirectoryListBox::openRow(int row)
{
    const QString path = pathAt(row);
    if (!path.isEmpty())
        setDirectory(path);
}

void TDirectoryListBox::moveTo(const QString& path, const QString& drive)
{
    // Read and enter the folder before the list changes, so a failure leaves
    // it showing the previous one.
    const QStringList subfolders = DirectoryEntries::subfolders(path);
    CurrentDirectory::enter(path);

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    m_model->clear();
    m_model->appendRow(row(open, drive, drive, 0));
    QString walked = drive;
    int level = 0;
    const QString below = path.mid(drive.size());
    for (const QString& part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked = joined(walked, part);
        m_model->appendRow(row(open, part, walked, ++level));
    }
    const int current = m_model->rowCount() - 1;
    for (const QString& name : subfolders)
        m_model->appendRow(row(closed, name, joined(path, name), level + 1));
    setCurrentIndex(m_model->index(current, 0));

    m_directory = path;
    m_drive = drive;
    m_lastOnDrive.insert(drive, path);
}

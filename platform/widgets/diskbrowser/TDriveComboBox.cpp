#include "platform/widgets/diskbrowser/TDriveComboBox.h"

#include "platform/files/CurrentDirectory.h"
#include "platform/runtime/NativeNames.h"

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setDrives(Volumes::mounted());
    m_drive = Volumes::rootOf(CurrentDirectory::path(), drives());
    setCurrentIndex(findData(m_drive));
    connect(this, &QComboBox::activated, this, &TDriveComboBox::chosen);
}

void TDriveComboBox::setDrive(const QString& drive)
{
    if (findData(drive) < 0)
        addDrive({drive, QString(), QString()});
    setCurrentIndex(findData(drive));
    if (drive == m_drive)
        return;
    m_drive = drive;
    emit onChange();
}

void TDriveComboBox::setDrives(const QList<Mount>& drives)
{
    const QSignalBlocker quiet(this);
    clear();
    for (const Mount& mount : drives)
        addDrive(mount);
    if (!m_drive.isEmpty() && findData(m_drive) < 0)
        addDrive({m_drive, QString(), QString()});
    setCurrentIndex(findData(m_drive));
}

QStringList TDriveComboBox::drives() const
{
    QStringList points;
    for (int i = 0; i < count(); ++i)
        points.append(itemData(i).toString());
    return points;
}

void TDriveComboBox::showPopup()
{
    // Media plugged in or shares mounted since the last look show up here.
    setDrives(Volumes::mounted());
    QComboBox::showPopup();
}

void TDriveComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    emit onChange();
}

void TDriveComboBox::chosen(int index)
{
    setDrive(itemData(index).toString());
}

void TDriveComboBox::addDrive(const Mount& mount)
{
    addItem(NativeNames::readable(mount.mountPoint), mount.mountPoint);
    if (!mount.device.isEmpty())
        setItemData(count() - 1, QStringLiteral("%1 (%2)").arg(mount.device, mount.type),
                    Qt::ToolTipRole);
}

#pragma once

#include "platform/files/Volumes.h"

#include <QComboBox>

// A drop-down list of the machine's volumes. `drive` is the mount point of
// the chosen one; it starts at the volume that holds the current directory.
// onChange is raised whenever the drive changes (the user's choice or a
// write of `drive`) and once when the box is first shown.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString drive READ drive WRITE setDrive)
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    QString drive() const { return m_drive; }
    // A mount point that is not in the list is added to it.
    void setDrive(const QString& drive);

    // Replaces the volumes offered; the chosen drive stays when it is among
    // them.
    void setDrives(const QList<Mount>& drives);
    QStringList drives() const;

    void showPopup() override;

signals:
    void onChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chosen(int index);
    void addDrive(const Mount& mount);

    QString m_drive;
    bool m_shown = false;
};

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class ModeloTrabalhos;

// Keeps the board's rows in step with the folder while it is shown: a file
// saved from Tipolux (by renaming a new file over it or by writing it in
// place), copied in or removed has its row follow, without reading the files
// that did not change.
//
// The folders are watched for names that come and go; the files themselves,
// up to a number the system's watch limit easily allows, for writes in place.
// After any change the folder's names are listed again and compared with the
// rows by inode, size and modification time; only the files whose identity
// changed are read.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(ModeloTrabalhos* modelo, QObject* parent = nullptr);

    // Starts following the folder; the rows must have been loaded from it.
    // Changes made while they were loaded are picked up at once.
    void follow(const QString& folder, bool recursive);
    void stop();

    static constexpr int kMaxWatchedFiles = 4000;

signals:
    // After every comparison that changed rows.
    void updated();

private:
    void compare();
    void watch(const QStringList& folders, const QStringList& files);

    ModeloTrabalhos* m_modelo;
    QFileSystemWatcher m_watcher;
    QTimer m_delay;
    QString m_folder;
    bool m_recursive = false;
    bool m_active = false;
};

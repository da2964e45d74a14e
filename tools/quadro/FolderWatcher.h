#pragma once

#include "data/FileDescriptor.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

class ModeloTrabalhos;

// Keeps the board's rows in step with the folder while it is shown: a file
// saved from Tipolux (by renaming a new file over it or by writing it in
// place), copied in or removed has its row follow, without reading the files
// that did not change.
//
// Each folder is watched, by its own bytes, for names that come and go and
// for writes in place to the files in it: one watch a folder, whatever the
// number of files and whether or not their names are UTF-8 (Qt's watcher
// takes neither). After any change the folder's names are listed again and
// compared with the rows by inode, size and modification time; only the
// files whose identity changed are read.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(ModeloTrabalhos* modelo, QObject* parent = nullptr);

    // Starts following the folder; the rows must have been loaded from it.
    // Changes made while they were loaded are picked up at once.
    void follow(const QString& folder, bool recursive);
    void stop();

signals:
    // After every comparison that changed rows.
    void updated();

private:
    void compare();
    void takeEvents();

    ModeloTrabalhos* m_modelo;
    // Declared after the descriptor it listens on, so it goes first.
    std::unique_ptr<FileDescriptor> m_inotify;
    std::unique_ptr<QSocketNotifier> m_events;
    QTimer m_delay;
    QString m_folder;
    bool m_recursive = false;
    bool m_active = false;
};

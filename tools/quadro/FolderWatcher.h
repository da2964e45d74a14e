#pragma once

#include "tools/quadro/FolderInotify.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class FolderFollower;
class ModeloTrabalhos;
class QThread;

// Keeps the board's rows in step with the folder while it is shown: a file
// saved from Tipolux (by renaming a new file over it or by writing it in
// place), copied in or removed has its row follow, without reading the files
// that did not change. Saves made by other machines into a shared folder
// show too, within a few seconds.
//
// Everything that touches the folder runs on a thread of its own (see
// FolderFollower for how it looks); this side only puts what it found into
// the rows, so the window answers whatever the folder's size or speed.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(ModeloTrabalhos* modelo, QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Starts following the folder; the rows must have been loaded from it.
    // Changes made while they were loaded are picked up at once: from the
    // queue of `watch`, the watch that the load set up before it listed the
    // folder (FolderLoader::takeWatch), or else by a look at the whole
    // folder. What is read again goes into the board's cache too.
    void follow(const QString& folder, bool recursive, std::unique_ptr<FolderInotify> watch = {});
    // Stops within one call into the file system.
    void stop();

    // What the status line should say about the following (the folder gone,
    // unreadable, or looked at without inotify); empty when all is well.
    QString situation() const { return m_situation; }

signals:
    void situationChanged(const QString& text);
    // After each look at the whole folder: the first one ends the catching
    // up with what changed while the rows were read.
    void lookedAtAll();

private:
    // Ends the following without a word; false when there was none.
    bool endThread();

    ModeloTrabalhos* m_modelo;
    QThread* m_thread = nullptr;
    // The receiver of what the follower sends, made anew for each follow:
    // what a stopped follower had sent is dropped with it.
    QObject* m_receiver = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop;
    QString m_situation;
};

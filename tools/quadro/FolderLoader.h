#pragma once

#include "tools/common/Trabalho.h"
#include "tools/quadro/FolderCache.h"
#include "tools/quadro/FolderInotify.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Reads a folder's data files on a thread of its own and hands the rows to
// the user-interface thread in batches, so a folder of thousands of files
// fills the board while the window keeps answering: that thread never lists
// the folder nor touches a file. A new load, or the end of this object, stops
// the one under way within one call into the file system; its late batches
// are dropped.
//
// A folder read before has its rows in the board's cache (FolderCache): they
// are handed over at once, then every file is asked for its identity and
// only those whose identity differs from their row's are read, and handed
// over as changes with the names gone. What is read goes into the cache.
//
// A folder of an SMB share is listed and read over SMB itself, and its rows
// checked against the server's one listing of lengths and times instead of
// a stat per file through the mount (see LeituraPorSmb).
class FolderLoader : public QObject {
    Q_OBJECT

public:
    explicit FolderLoader(QObject* parent = nullptr);
    ~FolderLoader() override;

    // `cacheDirectory`: where the board's cache of folders is kept; empty
    // for none.
    void load(const QString& folder, bool recursive,
              const QString& cacheDirectory = FolderCache::directoryOf());
    void cancel();
    bool loading() const { return m_thread != nullptr || (m_early && m_early->loading()); }
    // Whether the rows of this load came from the cache, and its progress
    // counts the files asked whether they still hold what their rows show.
    bool checking() const { return m_early ? m_early->checking() : m_checking; }
    // The watch on the folder that the last load set up before it listed
    // it, once the load has finished (see FolderWatcher::follow).
    std::unique_ptr<FolderInotify> takeWatch();

    // A load begun before the window that shows it is built: building and
    // showing a window costs the program's start as much as reading
    // thousands of files, so both go on at once. While this object lives,
    // the first load() of the same folder, the same way, takes over the
    // reading (its batches are held until the event loop runs); a load of
    // another folder, or none, stops it.
    class HeadStart {
    public:
        HeadStart(const QString& folder, bool recursive);
        ~HeadStart();
        HeadStart(const HeadStart&) = delete;
        HeadStart& operator=(const HeadStart&) = delete;

    private:
        friend class FolderLoader;
        QString m_folder;
        bool m_recursive;
        std::unique_ptr<FolderLoader> m_loader;
    };

    // The names of the data files under the folder (native bytes, with the
    // subfolders they are in), in the walk's order; the folders that could
    // not be read go to `failures` as "path: reason", and `rootRead`, when
    // given, says whether the folder itself could be. Each folder goes to
    // `watch` before its names are read. Through the mount, never over SMB.
    static QList<QByteArray> list(const QByteArray& folder, bool recursive, QStringList& failures,
                                  const std::function<bool()>& stopped = {},
                                  FolderInotify* watch = nullptr, bool* rootRead = nullptr);

signals:
    void batch(const QList<Trabalho>& trabalhos);
    // After rows from the cache: the files read again because their
    // identity changed (and new ones), and the names gone.
    void changes(const QList<Trabalho>& read, const QList<QByteArray>& gone);
    void progress(int read, int total);
    void finished(const QStringList& failures);

private:
    // Queues a step of the load for the interface thread, which takes a few
    // steps at each turn of its event loop.
    void deliver(quint64 generation, const std::function<void()>& step);
    void takeSteps();
    // Hands the rows of one batch to the board, in parts that keep each
    // step short, the rest left as the next step.
    void handOver(quint64 generation, const std::shared_ptr<QList<Trabalho>>& rows, qsizetype from,
                  int read, int total);

    bool takeOver(const QString& folder, bool recursive);

    QThread* m_thread = nullptr;
    std::unique_ptr<FolderInotify> m_watch;
    // The head start's reading, when this loader took it over.
    std::unique_ptr<FolderLoader> m_early;
    std::shared_ptr<std::atomic_bool> m_stop;
    quint64 m_generation = 0;
    // The steps arrived and not yet taken, each with its load's generation.
    QList<std::pair<quint64, std::function<void()>>> m_steps;
    QTimer m_pacer;
    int m_handedOver = 0; // rows of this load handed to the board so far
    bool m_checking = false;
};

// Decodes thumbnails on the thread pool (every core), a few requests ahead of the user
// interface, and hands each result back on the thread that owns the loader. Files read in place
// go through the shared thumbnail cache; temporary copies are decoded and forgotten.
#pragma once

#include "freedesktopthumbnailcache.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <deque>

namespace snv::components {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QSize box, QObject *parent = nullptr);
    ~ThumbnailLoader() override; // waits for the decodes that are running

    // `deleteAfter`: the file is a temporary copy that the loader removes once it is read.
    void request(int item, const QString &path, bool deleteAfter = false);
    // Drops every request not yet decoded; results of running decodes are discarded.
    void cancelAll();
    bool isBusy() const { return !m_queue.empty() || !m_running.empty(); }

Q_SIGNALS:
    void decoded(int item, const QImage &image);
    void idle();

private:
    struct Request {
        int item;
        QString path;
        bool deleteAfter;
    };
    struct Running {
        QFutureWatcher<QImage> *watcher;
        int item;
        quint64 generation;
    };

    void startMore();
    void start(const Request &request);
    void onFinished(QFutureWatcher<QImage> *watcher);

    QSize m_box;
    FreedesktopThumbnailCache m_cache;
    int m_maxRunning;
    quint64 m_generation = 0;
    std::deque<Request> m_queue;
    QList<Running> m_running;
};

} // namespace snv::components

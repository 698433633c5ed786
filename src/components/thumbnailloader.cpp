// Thread-pool thumbnail decoding with cancellation.
#include "thumbnailloader.h"
#include "thumbnaildecoder.h"

#include "app/appcontext.h"

#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace snv::components {

// With 8 pool threads, up to 16 decodes run or wait in the pool at once; a pool reporting zero
// threads still allows 2.
ThumbnailLoader::ThumbnailLoader(QSize box, QObject *parent)
    : QObject(parent), m_box(box), m_cache(app::ctx().thumbnailCacheFolder),
      // Two per thread keeps every core busy while results travel back to the interface.
      m_maxRunning(2 * qMax(1, QThreadPool::globalInstance()->maxThreadCount()))
{}

// The watchers are children of the loader, so the destructor waits until no worker still runs
// before they are destroyed.
ThumbnailLoader::~ThumbnailLoader()
{
    cancelAll();
    for (const Running &r : std::as_const(m_running))
        r.watcher->waitForFinished();
}

void ThumbnailLoader::request(int item, const QString &path, bool deleteAfter)
{
    m_queue.push_back({item, path, deleteAfter});
    startMore();
}

// Queued temporary copies will never reach a worker, so they are deleted here. Running workers
// delete their own copies. Bumping the generation makes onFinished drop the results of decodes
// already started.
void ThumbnailLoader::cancelAll()
{
    for (const Request &r : m_queue)
        if (r.deleteAfter)
            QFile::remove(r.path);
    m_queue.clear();
    ++m_generation;
}

void ThumbnailLoader::startMore()
{
    while (!m_queue.empty() && m_running.size() < m_maxRunning) {
        const Request next = m_queue.front();
        m_queue.pop_front();
        start(next);
    }
}

// The request, box and cache are copied into the worker, so it reads no member of the loader from
// another thread.
void ThumbnailLoader::start(const Request &request)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { onFinished(watcher); });
    m_running.append({watcher, request.item, m_generation});
    const QSize box = m_box;
    const FreedesktopThumbnailCache cache = m_cache;
    watcher->setFuture(QtConcurrent::run([request, box, cache] {
        if (!request.deleteAfter)
            return cachedThumbnail(cache, request.path, box);
        QImage image = decodeThumbnail(request.path, box);
        QFile::remove(request.path);
        return image;
    }));
}

// More work is started before decoded is emitted, so the queue keeps moving whatever the receiver
// does. idle is emitted only once both the queue and the running list are empty.
void ThumbnailLoader::onFinished(QFutureWatcher<QImage> *watcher)
{
    const auto it =
        std::find_if(m_running.begin(), m_running.end(), [watcher](const Running &r) { return r.watcher == watcher; });
    if (it == m_running.end())
        return;
    const Running done = *it;
    m_running.erase(it);
    const QImage image = watcher->result();
    watcher->deleteLater();
    startMore();
    if (done.generation == m_generation)
        Q_EMIT decoded(done.item, image);
    if (!isBusy())
        Q_EMIT idle();
}

} // namespace snv::components

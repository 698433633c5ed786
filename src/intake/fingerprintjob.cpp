/*
 * Fingerprints card images in the background while the queue and its counts stay on the job's own
 * thread. readNext() hands one link at a time to m_reader, an object living on an idle-priority
 * thread. The result is posted back to this thread, where read() stores it and readNext() takes
 * the following link. The queue is fed by fingerprintAll and by the catalogue's cardsAdded and
 * cardsChanged signals. Each read gets its own TaskControl, and m_control points at the one in
 * flight so cancel() can stop it.
 */
#include "fingerprintjob.h"

#include "app/filehelpers.h"
#include "catalogue/changes.h"
#include "data/engine/engineerror.h"
#include "data/storedimagefingerprint.h"

#include <algorithm>

namespace snv::intake {

namespace {

FingerprintReading readLink(const catalogue::CardLink &link, const TaskControl &control)
{
    // A virtual-folder link is read from the stored image, any other from its disk path. The
    // control is passed so a cancel can end a long read, which then throws TaskCancelled.
    if (IsVirtualFolder(link.folder))
        return data::fingerprintStoredImage(link.folder, link.file, &control);
    return fingerprintFile(JoinPath(link.folder, link.file), &control);
}

} // namespace

FingerprintJob::FingerprintJob(QObject *parent) : QObject(parent), m_reader(new QObject)
{
    // m_reader is created without a parent so it can be moved to the thread. It is deleted there
    // by deleteLater once the thread finishes.
    m_reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    // Reading photographs must not slow down anything the user does.
    m_thread.start(QThread::IdlePriority);
    const auto follow = [this](const QStringList &ids) { followNewLinks(ids); };
    connect(&catalogue::changes(), &catalogue::Changes::cardsAdded, this, follow);
    connect(&catalogue::changes(), &catalogue::Changes::cardsChanged, this, follow);
}

FingerprintJob::~FingerprintJob()
{
    // Cancelling first lets the file in progress go. The thread is then stopped and waited for, so
    // it and m_reader are gone before the members are destroyed.
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void FingerprintJob::fingerprintAll()
{
    // The skipped list is cleared only when idle, so asking again during a run adds to that run's
    // list.
    if (!busy())
        m_skipped.clear();
    if (catalogue::fingerprintsKept())
        enqueue(catalogue::cardsWithoutFingerprint());
    if (!busy())
        Q_EMIT finished(false);
}

void FingerprintJob::cancel()
{
    // Read before the queue is cleared, so an idle job emits no finished(true).
    const bool wasBusy = busy();
    m_queue.clear();
    if (m_control)
        m_control->cancel();
    m_done = m_total = 0;
    if (wasBusy)
        Q_EMIT finished(true);
}

void FingerprintJob::followNewLinks(const QStringList &photoIds)
{
    try {
        if (catalogue::fingerprintsKept())
            enqueue(catalogue::withoutFingerprint(photoIds));
    } catch (const data::EngineError &) {
        // No data set, or one that cannot be read now: "Fingerprint all images" catches up.
    }
}

void FingerprintJob::enqueue(const QList<catalogue::CardLink> &links)
{
    if (!busy())
        m_done = m_total = 0; // counts of the work before stay shown until new work comes
    for (const catalogue::CardLink &link : links) {
        // Duplicates are found only against the queue by photo id. A card being read now, or
        // already done, can be queued again, and m_total counts only the links added here.
        const bool queued = std::any_of(m_queue.cbegin(), m_queue.cend(),
                                        [&link](const catalogue::CardLink &q) { return q.photoId == link.photoId; });
        if (queued)
            continue;
        m_queue.append(link);
        ++m_total;
    }
    Q_EMIT progressed(m_done, m_total);
    // Reading starts only when no read is in flight; otherwise the read in progress calls readNext
    // when it ends.
    if (!m_reading)
        readNext();
}

void FingerprintJob::readNext()
{
    if (m_queue.isEmpty()) {
        Q_EMIT finished(false);
        return;
    }
    m_reading = true;
    const catalogue::CardLink link = m_queue.takeFirst();
    // m_control is replaced on every read so cancel() reaches the read in flight. Both lambdas
    // hold their own copy, so the control lives until the result has been handled.
    auto control = m_control = std::make_shared<TaskControl>();
    QMetaObject::invokeMethod(m_reader, [this, link, control] {
        FingerprintReading reading;
        try {
            reading = readLink(link, *control);
        } catch (const TaskCancelled &) {
            reading = {FingerprintStatus::Unreadable, {}, QStringLiteral("Cancelled")};
        }
        // `this` lives on the job's thread, so this lambda is queued there and the queue and
        // counts are touched only on that thread.
        QMetaObject::invokeMethod(this, [this, link, reading, control] {
            m_reading = false;
            // A cancelled read is neither stored nor counted in m_done.
            if (!control->cancelled())
                read(link, reading);
            else if (m_queue.isEmpty())
                return; // cancel() has told of the end
            readNext();
        });
    });
}

void FingerprintJob::read(const catalogue::CardLink &link, const FingerprintReading &reading)
{
    // Failed reads count as done too, so done reaches total even when some images are skipped.
    ++m_done;
    if (reading.status == FingerprintStatus::Read) {
        try {
            catalogue::storeFingerprint(link, reading.fingerprint);
        } catch (const data::EngineError &e) {
            m_skipped << JoinPath(link.folder, link.file) + QStringLiteral(": ") + e.description();
        }
    } else {
        m_skipped << JoinPath(link.folder, link.file) + QStringLiteral(": ") + reading.error;
    }
    Q_EMIT progressed(m_done, m_total);
}

} // namespace snv::intake

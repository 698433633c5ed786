// Fingerprints the cards' images in the background: new links as they are made, and every card
// still without a fingerprint when the user asks ("Fingerprint all images"). Files are read on
// a thread of idle priority, one at a time, and each fingerprint is stored as soon as it is
// read, so work cut short (Cancel, the program closed or killed) goes on where it stopped.
#pragma once

#include "app/taskcontrol.h"
#include "catalogue/fingerprints.h"

#include <QObject>
#include <QThread>
#include <memory>

namespace snv::intake {

class FingerprintJob : public QObject {
    Q_OBJECT
public:
    explicit FingerprintJob(QObject *parent = nullptr);
    ~FingerprintJob() override;

    // Every card that has no fingerprint of its link joins the queue.
    void fingerprintAll();
    // Empties the queue; the file being read is let go.
    void cancel();

    bool busy() const { return m_reading || !m_queue.isEmpty(); }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    // Images that could not be read in this run (missing, unreadable, changing), with the reason.
    QStringList skipped() const { return m_skipped; }

Q_SIGNALS:
    void progressed(qint64 done, qint64 total);
    // The queue ran empty or was cancelled.
    void finished(bool cancelled);

private:
    void enqueue(const QList<catalogue::CardLink> &links);
    void followNewLinks(const QStringList &photoIds);
    void readNext();
    void read(const catalogue::CardLink &link, const FingerprintReading &reading);

    QThread m_thread;
    QObject *m_reader; // lives on m_thread
    std::shared_ptr<TaskControl> m_control;
    QList<catalogue::CardLink> m_queue;
    bool m_reading = false;
    qint64 m_done = 0, m_total = 0;
    QStringList m_skipped;
};

} // namespace snv::intake

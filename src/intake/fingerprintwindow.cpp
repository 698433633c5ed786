/*
 * Shows and drives a FingerprintJob that the window does not own, so the job must outlive the
 * window. The window redraws from the job's getters whenever the job emits progressed or finished.
 * Start asks fingerprintAll only after checking that the data set keeps fingerprints, and Cancel
 * goes straight to the job. The window deletes itself on close, which ends its connections while
 * the job keeps running.
 */
#include "fingerprintwindow.h"

#include "fingerprintjob.h"
#include "verifyimageswindow.h"
#include "catalogue/fingerprints.h"
#include "data/reportfailures.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace snv::intake {

FingerprintWindow::FingerprintWindow(FingerprintJob &job, QWidget *owner)
    : QDialog(owner), m_job(job), m_status(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_start(namedButton(this, "cmdStart", QStringLiteral("&Fingerprint All Images"))),
      m_cancel(namedButton(this, "cmdCancel", QStringLiteral("&Cancel")))
{
    setObjectName(QStringLiteral("frmFingerprints"));
    setWindowTitle(QStringLiteral("Fingerprint All Images"));
    setAttribute(Qt::WA_DeleteOnClose);
    openClearOfToolbar(this);
    installHelpKey(this, helpcontext::Fingerprints);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_progress->setObjectName(QStringLiteral("prgFingerprints"));
    m_progress->setAccessibleName(QStringLiteral("Images fingerprinted"));
    auto *close = namedButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_start, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(close, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &FingerprintWindow::start);
    // Cancel is wired to the job itself, so it needs no slot in the window.
    connect(m_cancel, &QPushButton::clicked, &m_job, &FingerprintJob::cancel);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The signal's numbers are ignored; showProgress reads done and total from the job.
    connect(&m_job, &FingerprintJob::progressed, this, &FingerprintWindow::showProgress);
    connect(&m_job, &FingerprintJob::finished, this, &FingerprintWindow::showEnd);
    m_status->setText(QStringLiteral("Reads every image that has no fingerprint yet and keeps its size, date and "
                                     "SHA-256, so that a moved or damaged photo can be recognised later. It runs in "
                                     "the background; you can go on working or close this window."));
    // The first draw shows a job that was already running when the window opened, such as one
    // following new links.
    showProgress();
}

void FingerprintWindow::start()
{
    data::ReportFailures(QStringLiteral("Snapvale, Fingerprint All Images"), [this] {
        // Without this check fingerprintAll would queue nothing, and the user would get no reason
        // why.
        if (!catalogue::fingerprintsKept()) {
            m_status->setText(QStringLiteral("This data set keeps no fingerprints yet. Open it with a version of "
                                             "Snapvale that upgrades it, then try again."));
            return;
        }
        m_job.fingerprintAll();
        showProgress();
    });
}

void FingerprintWindow::showProgress()
{
    const bool busy = m_job.busy();
    m_start->setEnabled(!busy);
    m_cancel->setEnabled(busy);
    // The maximum is at least 1 because a range of 0 to 0 makes QProgressBar show a busy
    // animation. With nothing to do, the bar is empty and reads "0 of 0 images".
    m_progress->setRange(0, int(std::max<qint64>(m_job.total(), 1)));
    m_progress->setValue(int(m_job.done()));
    m_progress->setFormat(QStringLiteral("%1 of %2 images").arg(m_job.done()).arg(m_job.total()));
    // The status is overwritten only while busy, so the intro text, or the end message from
    // showEnd, stays when a redraw finds the job idle.
    if (busy)
        m_status->setText(QStringLiteral("Fingerprinting images..."));
}

void FingerprintWindow::showEnd(bool cancelled)
{
    // The end text is set after showProgress so it replaces anything showProgress wrote.
    showProgress();
    const int skipped = int(m_job.skipped().size());
    QString text = cancelled ? QStringLiteral("Cancelled. The images read so far keep their fingerprints; "
                                              "Fingerprint All Images goes on from there.")
                             : QStringLiteral("Every image that could be read has its fingerprint.");
    if (skipped > 0)
        text += QStringLiteral("\n%1 images could not be read (missing, unreadable or changing), for example:\n")
                    .arg(skipped)
            + m_job.skipped().mid(0, 3).join(QLatin1Char('\n'));
    m_status->setText(text);
}

} // namespace snv::intake

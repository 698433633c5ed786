// The "Fingerprint All Images" window: starts the background job, shows how far it has come,
// and cancels it. The window may be closed while the job goes on.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace snv::intake {

class FingerprintJob;

class FingerprintWindow : public QDialog {
    Q_OBJECT
public:
    FingerprintWindow(FingerprintJob &job, QWidget *owner = nullptr);

private:
    void start();
    void showProgress();
    void showEnd(bool cancelled);

    FingerprintJob &m_job;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_start, *m_cancel;
};

} // namespace snv::intake

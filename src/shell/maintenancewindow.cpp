/*
 * Makes, lists, tests and restores the data set's backups, and reports how long ago the last good
 * one was made. BackUpWithProgress copies under a progress window, tests the copy off the GUI
 * thread, then finishes it; Back Up Now and Restore both go through it. The window keeps no list
 * of its own: refresh rebuilds the tree from data::ListBackups, storing each backup's folder on
 * its row, and selectedFolder reads it back for Test Again and Restore. Compaction and the final
 * restore step belong to the owner's Commands, and listed tells the owner after each refresh.
 */
#include "maintenancewindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/settings.h"
#include "data/backupfolder.h"
#include "data/datasetbackup.h"
#include "data/reportfailures.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/longtask.h"
#include "ui/windowplacement.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace snv::shell {

namespace {

const QString Title = QStringLiteral("Maintenance");
// The last good backup may be this many days old and still count as recent; from 31 days on, the
// status becomes a warning.
constexpr qint64 WarnAfterDays = 30;

QString madeText(const QDateTime &made)
{
    // The locale's short format shows date and time in the user's own order.
    return QLocale().toString(made, QLocale::ShortFormat);
}

QString sizeText(qint64 size)
{
    // One decimal in traditional 1024-based units, so 1572864 bytes shows as "1.5 MB".
    return QLocale().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

bool BackUpWithProgress(QWidget *owner, const QString &kind, const QString &spare)
{
    // The kind labels the backup and is what the list's Kind column shows.
    data::DataSetBackup backup(kind);
    // The copy runs step by step on the GUI thread under the progress window; a false return from
    // RunInSlices returns before any test or finish.
    if (!ui::RunInSlices(owner, QStringLiteral("Back Up"), QStringLiteral("Copying the data set and its images..."),
                         [&backup](app::TaskControl &task) { return backup.copyStep(task); }))
        return false;
    // The test only starts once the copy has completed; a false return here also leaves finish
    // uncalled.
    if (!ui::RunOffThread(owner, QStringLiteral("Back Up"), QStringLiteral("Testing the backup..."),
                          [&backup](app::TaskControl &task) { backup.test(task); }))
        return false;
    // finish receives the spare folder that must survive the pruning of old backups, and passed()
    // and testResult() are read only after it.
    backup.finish(spare);
    // A copy that completed but failed its test still yields false, after a warning naming its
    // folder and the reason the test gave.
    if (!backup.passed()) {
        app::inform(QStringLiteral("Back Up"),
                    QStringLiteral("The backup in '%1' failed its test and cannot be relied on: %2")
                        .arg(backup.folder(), backup.testResult()),
                    app::Icon::Warning);
        return false;
    }
    return true;
}

QString BackupStatusText(bool *warning)
{
    const std::optional<data::BackupEntry> last = data::LastGoodBackup();
    // Days count calendar dates, not 24-hour spans: a backup made at 23:50 and looked at ten
    // minutes later, after midnight, gives 1. With no backup the value is 0, but that case is
    // answered first below.
    const qint64 days = last ? last->made.date().daysTo(QDate::currentDate()) : 0;
    // A null pointer is accepted; the warning is also set when no good backup exists at all.
    if (warning)
        *warning = !last || days > WarnAfterDays;
    if (!last)
        return QStringLiteral("No backup yet");
    // With the 30-day limit, 31 days gives the warning "No backup for 31 days", while 30 days
    // gives "Backed up 30 days ago" and no warning.
    if (days > WarnAfterDays)
        return QStringLiteral("No backup for %1 days").arg(days);
    if (days == 0)
        return QStringLiteral("Backed up today at %1").arg(QLocale().toString(last->made.time(), QLocale::ShortFormat));
    if (days == 1)
        return QStringLiteral("Backed up yesterday");
    return QStringLiteral("Backed up %1 days ago").arg(days);
}

MaintenanceWindow::MaintenanceWindow(QWidget *owner, Commands commands)
    : QDialog(owner), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("frmMaintenance"));
    setWindowTitle(Title);
    ui::openClearOfToolbar(this);
    auto *caption = new QLabel(QStringLiteral("&Backups"), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstBackups"));
    m_list->setAccessibleName(QStringLiteral("Backups"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Made"), QStringLiteral("Kind"), QStringLiteral("Size"), QStringLiteral("Test")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(560, 200);
    // The buddy lets the caption's Alt+B shortcut move focus to the list.
    caption->setBuddy(m_list);
    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("lblFolder"));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_onClose = new QCheckBox(QStringLiteral("Back up when Snapvale &closes (at most once a day)"), this);
    m_onClose->setObjectName(QStringLiteral("chkBackUpOnClose"));
    // The box starts from the stored setting; each toggle writes "1" or "0" at once, and a failing
    // write is reported under the Maintenance heading instead of leaving the slot as an exception.
    m_onClose->setChecked(data::BackUpOnClose());
    connect(m_onClose, &QCheckBox::toggled, this, [](bool on) {
        data::ReportFailures(QStringLiteral("Snapvale, Maintenance."), [on] {
            app::SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), QStringLiteral("OnClose"),
                             on ? QStringLiteral("1") : QStringLiteral("0"));
        });
    });

    // Each button made here runs its member slot inside ReportFailures, so a failure in backUpNow,
    // testAgain or restore becomes a report rather than an exception reaching the event loop.
    auto button = [this](const QString &name, const QString &text, void (MaintenanceWindow::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, slot] {
            data::ReportFailures(QStringLiteral("Snapvale, Maintenance."), [this, slot] { (this->*slot)(); });
        });
        return b;
    };
    auto *backUp =
        button(QStringLiteral("cmdBackUpNow"), QStringLiteral("Back Up &Now"), &MaintenanceWindow::backUpNow);
    m_testAgain = button(QStringLiteral("cmdTestAgain"), QStringLiteral("&Test Again"), &MaintenanceWindow::testAgain);
    m_restore = button(QStringLiteral("cmdRestore"), QStringLiteral("&Restore..."), &MaintenanceWindow::restore);
    auto *compact = new QPushButton(QStringLiteral("Compact and Re&pair"), this);
    compact->setObjectName(QStringLiteral("cmdCompact"));
    connect(compact, &QPushButton::clicked, this, [this] {
        // Compaction belongs to the owner; whether or not one was given, the list is rebuilt
        // afterwards.
        if (m_commands.compact)
            m_commands.compact();
        refresh();
    });
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QVBoxLayout;
    // The stretch pushes Close to the bottom of the column, apart from the four working buttons.
    for (QPushButton *b : {backUp, m_testAgain, m_restore, compact})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *row = new QHBoxLayout;
    // A stretch factor of 1 gives the list all the width the button column does not need.
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(row);
    layout->addWidget(m_folder);
    layout->addWidget(m_onClose);
    // Test Again and Restore are enabled only while the current row carries a folder, as both act
    // on it.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        m_testAgain->setEnabled(!selectedFolder().isEmpty());
        m_restore->setEnabled(!selectedFolder().isEmpty());
    });
    ui::installHelpKey(this, ui::helpcontext::Maintenance);
    // The first refresh fills the list, selects a row and sets the button states before the window
    // shows.
    refresh();
    m_list->setFocus();
}

void MaintenanceWindow::refresh()
{
    // The selected folder is noted first, so that the same backup can be selected again after the
    // list is cleared.
    const QString kept = selectedFolder();
    m_list->clear();
    QTreeWidgetItem *current = nullptr;
    for (const data::BackupEntry &entry : data::ListBackups()) {
        auto *item = new QTreeWidgetItem(m_list,
                                         {madeText(entry.made), entry.kind, sizeText(entry.size),
                                          entry.passed ? QStringLiteral("Passed") : entry.testResult});
        item->setData(0, Qt::UserRole, entry.folder);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The first row becomes the default, and a later row whose folder matches the kept one
        // replaces it. If the third row was selected before, it is selected again; if its backup
        // is gone, the first row is. An empty list leaves current null.
        if (!current || entry.folder == kept)
            current = item;
    }
    m_list->setCurrentItem(current);
    // The item pointer converts to bool, so both buttons are disabled when the list is empty.
    m_testAgain->setEnabled(current);
    m_restore->setEnabled(current);
    m_folder->setText(QStringLiteral("Backups are kept in %1").arg(QDir::toNativeSeparators(data::BackupsFolder())));
    // The owner is told after every rebuild, including those that follow a backup, compaction or
    // restore.
    if (m_commands.listed)
        m_commands.listed();
}

QString MaintenanceWindow::selectedFolder() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // refresh stores the folder in column 0 under Qt::UserRole; with no current row the result is
    // empty.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void MaintenanceWindow::backUpNow()
{
    // The result is ignored because a failure has already been told; the list is rebuilt either
    // way, so a new or pruned backup shows.
    BackUpWithProgress(this, QStringLiteral("Back Up Now"));
    refresh();
}

void MaintenanceWindow::testAgain()
{
    const QString folder = selectedFolder();
    QString problem;
    // The worker writes CheckBackup's message into problem; a false return means no result was
    // produced, so nothing is shown.
    if (!ui::RunOffThread(this, Title, QStringLiteral("Testing the backup..."),
                          [&](app::TaskControl &task) { problem = data::CheckBackup(folder, &task); }))
        return;
    // An empty message from CheckBackup means the backup passed.
    if (problem.isEmpty())
        app::inform(Title,
                    QStringLiteral("The backup passed its test: every file reads whole and holds what it held."));
    else
        app::inform(Title, QStringLiteral("The backup failed its test: %1").arg(problem), app::Icon::Warning);
}

// The order is: confirm, check the chosen backup, back up the data set as it is now, and only then
// have the owner restore.
void MaintenanceWindow::restore()
{
    const QString folder = selectedFolder();
    // The Made column's text names the backup in the question and in the messages below.
    const QString made = m_list->currentItem()->text(0);
    if (!app::askBeforeDestroying(Title,
                                  QStringLiteral("Restore the backup made %1?\rThe data set as it is now is kept "
                                                 "as a backup first; then Snapvale opens the restored one.")
                                      .arg(made)))
        return;
    QString problem;
    if (!ui::RunOffThread(this, Title, QStringLiteral("Checking the backup..."),
                          [&](app::TaskControl &task) { problem = data::CheckBackup(folder, &task); }))
        return;
    // A failed check stops the restore before anything is changed.
    if (!problem.isEmpty()) {
        app::inform(Title, QStringLiteral("The backup made %1 cannot be restored: %2").arg(made, problem),
                    app::Icon::Warning);
        refresh();
        return;
    }
    // The chosen folder goes in as the spare, so pruning during this safety backup cannot remove
    // the backup about to be restored.
    if (!BackUpWithProgress(this, QStringLiteral("Before restore"), folder)) {
        app::inform(Title,
                    QStringLiteral("Nothing was restored: the data set as it is now could not be kept as a backup."),
                    app::Icon::Warning);
        refresh();
        return;
    }
    // Only after a good safety backup does the owner close the data set, restore the files and
    // reopen it.
    if (m_commands.restore)
        m_commands.restore(folder);
    refresh();
}

} // namespace snv::shell

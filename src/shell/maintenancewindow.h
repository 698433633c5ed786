// The Maintenance window: the data set's backups (when made, why, size, test result), Back Up
// Now, Test Again, Restore, and Compact and Repair beside them. Opened from the main window's
// Tools menu; the main window does what closes the data set (compaction, restore).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace snv::shell {

// Makes a backup of the open data set under a progress window (the copy in slices, the test
// restore on a worker thread) and tells the user when its test failed. False when the user
// cancelled it or it failed (told already through the caller's ReportFailures).
// `spare` is a backup that must outlive the pruning of old ones (one about to be restored).
bool BackUpWithProgress(QWidget *owner, const QString &kind, const QString &spare = {});
// When the last good backup was made, for the main window: "Backed up today", or a warning
// after 30 days. `warning` is set when the text is one.
QString BackupStatusText(bool *warning = nullptr);

class MaintenanceWindow : public QDialog {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> compact;                      // the main window's Compact and Repair
        std::function<void(const QString &folder)> restore; // closes, restores and reopens
        std::function<void()> listed;                       // the list changed (the main window's status)
    };
    MaintenanceWindow(QWidget *owner, Commands commands);

    // Lists the backups again (newest first, the first selected).
    void refresh();

private:
    QString selectedFolder() const;
    void backUpNow();
    void testAgain();
    void restore();

    Commands m_commands;
    QTreeWidget *m_list = nullptr;
    QLabel *m_folder = nullptr;
    QCheckBox *m_onClose = nullptr;
    QPushButton *m_testAgain = nullptr;
    QPushButton *m_restore = nullptr;
};

} // namespace snv::shell

// The small modal window shown while the data-set file is compacted and repaired.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

namespace snv::shell {

class CompactWindow : public QDialog {
    Q_OBJECT
public:
    // `closeComponents` lets the main window release the tools that hold files.
    CompactWindow(QWidget *owner, std::function<void()> closeComponents);

    // Runs the whole compaction (windows closed, file compacted, data set reopened).
    void run();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void closeOtherWindows();
    // Names the tables whose damaged records a repair had to leave out.
    void reportRepair(const QStringList &damagedTables);

    std::function<void()> m_closeComponents;
    bool m_started = false;
};

} // namespace snv::shell

// The small modal window shown while the data-set file is compacted and repaired. The windows
// that read the data set close meanwhile; the tools that do not (notes binder, image sorter,
// viewer) and help stay open.
#pragma once

#include "data/imagestorerepair.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace snv::shell {

// Closes the program's windows that read the data set, the last opened first, except `keep`,
// the tool windows and help; their names go to `closed`. False when one refused (a card with
// unsaved changes that the user keeps).
bool CloseDataSetWindows(const QList<QWidget *> &keep, QStringList &closed);

// The album that lists the cards whose stored images a repair could not save.
inline const QString LostImagesAlbumName = QStringLiteral("Images lost in repair");

class CompactWindow : public QDialog {
    Q_OBJECT
public:
    // `closeComponents` lets the main window release the tools that hold files; the windows
    // `kept` (the Maintenance window it was started from) stay open.
    CompactWindow(QWidget *owner, std::function<void()> closeComponents, const QList<QWidget *> &kept = {});

    // Runs the whole compaction (windows closed, file compacted, data set reopened) and tells the
    // file's size before and after. Nothing is compacted when a window refuses to close.
    void run();
    // The names of the program's windows that run() closed, for the caller to open again.
    QStringList closedWindows() const { return m_closed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Names the tables whose damaged records a repair had to leave out.
    void reportRepair(const QStringList &damagedTables);
    // Tells what the repair of damaged image store files saved and lost; the cards whose images
    // were lost are listed in an album, so that the user can find them.
    void reportStoreRepairs(const QList<data::StoreFileRepair> &repairs);

    std::function<void()> m_closeComponents;
    QList<QWidget *> m_kept;
    QStringList m_closed;
    bool m_started = false;
};

} // namespace snv::shell

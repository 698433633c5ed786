// The "Find Missing Images" window: looks through a folder tree for the files of cards whose
// link is lost and relinks each card whose content is found exactly once; cards with several
// candidates are listed for the user to choose. A moved folder can also be rewritten as a
// whole, after its counts are shown.
#pragma once

#include "contentsearch.h"
#include "verifyimageswindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace snv::intake {

class FindMissingWindow : public QDialog {
    Q_OBJECT
public:
    FindMissingWindow(OpenCard openCard, QWidget *owner = nullptr);

    // Searches the folder in txtFolder; false when cancelled or there was nothing to search.
    bool search();
    // Asks, with the counts, whether to rewrite txtOldFolder to txtNewFolder, and does it.
    void rewritePrefix();

private:
    void browse();
    void apply(const ContentSearch &search, int neverRead);
    void relinkChosen();
    void openChosen();
    void updateButtons();

    OpenCard m_openCard;
    QLineEdit *m_folder, *m_oldFolder, *m_newFolder;
    QLabel *m_summary;
    QTreeWidget *m_choices;
    QPushButton *m_relink;
};

} // namespace snv::intake

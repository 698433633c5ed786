// The controls of the AlbumCard window, built once and reached by their names.
#pragma once

#include "ui/cardwindowparts.h"

#include "catalogue/albumsearch.h"

#include <QList>
#include <array>

class QAction;
class QLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QToolBar;

namespace snv::album {

class AlbumIcon;

// The window's controls, reached by their names.
struct AlbumCardForm : ui::CardButtons {
    QComboBox *cboOccasion = nullptr;
    QLineEdit *txtAlbumName = nullptr;
    std::array<QLineEdit *, 2> txtOccasionDate{}; // from, to
    std::array<QLineEdit *, 2> txtOccasionTime{};
    QList<QLineEdit *> texts; // the eight text criteria, in the order of CriteriaTextFields()
    QListWidget *lstPeopleName = nullptr;
    QGroupBox *fraAlbumName = nullptr;
    AlbumIcon *uctAlbum = nullptr;
    std::array<QCheckBox *, catalogue::CriterionCount> criteriaBoxes{}; // chkOccasion ... chkPeopleName

    QToolBar *toolbar = nullptr;
    QAction *build = nullptr, *view = nullptr;

    QMenu *menu = nullptr; // mnuAlbumCard
    QAction *contentNames = nullptr, *criteriaSelector = nullptr, *selectAll = nullptr, *deselectAll = nullptr;
    QAction *buildAlbum = nullptr, *deleteAlbum = nullptr;

    QLabel *lblCardMode = nullptr; // the status bar: the mode and which album of how many
    QLabel *lblWhere = nullptr;

    QList<QLineEdit *> textBoxes() const;
};

// Builds the controls, toolbar, menu and status bar into `window`.
AlbumCardForm BuildAlbumCardForm(QMainWindow *window);

} // namespace snv::album

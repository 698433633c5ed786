// The controls of the PhotoCard window, built once and reached by their names.
#pragma once

#include "ui/cardwindowparts.h"

#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QWidget;

namespace snv::photocard {

class CardPreview;

// A text box and the Photo field it shows, in the order the card is filled and stored.
struct FieldBox {
    QString field;
    QWidget *box; // QLineEdit, or QPlainTextEdit for the note
};

struct PhotoCardForm : ui::CardButtons {
    QComboBox *cboOccasion = nullptr;
    QLineEdit *txtOccasionDate = nullptr;
    QLineEdit *txtOccasionTime = nullptr;
    QLineEdit *txtFileName = nullptr;
    QLineEdit *txtFolderName = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QListWidget *lstPeopleName = nullptr;
    QPushButton *cmdEditPeople = nullptr; // opens the people library, as the menu's Content Names Library
    QLabel *lblDateProblem = nullptr;     // why the date box does not hold a date
    QLabel *lblCardMode = nullptr;        // the status bar's mode panel
    QLabel *lblWhere = nullptr;           // the status bar's "Album: Beach, 3 of 7"
    CardPreview *picPreview = nullptr;
    QList<FieldBox> fields; // the thirteen text boxes

    QToolBar *toolbar = nullptr;
    QAction *view = nullptr;

    QMenu *menu = nullptr; // mnuPhotoCard
    QAction *contentNames = nullptr, *deleteCard = nullptr, *removeFromAlbum = nullptr, *linkImage = nullptr;
    QAction *whichAlbum = nullptr, *printImage = nullptr, *importPcf = nullptr, *exportPcf = nullptr;
};

// Builds the controls, toolbar, menu and status bar into `window`.
PhotoCardForm BuildPhotoCardForm(QMainWindow *window);

// Text of a field box, and writing it.
QString BoxText(const QWidget *box);
void SetBoxText(QWidget *box, const QString &text);

} // namespace snv::photocard

/*
 * Builds every control of the PhotoCard window into a QMainWindow and returns pointers to them in
 * one PhotoCardForm. The toolbar is built before the menu, because the menu becomes the drop-down
 * of the toolbar's View button. The text boxes are gathered in form.fields, which buildCentral
 * completes into fill-and-store order: OccasionDate, OccasionTime, the five reference boxes,
 * Address, Town, Country, Note, FileName and FolderName. BoxText and SetBoxText read and write any
 * of these boxes.
 */
#include "photocardform.h"

#include "cardpreview.h"
#include "ui/cardmode.h"
#include "ui/cardwindowparts.h"
#include "ui/dateboxes.h"
#include "ui/notebox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace snv::photocard {

namespace {

// Sets the object name, and the accessible name only when one is given, then returns the same
// pointer with its own type so calls can be chained.
template <typename Box> Box *named(Box *box, const QString &name, const QString &accessibleName = {})
{
    box->setObjectName(name);
    if (!accessibleName.isEmpty())
        box->setAccessibleName(accessibleName);
    return box;
}

QLineEdit *lineBox(const QString &name, const QString &accessibleName = {})
{
    return named(new QLineEdit, name, accessibleName);
}

// A label in front of `buddy`, which then takes the label's text as its accessible name.
QLabel *labelFor(const QString &text, QWidget *buddy)
{
    // Labels without a buddy name pass it on: "&Occasion\\Event" becomes the accessible name
    // "Occasion\Event", and " Image Name " becomes "Image Name".
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    // An accessible name given earlier through lineBox, such as "Edge#", is kept.
    if (buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(text.trimmed().remove(QLatin1Char('&')));
    return label;
}

QGroupBox *frame(const QString &name, const QString &title, QLayout *layout)
{
    auto *box = named(new QGroupBox(title), name);
    box->setLayout(layout);
    return box;
}

void buildToolbar(QMainWindow *window, PhotoCardForm &form)
{
    form.toolbar = named(new QToolBar(QStringLiteral("PhotoCard")), QStringLiteral("Toolbar"));
    form.toolbar->setMovable(false);
    form.toolbar->setIconSize(QSize(24, 24));
    // A fixed four-pixel widget placed before the card buttons.
    auto *placeholder = named(new QWidget, QStringLiteral("DummyButton1"));
    placeholder->setFixedWidth(4);
    form.toolbar->addWidget(placeholder);
    // Fills the CardButtons base of the form; the seven texts go to the buttons in order: first,
    // previous, next, last, new, copy, edit.
    static_cast<ui::CardButtons &>(form) =
        ui::addCardButtons(form.toolbar,
                           {QStringLiteral("Move to first PhotoCard"), QStringLiteral("Move to previous PhotoCard"),
                            QStringLiteral("Move to next PhotoCard"), QStringLiteral("Move to last PhotoCard"),
                            QStringLiteral("Create a new empty PhotoCard"),
                            QStringLiteral("Create a new PhotoCard as copy of the one displayed"),
                            QStringLiteral("Edit PhotoCard details")});
    form.toolbar->addSeparator();
    form.view = ui::addCardButton(form.toolbar, QStringLiteral("View"), QStringLiteral("View"),
                                  QStringLiteral("View Image or Dropdown for more options"), QStringLiteral("View"),
                                  ui::cardViewKey());
    window->addToolBar(form.toolbar);
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &text)
{
    auto *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

void buildMenu(QMainWindow *window, PhotoCardForm &form)
{
    // The window's menu bar also carries this menu.
    form.menu = named(window->menuBar()->addMenu(QStringLiteral("Photo &Card")), QStringLiteral("mnuPhotoCard"));
    QMenu *m = form.menu;
    form.contentNames =
        menuItem(m, QStringLiteral("mnuPhotoCardContentNames"), QStringLiteral("Content Names Library"));
    form.deleteCard = menuItem(m, QStringLiteral("mnuPhotoCardDelete"), QStringLiteral("Delete PhotoCard"));
    form.removeFromAlbum =
        menuItem(m, QStringLiteral("mnuPhotoCardRemoveFromAlbum"), QStringLiteral("Remove from Album"));
    form.linkImage = menuItem(m, QStringLiteral("mnuPhotoCardLinkImage"), QStringLiteral("Link Image"));
    m->addSeparator();
    form.whichAlbum = menuItem(m, QStringLiteral("mnuPhotoCardWhichAlbum"), QStringLiteral("&Which Album"));
    form.printImage = menuItem(m, QStringLiteral("mnuPhotoCardPrintImage"), QStringLiteral("&Print Image"));
    m->addSeparator();
    form.importPcf = menuItem(m, QStringLiteral("mnuImportPCF"), QStringLiteral("&Import PhotoCard"));
    form.exportPcf = menuItem(m, QStringLiteral("mnuExportPCF"), QStringLiteral("&Export PhotoCard"));
    ui::SetCardImage(form.contentNames, QStringLiteral("Name"));
    ui::SetCardImage(form.deleteCard, QStringLiteral("Delete"));
    ui::SetCardImage(form.removeFromAlbum, QStringLiteral("Remove"));
    ui::SetCardImage(form.linkImage, QStringLiteral("Explore"));
    // The same menu serves as the View button's drop-down. widgetForAction finds that button only
    // because buildToolbar has already added form.view. MenuButtonPopup lets a click on the button
    // trigger View, while the arrow opens the menu.
    form.view->setMenu(m);
    if (auto *button = qobject_cast<QToolButton *>(form.toolbar->widgetForAction(form.view)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void buildStatusBar(QMainWindow *window, PhotoCardForm &form)
{
    const ui::CardStatus status = ui::addCardStatusBar(window);
    form.lblCardMode = status.mode;
    form.lblWhere = status.where;
}

QGroupBox *occasionFrame(PhotoCardForm &f)
{
    f.cboOccasion = named(new QComboBox, QStringLiteral("cboOccasion"));
    // NoInsert keeps the box from adding typed text as an item itself.
    f.cboOccasion->setEditable(true);
    f.cboOccasion->setInsertPolicy(QComboBox::NoInsert);
    f.txtOccasionDate = named(ui::newDateBox(), QStringLiteral("txtOccasionDate"));
    f.txtOccasionTime = named(ui::newTimeBox(), QStringLiteral("txtOccasionTime"));
    f.txtOccasionDate->setMaximumWidth(110);
    f.txtOccasionTime->setMaximumWidth(70);
    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("&Occasion\\Event"), f.cboOccasion), 0, 0);
    grid->addWidget(f.cboOccasion, 0, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("&Date"), f.txtOccasionDate), 1, 0);
    grid->addWidget(f.txtOccasionDate, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("T&ime"), f.txtOccasionTime), 1, 2, Qt::AlignRight);
    grid->addWidget(f.txtOccasionTime, 1, 3);
    f.lblDateProblem = named(new QLabel, QStringLiteral("lblDateProblem"));
    f.lblDateProblem->setWordWrap(true);
    f.lblDateProblem->setStyleSheet(QStringLiteral("color: #b03030"));
    f.lblDateProblem->hide();
    grid->addWidget(f.lblDateProblem, 2, 1, 1, 3);
    // The cast relies on newDateBox returning a RewritingBox. The label is shown only while there
    // is a problem text, and it is also the context of the connection, which ends when the label
    // is destroyed.
    QObject::connect(static_cast<ui::RewritingBox *>(f.txtOccasionDate), &ui::RewritingBox::problemChanged,
                     f.lblDateProblem, [label = f.lblDateProblem](const QString &problem) {
                         label->setText(problem);
                         label->setVisible(!problem.isEmpty());
                     });
    // Column 1, holding the occasion box and the date, takes the spare width.
    grid->setColumnStretch(1, 1);
    return frame(QStringLiteral("fraOccasion"), QString(), grid);
}

QWidget *referenceFrames(PhotoCardForm &f)
{
    // Only the album box is named here, since it has no label; the page and photo boxes take
    // "Page" and "Photo" from their labels.
    auto *albumRef = lineBox(QStringLiteral("txtAlbumRef"), QStringLiteral("Album Reference"));
    auto *pageRef = lineBox(QStringLiteral("txtAlbumPageRef"));
    auto *photoRef = lineBox(QStringLiteral("txtAlbumPhotoRef"));
    auto *album = new QGridLayout;
    album->addWidget(albumRef, 0, 0, 1, 4);
    album->addWidget(labelFor(QStringLiteral("Pa&ge"), pageRef), 1, 0);
    album->addWidget(pageRef, 1, 1);
    album->addWidget(labelFor(QStringLiteral("P&hoto"), photoRef), 1, 2);
    album->addWidget(photoRef, 1, 3);
    auto *filmRef = lineBox(QStringLiteral("txtFilmRef"), QStringLiteral("Negative Ref."));
    auto *filmPhotoRef = lineBox(QStringLiteral("txtFilmPhotoRef"), QStringLiteral("Edge#"));
    auto *film = new QHBoxLayout;
    // The negative reference gets twice the width of the edge number.
    film->addWidget(filmRef, 2);
    film->addWidget(filmPhotoRef, 1);
    auto *both = new QVBoxLayout;
    // No margins, so the two frames line up with the other frames in the left column.
    both->setContentsMargins(0, 0, 0, 0);
    both->addWidget(frame(QStringLiteral("fraAlbum"), QStringLiteral("Album Reference"), album));
    both->addWidget(frame(QStringLiteral("fraFilm"), QStringLiteral("Negative Ref. / Edge#"), film));
    // These five boxes are appended first; buildCentral later puts the date and time in front of
    // them.
    f.fields << FieldBox{QStringLiteral("AlbumRef"), albumRef} << FieldBox{QStringLiteral("AlbumPageRef"), pageRef}
             << FieldBox{QStringLiteral("AlbumPhotoRef"), photoRef} << FieldBox{QStringLiteral("FilmRef"), filmRef}
             << FieldBox{QStringLiteral("FilmPhotoRef"), filmPhotoRef};
    auto *holder = new QWidget;
    holder->setLayout(both);
    return holder;
}

QGroupBox *addressFrame(PhotoCardForm &f)
{
    auto *street = lineBox(QStringLiteral("txtAddress"));
    auto *town = lineBox(QStringLiteral("txtTown"));
    auto *country = lineBox(QStringLiteral("txtCountry"));
    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("St&reet"), street), 0, 0);
    grid->addWidget(street, 0, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("&Town"), town), 1, 0);
    grid->addWidget(town, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("Cou&ntry"), country), 1, 2);
    grid->addWidget(country, 1, 3);
    // Appended after the reference boxes, because buildCentral calls addressFrame after
    // referenceFrames.
    f.fields << FieldBox{QStringLiteral("Address"), street} << FieldBox{QStringLiteral("Town"), town}
             << FieldBox{QStringLiteral("Country"), country};
    return frame(QStringLiteral("fraAddress"), QStringLiteral("Address"), grid);
}

QGroupBox *imageFrame(PhotoCardForm &f)
{
    f.txtFileName = lineBox(QStringLiteral("txtFileName"));
    f.txtFolderName = lineBox(QStringLiteral("txtFolderName"));
    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral(" Image Name "), f.txtFileName), 0, 0);
    grid->addWidget(f.txtFileName, 0, 1);
    grid->addWidget(labelFor(QStringLiteral(" Folder "), f.txtFolderName), 1, 0);
    grid->addWidget(f.txtFolderName, 1, 1);
    return frame(QStringLiteral("fraFolderFile"), QString(), grid);
}

QWidget *contentColumn(PhotoCardForm &f)
{
    f.picPreview = new CardPreview;
    f.lstPeopleName = named(new QListWidget, QStringLiteral("lstPeopleName"));
    f.cmdEditPeople = named(new QPushButton(QStringLiteral("Edit &people…")), QStringLiteral("cmdEditPeople"));
    f.cmdEditPeople->setToolTip(QStringLiteral("Choose the people on this photograph from the Content Names Library"));
    f.cmdEditPeople->setAutoDefault(false);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    // The preview takes twice the height of the people list.
    column->addWidget(f.picPreview, 2);
    column->addWidget(labelFor(QStringLiteral("Content &List"), f.lstPeopleName));
    column->addWidget(f.lstPeopleName, 1);
    column->addWidget(f.cmdEditPeople, 0, Qt::AlignRight);
    auto *widget = new QWidget;
    widget->setLayout(column);
    return widget;
}

void buildCentral(QMainWindow *window, PhotoCardForm &f)
{
    auto *left = new QVBoxLayout;
    left->addWidget(occasionFrame(f));
    left->addWidget(referenceFrames(f));
    left->addWidget(addressFrame(f));
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    // The left column and the content column share the width 3:2; the upper part and the note
    // share the height 3:1.
    top->addLayout(left, 3);
    top->addWidget(contentColumn(f), 2);
    f.txtNote = named(new ui::NoteBox, QStringLiteral("txtNote"), QStringLiteral("Note"));
    f.txtNote->setPlaceholderText(QStringLiteral("Note"));
    f.txtNote->setMinimumHeight(60);
    auto *all = new QVBoxLayout;
    all->addLayout(top, 3);
    all->addWidget(f.txtNote, 1);
    all->addWidget(imageFrame(f));
    auto *central = new QWidget;
    central->setLayout(all);
    window->setCentralWidget(central);
    // The order in which a card is filled and stored.
    f.fields.prepend(FieldBox{QStringLiteral("OccasionTime"), f.txtOccasionTime});
    f.fields.prepend(FieldBox{QStringLiteral("OccasionDate"), f.txtOccasionDate});
    f.fields << FieldBox{QStringLiteral("Note"), f.txtNote} << FieldBox{QStringLiteral("FileName"), f.txtFileName}
             << FieldBox{QStringLiteral("FolderName"), f.txtFolderName};
}

} // namespace

// The order of these calls matters: the menu needs the toolbar's View action, and buildCentral
// completes the fields list.
PhotoCardForm BuildPhotoCardForm(QMainWindow *window)
{
    PhotoCardForm form;
    buildToolbar(window, form);
    buildMenu(window, form);
    buildStatusBar(window, form);
    buildCentral(window, form);
    return form;
}

QString BoxText(const QWidget *box)
{
    // A NoteBox is told apart by qobject_cast. Any other widget is taken as a QLineEdit without a
    // check, so fields may hold only these two kinds of box.
    if (auto *note = qobject_cast<const ui::NoteBox *>(box))
        return note->text();
    return static_cast<const QLineEdit *>(box)->text();
}

void SetBoxText(QWidget *box, const QString &text)
{
    // Both branches write through stored-text setters rather than setting the text directly.
    if (auto *note = qobject_cast<ui::NoteBox *>(box))
        note->setStoredText(text);
    else
        ui::SetStoredText(static_cast<QLineEdit *>(box), text);
}

} // namespace snv::photocard

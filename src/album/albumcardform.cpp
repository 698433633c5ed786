/*
 * Builds the widgets of the album card window and gathers pointers to them in an AlbumCardForm.
 * BuildAlbumCardForm adds the toolbar, the Album Card menu, a central grid of frames and the
 * status bar. Each search criterion gets a hidden check box, stored in criteriaBoxes at its
 * Criterion's index. Each text criterion's line edit is stored in texts at its position in
 * CriteriaTextFields, so texts must be sized before the frames are built. Widgets are made without
 * parents; the layouts and the window take them over, and the returned form only holds pointers.
 */
#include "albumcardform.h"

#include "albumicon.h"
#include "ui/cardmode.h"
#include "ui/cardwindowparts.h"
#include "ui/dateboxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace snv::album {

using catalogue::Criterion;

namespace {

// Returns the widget it was given, so a widget can be created, named and stored in one expression.
// An empty accessible name leaves the default untouched.
template <typename Widget> Widget *named(Widget *widget, const QString &name, const QString &accessibleName = {})
{
    widget->setObjectName(name);
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName);
    return widget;
}

// The buddy relation ties the label to its field for keyboard focus and accessibility.
QLabel *labelFor(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// The group box takes over the layout and the widgets in it.
QGroupBox *frame(const QString &name, const QString &title, QLayout *layout)
{
    auto *box = named(new QGroupBox(title), name);
    box->setLayout(layout);
    return box;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

// The criteria check boxes, hidden until the Criteria Selector is ticked.
QCheckBox *criterionBox(AlbumCardForm &form, Criterion criterion, const QString &name, const QString &what)
{
    // The box's accessible name reads "Use" plus what. It is stored at its criterion's index,
    // replacing any box stored there before.
    auto *box = named(new QCheckBox, name, QStringLiteral("Use ") + what);
    box->setToolTip(QStringLiteral("Search by ") + what);
    box->hide();
    form.criteriaBoxes[size_t(criterion)] = box;
    return box;
}

void buildToolbar(QMainWindow *window, AlbumCardForm &form)
{
    form.toolbar = named(new QToolBar(QStringLiteral("Album Card")), QStringLiteral("Toolbar"));
    form.toolbar->setMovable(false);
    form.toolbar->setIconSize(QSize(24, 24));
    // AlbumCardForm is a ui::CardButtons, so the cast assigns the buttons returned by
    // addCardButtons into that part of the form. The seven tooltips go in the order first,
    // previous, next, last, new, copy and edit.
    static_cast<ui::CardButtons &>(form) =
        ui::addCardButtons(form.toolbar,
                           {QStringLiteral("Move to first AlbumCard"), QStringLiteral("Move to previous AlbumCard"),
                            QStringLiteral("Move to next AlbumCard"), QStringLiteral("Move to last AlbumCard"),
                            QStringLiteral("Create new album"), QStringLiteral("Copy details to new AlbumCard"),
                            QStringLiteral("Edit AlbumCard")});
    form.toolbar->addSeparator();
    form.build = ui::addCardButton(form.toolbar, QStringLiteral("Build"), QStringLiteral("More options"),
                                   QStringLiteral("More options"), QString());
    // The Build button shows the current style's vertical toolbar-extension icon.
    form.build->setIcon(window->style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    form.view = ui::addCardButton(form.toolbar, QStringLiteral("View"), QStringLiteral("Slideshow"),
                                  QStringLiteral("Slideshow Album"), QStringLiteral("View"), ui::cardViewKey());
    window->addToolBar(form.toolbar);
}

void buildMenu(QMainWindow *window, AlbumCardForm &form)
{
    form.menu = named(window->menuBar()->addMenu(QStringLiteral("&Album Card")), QStringLiteral("mnuAlbumCard"));
    form.contentNames =
        menuItem(form.menu, QStringLiteral("mnuAlbumCardContentNames"), QStringLiteral("Content &Names Library"));
    form.menu->addSeparator();
    form.criteriaSelector =
        menuItem(form.menu, QStringLiteral("mnuAlbumCardCriteriaSelector1"), QStringLiteral("&Criteria Selector"));
    // Only the Criteria Selector is checkable; Select all and De-select all are plain actions.
    form.criteriaSelector->setCheckable(true);
    form.selectAll =
        menuItem(form.menu, QStringLiteral("mnuAlbumCardCriteriaSelector2"), QStringLiteral("&Select all"));
    form.deselectAll =
        menuItem(form.menu, QStringLiteral("mnuAlbumCardCriteriaSelector3"), QStringLiteral("&De-select all"));
    form.menu->addSeparator();
    form.buildAlbum = menuItem(form.menu, QStringLiteral("mnuAlbumCardBuild"), QStringLiteral("&Build Album"));
    form.buildAlbum->setShortcut(Qt::CTRL | Qt::Key_B);
    // Deleting stands apart from building, so that a slip of the pointer does not reach it.
    form.menu->addSeparator();
    form.deleteAlbum = menuItem(form.menu, QStringLiteral("mnuAlbumCardDelete"), QStringLiteral("Delete A&lbum"));
    // Only Content Names and Delete Album get card images.
    ui::SetCardImage(form.contentNames, QStringLiteral("Name"));
    ui::SetCardImage(form.deleteAlbum, QStringLiteral("Delete"));
}

QGroupBox *occasionFrame(AlbumCardForm &form)
{
    auto *grid = new QGridLayout;
    form.cboOccasion = named(new QComboBox, QStringLiteral("cboOccasion"), QStringLiteral("Occasion"));
    // The box is editable so a name can be typed, but NoInsert keeps typed text out of the list.
    form.cboOccasion->setEditable(true);
    form.cboOccasion->setInsertPolicy(QComboBox::NoInsert);
    // In row 0 the combo spans columns 0 to 3. In every row of this frame the criterion box sits
    // in column 4.
    grid->addWidget(form.cboOccasion, 0, 0, 1, 4);
    grid->addWidget(criterionBox(form, Criterion::Occasion, QStringLiteral("chkOccasion"), QStringLiteral("Occasion")),
                    0, 4);
    const QStringList ends{QStringLiteral("From"), QStringLiteral("To")};
    // Index 0 is the From end and 1 the To end, matching the object names txtOccasionDate0 and
    // txtOccasionDate1.
    for (int i = 0; i < 2; ++i) {
        form.txtOccasionDate[size_t(i)] =
            named(ui::newDateBox(), QStringLiteral("txtOccasionDate%1").arg(i), QStringLiteral("Date ") + ends[i]);
        form.txtOccasionTime[size_t(i)] = named(ui::newCheckedTimeBox(), QStringLiteral("txtOccasionTime%1").arg(i),
                                                QStringLiteral("Time ") + ends[i]);
    }
    grid->addWidget(labelFor(QStringLiteral("Date From"), form.txtOccasionDate[0]), 1, 0);
    grid->addWidget(form.txtOccasionDate[0], 1, 1);
    grid->addWidget(labelFor(QStringLiteral("to"), form.txtOccasionDate[1]), 1, 2);
    grid->addWidget(form.txtOccasionDate[1], 1, 3);
    grid->addWidget(criterionBox(form, Criterion::Date, QStringLiteral("chkOccasionDate"), QStringLiteral("Date")), 1,
                    4);
    grid->addWidget(labelFor(QStringLiteral("Time From"), form.txtOccasionTime[0]), 2, 0);
    grid->addWidget(form.txtOccasionTime[0], 2, 1);
    grid->addWidget(labelFor(QStringLiteral("to"), form.txtOccasionTime[1]), 2, 2);
    grid->addWidget(form.txtOccasionTime[1], 2, 3);
    grid->addWidget(criterionBox(form, Criterion::Time, QStringLiteral("chkOccasionTime"), QStringLiteral("Time")), 2,
                    4);
    return frame(QStringLiteral("fraOccasion"), QStringLiteral("Occasion"), grid);
}

// A frame of text criteria: (label, field) rows; an empty label puts the box beside the last.
QGroupBox *textFrame(AlbumCardForm &form, const QString &name, const QString &title,
                     const QList<std::pair<QString, QString>> &rows)
{
    auto *grid = new QGridLayout;
    const QStringList &fields = catalogue::CriteriaTextFields();
    int row = 0;
    for (const auto &[label, field] : rows) {
        // field must be one of CriteriaTextFields, because its index is where the box is stored.
        const int index = int(fields.indexOf(field));
        // With an empty label the accessible name falls back to the frame title, so the AlbumRef
        // box is read as Album Reference and no label widget is placed.
        auto *box = named(new QLineEdit, QStringLiteral("txt") + field, label.isEmpty() ? title : label);
        form.texts[index] = box;
        if (!label.isEmpty())
            grid->addWidget(labelFor(label, box), row, 0);
        grid->addWidget(box, row, 1);
        // The check box is read as "Use" plus the box's accessible name, for example Use Town.
        grid->addWidget(criterionBox(form, catalogue::textCriterion(index), QStringLiteral("chk") + field,
                                     box->accessibleName()),
                        row, 2);
        ++row;
    }
    return frame(name, title, grid);
}

} // namespace

QList<QLineEdit *> AlbumCardForm::textBoxes() const
{
    // The four date and time boxes come first, followed by texts in CriteriaTextFields order.
    return QList<QLineEdit *>{txtOccasionDate[0], txtOccasionDate[1], txtOccasionTime[0], txtOccasionTime[1]} + texts;
}

AlbumCardForm BuildAlbumCardForm(QMainWindow *window)
{
    AlbumCardForm form;
    // texts must have its full size before textFrame stores boxes into it by index.
    form.texts.resize(catalogue::CriteriaTextFields().size());
    buildToolbar(window, form);
    buildMenu(window, form);

    auto *central = new QWidget;
    auto *grid = new QGridLayout(central);
    form.txtAlbumName = named(new QLineEdit, QStringLiteral("txtAlbumName"), QStringLiteral("Album Name"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(form.txtAlbumName);
    form.fraAlbumName = frame(QStringLiteral("fraAlbumName"), QStringLiteral("Album Name"), nameRow);
    // The album name frame starts hidden.
    form.fraAlbumName->hide();
    form.uctAlbum = new AlbumIcon;
    // Grid layout: row 0 holds the album name across both columns; row 1 the occasion and the
    // album icon; row 2 the film and the album reference; row 3 the address and the people list.
    grid->addWidget(form.fraAlbumName, 0, 0, 1, 2);
    grid->addWidget(occasionFrame(form), 1, 0);
    grid->addWidget(form.uctAlbum, 1, 1, Qt::AlignCenter);
    grid->addWidget(textFrame(form, QStringLiteral("fraFilm"), QStringLiteral("Reel/Negative"),
                              {{QStringLiteral("Reference"), QStringLiteral("FilmRef")},
                               {QStringLiteral("Edge No."), QStringLiteral("FilmPhotoRef")}}),
                    2, 0);
    grid->addWidget(textFrame(form, QStringLiteral("fraAlbum"), QStringLiteral("Album Reference"),
                              {{QString(), QStringLiteral("AlbumRef")},
                               {QStringLiteral("Page"), QStringLiteral("AlbumPageRef")},
                               {QStringLiteral("Photo"), QStringLiteral("AlbumPhotoRef")}}),
                    2, 1);
    grid->addWidget(textFrame(form, QStringLiteral("fraAddress"), QStringLiteral("Address"),
                              {{QStringLiteral("Street"), QStringLiteral("Address")},
                               {QStringLiteral("Town"), QStringLiteral("Town")},
                               {QStringLiteral("Country"), QStringLiteral("Country")}}),
                    3, 0);
    form.lstPeopleName = named(new QListWidget, QStringLiteral("lstPeopleName"), QStringLiteral("People name's"));
    auto *people = new QGridLayout;
    people->addWidget(labelFor(QStringLiteral("People name's"), form.lstPeopleName), 0, 0);
    people->addWidget(criterionBox(form, Criterion::People, QStringLiteral("chkPeopleName"), QStringLiteral("People")),
                      0, 1);
    people->addWidget(form.lstPeopleName, 1, 0, 1, 2);
    grid->addLayout(people, 3, 1);
    window->setCentralWidget(central);
    // The status bar's mode and where labels are kept in the form.
    const ui::CardStatus status = ui::addCardStatusBar(window);
    form.lblCardMode = status.mode;
    form.lblWhere = status.where;
    return form;
}

} // namespace snv::album

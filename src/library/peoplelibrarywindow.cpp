/*
 * Runs the people library dialog: an available list with the library commands and, when selecting
 * for a card, a selected list. Names move into the selected list by buttons or double clicks, can
 * be reordered there, and are written back to the calling card on Update. Load_List decides the
 * mode from the tag, disabling the selection controls for DisableSelection, and loads both lists.
 * New names are refused when in either list and go to the selected list while selection is on.
 */
#include "peoplelibrarywindow.h"

#include "ui/helpcontext.h"
#include "callingcard.h"
#include "libraryui.h"
#include "nameitem.h"
#include "newnamebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace snv::library {

namespace {

// Moves the current entry of `from` to the end of `to`; `from` keeps a current entry at the
// same place (or its last) and the moved entry becomes current in `to`.
void moveOne(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *item = from->currentItem();
    if (!item)
        return;
    const int row = from->row(item);
    // The copy is made before the original is taken and deleted, as its text and id are read from
    // it.
    QListWidgetItem *moved = addName(to, item->text(), idOf(item));
    delete from->takeItem(row);
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
    to->setCurrentItem(moved);
}

// Moves every entry of `from` to `to` in order; returns the last one added.
QListWidgetItem *moveAll(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *last = nullptr;
    for (int row = 0; row < from->count(); ++row)
        last = addName(to, from->item(row)->text(), idOf(from->item(row)));
    from->clear();
    return last;
}

void shift(QListWidget *list, int by)
{
    const int row = list->currentRow();
    // E.g. moving row 0 up or the last row down does nothing. After takeItem the list is one
    // shorter, and inserting at row + by lands the item one place on in either direction.
    if (row < 0 || row + by < 0 || row + by >= list->count())
        return;
    list->insertItem(row + by, list->takeItem(row));
    list->setCurrentRow(row + by);
}

QStringList namesIn(const QListWidget *list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

PeopleLibraryWindow::PeopleLibraryWindow(QWidget *parent)
    : QDialog(parent), m_all(makeNameList(this, QStringLiteral("lstAll"), QStringLiteral("Available list"), true)),
      m_selected(makeNameList(this, QStringLiteral("lstSelected"), QStringLiteral("Selected list"), false)),
      m_selectedLabel(new QLabel(QStringLiteral("Selected list"), this)), m_commands(catalogue::peopleKind(), m_all)
{
    setUpLibraryWindow(this, QStringLiteral("frmPeople"), QStringLiteral("Content Names Library"), 21,
                       ui::helpcontext::PeopleLibrary);
    // Captions and tips follow the Move enum's order (OneRight, AllRight, AllLeft, OneLeft), since
    // button i calls moveItem(Move(i)).
    const QString moveCaptions[] = {QStringLiteral("\u25B6"), QStringLiteral("\u25B6\u25B6"),
                                    QStringLiteral("\u25C0\u25C0"), QStringLiteral("\u25C0")};
    const QString moveTips[] = {QStringLiteral("Select the name"), QStringLiteral("Select all names"),
                                QStringLiteral("Unselect all names"), QStringLiteral("Unselect the name")};
    for (int i = 0; i < 4; ++i) {
        m_move[i] = makeButton(this, QStringLiteral("cmdMoveItem_%1").arg(i), moveCaptions[i], moveTips[i]);
        m_move[i]->setAccessibleName(moveTips[i]);
        // i is captured by value, so each button keeps its own move.
        connect(m_move[i], &QPushButton::clicked, this, [this, i] { moveItem(Move(i)); });
    }
    m_up = makeButton(this, QStringLiteral("cmdUp"), QStringLiteral("\u25B2"), QStringLiteral("Move the name up"));
    m_down =
        makeButton(this, QStringLiteral("cmdDown"), QStringLiteral("\u25BC"), QStringLiteral("Move the name down"));
    m_up->setAccessibleName(m_up->toolTip());
    m_down->setAccessibleName(m_down->toolTip());
    for (QPushButton *arrow : {m_move[0], m_move[1], m_move[2], m_move[3], m_up, m_down})
        arrow->setFixedWidth(48);
    m_merge = makeButton(this, QStringLiteral("cmdMerge"), QStringLiteral("&Merge"),
                         QStringLiteral("Merge the two selected names"));
    m_rename = makeButton(this, QStringLiteral("cmdRename"), QStringLiteral("&Rename"));
    m_delete = makeButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"),
                          QStringLiteral("Delete name from Content List Library"));
    m_update = makeButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                          QStringLiteral("Save the new selected names to PhotoCard"));
    m_cancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));

    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtNewPeople"));
    box->setAccessibleName(QStringLiteral("New name"));
    QPushButton *newButton = makeButton(this, QStringLiteral("cmdNewPeople"), QStringLiteral("&New"),
                                        QStringLiteral("Add to Content List Library and select"));
    // Both lists are searched, so a name is taken when it is in either. The target is chosen at
    // add time: Load_List disables the move buttons when not selecting, so New then adds to m_all.
    new NewNameBox(catalogue::peopleKind(), box, newButton, {m_all, m_selected},
                   [this] { return m_move[OneRight]->isEnabled() ? m_selected : m_all; });
    buildLayout(box, newButton);

    connect(m_up, &QPushButton::clicked, this, &PeopleLibraryWindow::moveUp);
    connect(m_down, &QPushButton::clicked, this, &PeopleLibraryWindow::moveDown);
    connect(m_merge, &QPushButton::clicked, this, [this] { m_commands.merge(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { m_commands.rename(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_commands.remove(); });
    m_commands.enableWithSelection(m_merge, m_rename, m_delete);
    connect(m_update, &QPushButton::clicked, this, &PeopleLibraryWindow::updateCallingCard);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    // Double clicks in the available list move a name only while selecting, judged by the same
    // move button.
    connect(m_all, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_move[OneRight]->isEnabled())
            moveItem(OneRight);
    });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this] { moveItem(OneLeft); });
}

void PeopleLibraryWindow::buildLayout(QWidget *newBox, QPushButton *newButton)
{
    auto *availableLabel = new QLabel(QStringLiteral("Available list"), this);
    availableLabel->setObjectName(QStringLiteral("lblLabels_0"));
    availableLabel->setBuddy(m_all);
    m_selectedLabel->setObjectName(QStringLiteral("lblLabels_1"));
    m_selectedLabel->setBuddy(m_selected);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *button : m_move)
        moves->addWidget(button);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(m_up);
    order->addWidget(m_down);
    order->addStretch();
    auto *commands = new QHBoxLayout;
    for (QPushButton *button : {m_merge, m_rename, m_delete})
        commands->addWidget(button);
    commands->addStretch();
    commands->addWidget(m_update);
    commands->addWidget(m_cancel);

    // Columns: available list, move buttons, selected list, up/down; the command row spans all
    // four.
    auto *grid = new QGridLayout(this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(m_selectedLabel, 0, 2);
    grid->addWidget(m_all, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_selected, 1, 2);
    grid->addLayout(order, 1, 3);
    auto *newRow = new QHBoxLayout;
    newRow->addWidget(newBox);
    newRow->addWidget(newButton);
    grid->addLayout(newRow, 2, 0);
    grid->addLayout(commands, 3, 0, 1, 4);
}

bool PeopleLibraryWindow::selecting() const
{
    // Any tag but DisableSelection, the empty default included, counts as selecting.
    return m_tag != DisableSelection;
}

void PeopleLibraryWindow::Load_List()
{
    // In library-only mode the selected list and its buttons are disabled, its label is hidden,
    // and Cancel becomes Close.
    if (!selecting()) {
        m_selectedLabel->hide();
        for (QWidget *w : {static_cast<QWidget *>(m_selected), static_cast<QWidget *>(m_up),
                           static_cast<QWidget *>(m_down), static_cast<QWidget *>(m_update)})
            w->setEnabled(false);
        for (QPushButton *button : m_move)
            button->setEnabled(false);
        m_cancel->setText(QStringLiteral("&Close"));
    }
    CallingCard *caller = selecting() ? callingCard() : nullptr;
    // Without a calling card, or when not selecting, an empty name list goes to m_commands.load
    // along with m_selected.
    m_commands.load(caller ? namesIn(caller->peopleList()) : QStringList(), m_selected);
}

void PeopleLibraryWindow::moveItem(Move move)
{
    switch (move) {
    case OneRight:
        moveOne(m_all, m_selected);
        break;
    case OneLeft:
        moveOne(m_selected, m_all);
        break;
    case AllRight:
        moveAll(m_all, m_selected);
        // After moving all right, the first selected row becomes current; moving all left makes
        // the last moved name current, or nothing when none moved.
        m_selected->setCurrentRow(0);
        break;
    case AllLeft:
        if (QListWidgetItem *last = moveAll(m_selected, m_all))
            m_all->setCurrentItem(last);
        break;
    }
}

void PeopleLibraryWindow::moveUp()
{
    shift(m_selected, -1);
}
void PeopleLibraryWindow::moveDown()
{
    shift(m_selected, 1);
}

void PeopleLibraryWindow::updateCallingCard()
{
    if (CallingCard *caller = callingCard()) {
        QListWidget *names = caller->peopleList();
        // The card's people list is replaced wholly, in the selected list's order, each entry
        // carrying its id under Qt::UserRole.
        names->clear();
        for (int row = 0; row < m_selected->count(); ++row) {
            auto *entry = new QListWidgetItem(m_selected->item(row)->text(), names);
            entry->setData(Qt::UserRole, idOf(m_selected->item(row)));
        }
    }
    // The dialog is accepted even when there is no calling card to update.
    accept();
}

} // namespace snv::library

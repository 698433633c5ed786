/*
 * Drives a library's new-name entry. Type-ahead completes from the given lists in order, and every
 * edit re-decides whether New is enabled. New, or Enter while New is enabled, appends the name to
 * the catalogue and inserts it into the list that the target function picks at that moment. The
 * object is parented to the line edit, so it lives as long as the box.
 */
#include "newnamebox.h"

#include "librarycommands.h"
#include "nameitem.h"
#include "catalogue/names.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace snv::library {

NewNameBox::NewNameBox(const catalogue::LibraryKind &kind, QLineEdit *box, QPushButton *newButton,
                       QList<QListWidget *> lists, std::function<QListWidget *()> target)
    : QObject(box), m_kind(kind), m_box(box), m_new(newButton), m_lists(std::move(lists)), m_target(std::move(target))
{
    m_new->setEnabled(false);
    auto *typeAhead = new ui::TypeAhead(box, [this](const QString &typed) { return complete(typed); });
    connect(typeAhead, &ui::TypeAhead::typed, this, &NewNameBox::typed);
    connect(m_new, &QPushButton::clicked, this, &NewNameBox::addNew);
    // Enter in the box presses New (when New is offered); leaving the box keeps what was typed.
    connect(m_box, &QLineEdit::returnPressed, this, [this] {
        if (m_new->isEnabled())
            m_new->click();
    });
}

std::optional<QString> NewNameBox::complete(const QString &typed)
{
    for (QListWidget *list : m_lists)
        if (std::optional<QString> entry = ui::completeInList(list, typed))
            return entry;
    return std::nullopt;
}

// New is offered for any text that is not a name already, also one that begins a longer name.
void NewNameBox::typed(ui::TypeAheadResult)
{
    const QString name = m_box->text();
    m_new->setEnabled(!name.isEmpty() && !taken(name));
}

bool NewNameBox::taken(const QString &name) const
{
    for (const QListWidget *list : m_lists)
        if (ui::rowNamed(*list->model(), name) >= 0)
            return true;
    return false;
}

void NewNameBox::clear()
{
    m_new->setEnabled(false);
    m_box->clear();
}

void NewNameBox::addNew()
{
    const QString name = m_box->text();
    // addNew is public, so it checks again rather than trusting the button's state; an empty or
    // taken name just clears the box.
    if (name.isEmpty() || taken(name)) {
        clear();
        return;
    }
    attempt(m_kind, QStringLiteral("New"), [&] {
        const int id = catalogue::appendName(m_kind, name);
        // The target is asked only now, so a window can change which list receives the name
        // between edits.
        QListWidget *list = m_target();
        list->scrollToItem(addName(list, name, id));
    });
    clear();
}

} // namespace snv::library

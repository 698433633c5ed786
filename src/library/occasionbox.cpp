/*
 * Checks an editable occasion combo box when focus leaves it while the card is being edited. A
 * name found in the box's model is chosen; any other text raises a yes/no question, and Yes
 * appends the name to the occasion catalogue and selects it. A refused name is not asked about
 * again until the user edits the text.
 */
#include "occasionbox.h"

#include "app/dialogs.h"
#include "catalogue/librarykind.h"
#include "catalogue/names.h"
#include "data/reportfailures.h"
#include "ui/typeahead.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace snv::library {

OccasionBoxCheck::OccasionBoxCheck(QComboBox *box, std::function<bool()> editing, const QString &area)
    : QObject(box), m_box(box), m_editing(std::move(editing)), m_area(area)
{
    ui::TypeAhead::attach(box);
    box->installEventFilter(this);
    // textEdited fires only for user edits, so the box's own setEditText calls do not forget the
    // refusal.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { m_refused.clear(); });
}

bool OccasionBoxCheck::eventFilter(QObject *watched, QEvent *event)
{
    // Only leaving the box within the card asks; its own drop-down or another window does not.
    if (watched == m_box && event->type() == QEvent::FocusOut && m_editing()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            data::ReportFailures(m_area, [this] { check(); });
    }
    return QObject::eventFilter(watched, event);
}

// Type-ahead has already completed what the user typed, so a text kept short of a completion is
// a new name.
void OccasionBoxCheck::check()
{
    const QString text = m_box->currentText();
    // m_checking makes any check reached while the question is open return at once.
    if (text.isEmpty() || m_checking)
        return;
    const int row = ui::rowNamed(*m_box->model(), text);
    if (row >= 0) {
        m_box->setCurrentIndex(row);
        m_box->setEditText(m_box->itemText(row));
        return;
    }
    m_box->setCurrentIndex(-1);
    m_box->setEditText(text);
    if (text == m_refused)
        return;
    m_checking = true;
    const bool wanted = app::askYesNo(QStringLiteral("Add new Occasion"), text, app::Answer::Yes, app::Icon::None);
    m_checking = false;
    if (wanted)
        add(text);
    else
        m_refused = text;
}

void OccasionBoxCheck::add(const QString &name)
{
    const int id = catalogue::findOrAppendName(catalogue::occasionKind(), name);
    // The catalogue may return the id of a name the box already holds; that entry is then only
    // selected, not added twice.
    if (m_box->findData(id) < 0)
        m_box->addItem(name, id);
    m_box->setCurrentIndex(m_box->findData(id));
}

} // namespace snv::library

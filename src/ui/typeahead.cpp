/*
 * Adds type-ahead to a line edit: each user edit goes through textEdited, which asks the Completer
 * for a full entry, writes it into the box, selects the part not typed and reports the outcome
 * through the typed signal. An event filter on the box, and after attach on its combo box too,
 * records the last key pressed so that deleting keys are not completed over. The free functions
 * search a model's first column ignoring case and back the list and combo completers.
 */
#include "typeahead.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace snv::ui {

TypeAhead::TypeAhead(QLineEdit *box, Completer complete) : QObject(box), m_box(box), m_complete(std::move(complete))
{
    box->installEventFilter(this);
    // Only the user's edits complete: text set by the program (a record shown) is left as it is.
    connect(box, &QLineEdit::textEdited, this, &TypeAhead::textEdited);
}

TypeAhead *TypeAhead::attach(QComboBox *combo)
{
    combo->setEditable(true);
    // The built-in completer is removed so that only this object completes the text.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto *typeAhead =
        new TypeAhead(combo->lineEdit(), [combo](const QString &typed) { return completeInCombo(combo, typed); });
    // The combo box has the focus and hands its keys to the line edit past any filter there.
    combo->installEventFilter(typeAhead);
    return typeAhead;
}

bool TypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    // For a box made by attach, the box's parent is the combo box, whose key presses are recorded
    // as well.
    const bool ours = watched == m_box || watched == m_box->parent();
    if (ours && event->type() == QEvent::KeyPress)
        m_lastKey = static_cast<QKeyEvent *>(event)->key();
    else if (watched == m_box && event->type() == QEvent::KeyRelease && m_box->text().isEmpty())
        Q_EMIT typed(TypeAheadResult::Emptied);
    return QObject::eventFilter(watched, event);
}

void TypeAhead::textEdited(const QString &text)
{
    if (text.isEmpty()) {
        Q_EMIT typed(TypeAheadResult::Emptied);
        return;
    }
    const int caret = m_box->cursorPosition();
    // Deleting keys and a caret at position 0 skip completion, so Backspace can shorten the text
    // instead of having it filled in again at once.
    if (m_lastKey == Qt::Key_Backspace || m_lastKey == Qt::Key_Delete || caret == 0) {
        Q_EMIT typed(TypeAheadResult::Skipped);
        return;
    }
    const std::optional<QString> entry = m_complete(text);
    if (!entry) {
        Q_EMIT typed(TypeAheadResult::NoMatch);
        return;
    }
    // setText does not emit textEdited, so writing the completion does not run this method again.
    m_box->setText(*entry);
    // The selection ends at the trimmed length, so trailing spaces stay outside it. Example:
    // typing "ab" (caret 2) against the entry "Abcd " selects "cd", from 2 for 2 characters.
    const int end = int(entry->trimmed().size());
    m_box->setCursorPosition(caret);
    if (end > caret)
        m_box->setSelection(caret, end - caret);
    Q_EMIT typed(TypeAheadResult::Completed);
}

int firstRowStartingWith(const QAbstractItemModel &model, const QString &text)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data().toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

int rowNamed(const QAbstractItemModel &model, const QString &text)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data().toString().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

std::optional<QString> completeInList(QListWidget *list, const QString &typed)
{
    const int row = firstRowStartingWith(*list->model(), typed);
    if (row < 0)
        return std::nullopt;
    list->setCurrentRow(row);
    // For a QListWidget the model's rows are its items, so the row found is the item's row.
    return list->item(row)->text();
}

std::optional<QString> completeInCombo(QComboBox *combo, const QString &typed)
{
    const int row = firstRowStartingWith(*combo->model(), typed);
    if (row < 0)
        return std::nullopt;
    combo->setCurrentIndex(row);
    return combo->itemText(row);
}

} // namespace snv::ui

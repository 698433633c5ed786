/*
 * A plain-text note editor that returns the stored text unchanged while the note is unedited, and
 * that turns Ctrl+Tab into a literal tab.
 */
#include "notebox.h"

#include <QKeyEvent>

namespace snv::ui {

NoteBox::NoteBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void NoteBox::setStoredText(const QString &text)
{
    setPlainText(text);
    m_stored = text;
    m_shown = toPlainText();
}

QString NoteBox::text() const
{
    const QString shown = toPlainText();
    // Example: stored "a\r\nb" is shown as "a\nb", and "a\r\nb" comes back until the user changes
    // the text.
    return shown == m_shown ? m_stored : shown;
}

void NoteBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        if (!isReadOnly())
            insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace snv::ui

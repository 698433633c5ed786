#include "dateboxes.h"

#include "app/datetimetext.h"

namespace snv {

RewritingBox::RewritingBox(Rewrite rewrite, const QString &placeholder, QWidget *parent)
    : QLineEdit(parent), m_rewrite(rewrite)
{
    setPlaceholderText(placeholder);
}

void RewritingBox::rewrite()
{
    // A box being viewed, or one the user has not changed, keeps the stored text as it is: a
    // stored "c.1998" survives editing the card's other fields.
    if (!isReadOnly() && isModified())
        setText(m_rewrite(text()));
}

void RewritingBox::focusOutEvent(QFocusEvent *event)
{
    rewrite();
    QLineEdit::focusOutEvent(event);
}

QLineEdit *newDateBox(QWidget *parent)
{
    return new RewritingBox(CardDateText, QStringLiteral("dd/mm/yyyy"), parent);
}

QLineEdit *newTimeBox(QWidget *parent)
{
    return new RewritingBox(CardTimeText, QStringLiteral("hh:mm"), parent);
}

void RewriteBox(QLineEdit *box)
{
    if (auto *rewriting = qobject_cast<RewritingBox *>(box))
        rewriting->rewrite();
}

} // namespace snv

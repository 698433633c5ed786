/*
 * Implements the rewriting date and time boxes and the free functions that handle any line edit
 * alike. A box remembers the text last stored, and only text that differs from it is rewritten on
 * leaving and checked for a problem, so stored free text passes untouched. showProblem publishes a
 * problem only when it changes, as tool tip, accessible description and signal.
 * RefuseUnreadableBox uses problem() to stop a save at the first bad box.
 */
#include "dateboxes.h"

#include "app/datetimetext.h"
#include "app/dialogs.h"

namespace snv::ui {

RewritingBox::RewritingBox(Rewrite rewrite, Problem findProblem, const QString &what, const QString &placeholder,
                           QWidget *parent)
    : QLineEdit(parent), m_rewrite(rewrite), m_problem(findProblem), m_what(what)
{
    setPlaceholderText(placeholder);
    // Typing again takes the reason away until the box is left.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (problem().isEmpty())
            showProblem();
    });
}

void RewritingBox::setStoredText(const QString &text)
{
    m_stored = text;
    setText(text);
    showProblem();
}

void RewritingBox::rewrite()
{
    // A read-only box, or one still holding its stored text, is left as it is: a stored "c.1998"
    // is not rewritten when the focus passes through.
    if (!isReadOnly() && text() != m_stored)
        setText(m_rewrite(text()));
    showProblem();
}

QString RewritingBox::problem() const
{
    // A box made by newTimeBox has no checker, so it never reports a problem.
    if (!m_problem || isReadOnly() || text() == m_stored)
        return {};
    return m_problem(text());
}

void RewritingBox::showProblem()
{
    const QString now = problem();
    // Skips repeated signals and tool tip resets when the problem has not changed.
    if (now == m_shownProblem)
        return;
    m_shownProblem = now;
    setAccessibleDescription(now);
    setToolTip(now);
    Q_EMIT problemChanged(now);
}

void RewritingBox::focusOutEvent(QFocusEvent *event)
{
    // Rewrites before the base handler runs, so the text is final once the focus has left.
    rewrite();
    QLineEdit::focusOutEvent(event);
}

QLineEdit *newDateBox(QWidget *parent)
{
    return new RewritingBox(app::CardDateText, app::CardDateProblem, QStringLiteral("Date"),
                            QStringLiteral("dd/mm/yyyy"), parent);
}

QLineEdit *newTimeBox(QWidget *parent)
{
    return new RewritingBox(app::CardTimeText, nullptr, QStringLiteral("Time"), QStringLiteral("hh:mm"), parent);
}

QLineEdit *newCheckedTimeBox(QWidget *parent)
{
    return new RewritingBox(app::CardTimeText, app::CardTimeProblem, QStringLiteral("Time"), QStringLiteral("hh:mm"),
                            parent);
}

void RewriteBox(QLineEdit *box)
{
    if (auto *rewriting = qobject_cast<RewritingBox *>(box))
        rewriting->rewrite();
}

QString BoxProblem(const QLineEdit *box)
{
    const auto *rewriting = qobject_cast<const RewritingBox *>(box);
    return rewriting ? rewriting->problem() : QString();
}

bool RefuseUnreadableBox(const QList<QLineEdit *> &boxes, const QString &title)
{
    for (QLineEdit *box : boxes) {
        const QString problem = BoxProblem(box);
        if (problem.isEmpty())
            continue;
        // The cast holds because BoxProblem is empty for any box that is not a RewritingBox.
        const QString what = static_cast<RewritingBox *>(box)->what();
        const QString lower = what.toLower();
        app::inform(title,
                    QStringLiteral("The %1 \"%2\" is not a %3. ").arg(what, box->text(), lower) + problem
                        + QLatin1Char('\r') + QStringLiteral("Correct the %1 or clear it, then save again.").arg(lower),
                    app::Icon::Warning);
        // Returns at the first box with a problem, so each save attempt shows at most one message.
        box->setFocus();
        box->selectAll();
        return true;
    }
    return false;
}

void SetStoredText(QLineEdit *box, const QString &text)
{
    if (auto *rewriting = qobject_cast<RewritingBox *>(box))
        rewriting->setStoredText(text);
    else
        box->setText(text);
}

} // namespace snv::ui

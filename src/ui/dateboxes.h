// The date and time boxes of the card windows: text boxes that rewrite what was typed when they
// lose the focus ("dd/mm/yyyy"; "hh:mm"). Text that is not a date stays as typed, and the box
// says why it is not one until it is corrected or cleared.
#pragma once

#include <QLineEdit>

namespace snv::ui {

class RewritingBox : public QLineEdit {
    Q_OBJECT
public:
    using Rewrite = QString (*)(const QString &typed);
    using Problem = QString (*)(const QString &text);
    // `what` names what the box holds in messages ("Date", "Time").
    RewritingBox(Rewrite rewrite, Problem findProblem, const QString &what, const QString &placeholder,
                 QWidget *parent = nullptr);

    // Shows a stored text, which is kept as it is while the user does not change it: a stored
    // "c.1998" survives editing the card's other fields.
    void setStoredText(const QString &text);
    // Rewrites a changed text as leaving the box does (a read-only box keeps its text). Text
    // set by any means counts, typed or given through the accessibility interface.
    void rewrite();
    // Why the text the user gave cannot be stored; empty when it can.
    QString problem() const;
    QString what() const { return m_what; }

Q_SIGNALS:
    void problemChanged(const QString &problem);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showProblem();

    Rewrite m_rewrite;
    Problem m_problem;
    QString m_what;
    QString m_stored;
    QString m_shownProblem;
};

QLineEdit *newDateBox(QWidget *parent = nullptr);
// A card's time, which may stay free text ("late afternoon").
QLineEdit *newTimeBox(QWidget *parent = nullptr);
// A time that must read as one (a search criterion, which cannot use anything else).
QLineEdit *newCheckedTimeBox(QWidget *parent = nullptr);
// Rewrites a date or time box now, for commands that take its text without it losing the focus.
void RewriteBox(QLineEdit *box);
// The problem of a date or time box (empty for any other box).
QString BoxProblem(const QLineEdit *box);
// Save's refusal while one of `boxes` holds a date or time that cannot be read: tells why under
// `title`, selects the box's text and returns true. False when every box can be stored.
bool RefuseUnreadableBox(const QList<QLineEdit *> &boxes, const QString &title);
// Shows `text` as stored in a date or time box (setText for any other box).
void SetStoredText(QLineEdit *box, const QString &text);

} // namespace snv::ui

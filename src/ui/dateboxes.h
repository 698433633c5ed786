// The date and time boxes of the card windows: text boxes that rewrite what was typed when they
// lose the focus ("dd/mm/yyyy", emptied when not a date; "hh:mm", kept as typed when not a time).
#pragma once

#include <QLineEdit>

namespace snv {

class RewritingBox : public QLineEdit {
    Q_OBJECT
public:
    using Rewrite = QString (*)(const QString &typed);
    RewritingBox(Rewrite rewrite, const QString &placeholder, QWidget *parent = nullptr);
    // Rewrites the text as leaving the box does (a read-only box keeps its text).
    void rewrite();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    Rewrite m_rewrite;
};

QLineEdit *newDateBox(QWidget *parent = nullptr);
QLineEdit *newTimeBox(QWidget *parent = nullptr);
// Rewrites a date or time box now, for commands that take its text without it losing the focus.
void RewriteBox(QLineEdit *box);

} // namespace snv

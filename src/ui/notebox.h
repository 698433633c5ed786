// The note box of the card windows: several lines of text in which Tab moves on to the next
// control, as in every other box, and Ctrl+Tab puts a tab character into the note.
#pragma once

#include <QPlainTextEdit>

namespace snv {

class NoteBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace snv

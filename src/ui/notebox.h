// The note box of the card windows: several lines of text in which Tab moves on to the next
// control, as in every other box, and Ctrl+Tab puts a tab character into the note.
#pragma once

#include <QPlainTextEdit>

namespace snv::ui {

class NoteBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteBox(QWidget *parent = nullptr);

    // Shows a stored note. The editor turns CR LF and lone CR into line feeds; while the user
    // leaves the note as shown, text() gives back the stored bytes, so that a save or an export
    // does not change them.
    void setStoredText(const QString &text);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_stored;
    QString m_shown; // the stored note as the editor shows it
};

} // namespace snv::ui

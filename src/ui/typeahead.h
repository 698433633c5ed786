// Type-ahead for an entry box: typing completes the text to the first entry of a list that begins
// with it (ignoring case) and selects the completed part, so that the next key overwrites it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace snv::ui {

enum class TypeAheadResult {
    Emptied,   // the box became empty
    Skipped,   // a deleting key or a caret at the start: the text is left alone
    Completed, // an entry matched and its full text is in the box
    NoMatch,   // no entry begins with the text
};

class TypeAhead : public QObject {
    Q_OBJECT
public:
    // Finds the first entry beginning with `typed`, makes it current and returns its full text.
    using Completer = std::function<std::optional<QString>(const QString &typed)>;

    TypeAhead(QLineEdit *box, Completer complete);
    // An editable combo box completing from its own entries (its built-in completer is removed).
    static TypeAhead *attach(QComboBox *combo);

Q_SIGNALS:
    // After every change the user makes to the text, and when a key is released over an empty box.
    void typed(snv::ui::TypeAheadResult result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);

    QLineEdit *m_box;
    Completer m_complete;
    int m_lastKey = 0;
};

// Row of the first entry whose beginning equals `text` ignoring case, or -1.
int firstRowStartingWith(const QAbstractItemModel &model, const QString &text);
// Row of the first entry that is `text` ignoring case, or -1. A name the user kept after cutting
// a completion short is a name of its own, even where it begins a longer one.
int rowNamed(const QAbstractItemModel &model, const QString &text);
// Completers over a list or combo box: the matching entry becomes the current one.
std::optional<QString> completeInList(QListWidget *list, const QString &typed);
std::optional<QString> completeInCombo(QComboBox *combo, const QString &typed);

} // namespace snv::ui

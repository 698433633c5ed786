// The entry box and New button of a library: type-ahead over the library's lists, refusal of a
// name that is taken or begins one, and the new name's row and list entry.
#pragma once

#include "ui/typeahead.h"
#include "catalogue/librarykind.h"

#include <QList>
#include <QObject>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace snv::library {

class NewNameBox : public QObject {
    Q_OBJECT
public:
    // `lists` are searched in order; `target` gives the list that receives a new name.
    NewNameBox(const catalogue::LibraryKind &kind, QLineEdit *box, QPushButton *newButton, QList<QListWidget *> lists,
               std::function<QListWidget *()> target);

    void addNew();

private:
    std::optional<QString> complete(const QString &typed);
    void typed(ui::TypeAheadResult result);
    bool taken(const QString &name) const;
    void clear();

    const catalogue::LibraryKind &m_kind;
    QLineEdit *m_box;
    QPushButton *m_new;
    QList<QListWidget *> m_lists;
    std::function<QListWidget *()> m_target;
};

} // namespace snv::library

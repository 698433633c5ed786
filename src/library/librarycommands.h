// Merge, Rename and Delete over a library's list of all names (`lstAll`), with their questions
// and messages. The list changes only after the database has changed.
#pragma once

#include "catalogue/librarykind.h"

#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

namespace snv::library {

class LibraryCommands {
public:
    LibraryCommands(const catalogue::LibraryKind &kind, QListWidget *all);

    // Refills the list from the table (nothing when the table is empty). Names equal to one of
    // `chosen` (exactly) go to `chosenList` instead, in identifier order.
    void load(const QStringList &chosen = {}, QListWidget *chosenList = nullptr);
    void merge();
    void rename();
    void remove();
    // Keeps the buttons enabled only while there is something for them: Merge with two names
    // selected, Rename and Delete with the current name selected.
    void enableWithSelection(QPushButton *merge, QPushButton *rename, QPushButton *remove);

private:
    const catalogue::LibraryKind &m_kind;
    QListWidget *m_all;
};

// Runs one command's `work`; a failure goes to the error report. True when it succeeded.
bool attempt(const catalogue::LibraryKind &kind, const QString &command, const std::function<void()> &work);

// Str form of a number as the messages show it: a leading blank before a non-negative value.
QString strForm(qint64 n);

} // namespace snv::library

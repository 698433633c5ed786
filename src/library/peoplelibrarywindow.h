// The Content Names Library: keeps the people names and, opened from a card, lets the user pick
// and order the names that the card shows.
#pragma once

#include "librarycommands.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace snv::library {

class PeopleLibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit PeopleLibraryWindow(QWidget *parent = nullptr);

    // "DisableSelection" opens the library without selection; any other tag selects for the
    // calling card (callingcard.h).
    void setTag(const QString &tag) { m_tag = tag; }
    QString tag() const { return m_tag; }
    // Call after setting the tag (and the calling card), before showing the window.
    void Load_List();

    enum Move { OneRight, AllRight, AllLeft, OneLeft };
    void moveItem(Move move);
    void moveUp();
    void moveDown();
    void updateCallingCard();

private:
    bool selecting() const;
    void buildLayout(QWidget *newBox, QPushButton *newButton);

    QString m_tag;
    QListWidget *m_all;
    QListWidget *m_selected;
    QLabel *m_selectedLabel;
    QPushButton *m_move[4];
    QPushButton *m_up, *m_down, *m_merge, *m_rename, *m_delete, *m_update, *m_cancel;
    LibraryCommands m_commands;
};

inline const QString DisableSelection = QStringLiteral("DisableSelection");

} // namespace snv::library

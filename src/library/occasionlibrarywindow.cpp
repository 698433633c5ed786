/*
 * Builds the Occasion library dialog: one name list, a Merge/Rename/Delete column beside it and a
 * new-name row below. The commands are delegated to a LibraryCommands bound to the occasion kind
 * and that list. m_all is declared before m_commands, so the list exists when m_commands takes it.
 */
#include "occasionlibrarywindow.h"

#include "ui/helpcontext.h"
#include "libraryui.h"
#include "newnamebox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace snv::library {

OccasionLibraryWindow::OccasionLibraryWindow(QWidget *parent)
    : QDialog(parent), m_all(makeNameList(this, QStringLiteral("lstAll"), QStringLiteral("Occasions"), true)),
      m_commands(catalogue::occasionKind(), m_all)
{
    setUpLibraryWindow(this, QStringLiteral("frmOccasion"), QStringLiteral("Occasion Library"), 12,
                       ui::helpcontext::OccasionLibrary);
    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtNew"));
    box->setAccessibleName(QStringLiteral("New occasion"));
    QPushButton *newButton = makeButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    QPushButton *merge = makeButton(this, QStringLiteral("cmdMerge"), QStringLiteral("&Merge"));
    QPushButton *rename = makeButton(this, QStringLiteral("cmdRename"), QStringLiteral("&Rename"));
    QPushButton *remove = makeButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    QPushButton *close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto *grid = new QGridLayout(this);
    // The list spans grid rows 0 to 3 and row 3 stretches, so the three command buttons stay
    // together at the top.
    grid->addWidget(m_all, 0, 0, 4, 1);
    grid->addWidget(merge, 0, 1);
    grid->addWidget(rename, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(box, 4, 0);
    grid->addWidget(newButton, 4, 1);
    grid->addWidget(close, 5, 1);

    // With one list, new names are both checked against and added to m_all; the NewNameBox is
    // owned by the line edit.
    new NewNameBox(catalogue::occasionKind(), box, newButton, {m_all}, [this] { return m_all; });
    connect(merge, &QPushButton::clicked, this, [this] { m_commands.merge(); });
    connect(rename, &QPushButton::clicked, this, [this] { m_commands.rename(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_commands.remove(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    m_commands.enableWithSelection(merge, rename, remove);
    // Loading comes last, after the buttons are bound to the selection.
    m_commands.load();
}

} // namespace snv::library

// The notes binder window.
#include "notesbinder.h"

#include "ui/helpcontext.h"
#include "catalogue/notes.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/reportfailures.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace snv::components {

using catalogue::Note;
using catalogue::NotesStore;

namespace {
constexpr int TitleLength = 255; // the Title field's size
// Each tree item keeps its note's id in column 0 under this role; idOf reads it back.
constexpr int IdRole = Qt::UserRole + 1;
} // namespace

NotesBinder::NotesBinder(QWidget *parent)
    : ToolWindow(QStringLiteral("frmNotesBinder"), tr("Notes Binder"), NotesPlacement, ui::helpcontext::NotesBinder,
                 parent),
      m_tree(new QTreeWidget), m_title(new QLineEdit), m_body(new QPlainTextEdit)
{
    buildControls();
    resize(760, 520);
}

// Defined here, where catalogue/notes.h is included, so the unique_ptr can destroy the NotesStore
// that the header only declares.
NotesBinder::~NotesBinder() = default;

void NotesBinder::buildControls()
{
    m_tree->setObjectName(QStringLiteral("tvNotes"));
    m_tree->setAccessibleName(tr("Notes"));
    m_tree->header()->hide();
    m_title->setObjectName(QStringLiteral("txtTitle"));
    m_title->setMaxLength(TitleLength);
    m_body->setObjectName(QStringLiteral("txtBody"));
    m_body->setAccessibleName(tr("Note text"));

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, void (NotesBinder::*slot)()) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("cmdNewNote", tr("&New Note"), &NotesBinder::addNote);
    button("cmdNewChild", tr("New &Child Note"), &NotesBinder::addChildNote);
    button("cmdDelete", tr("&Delete Note"), &NotesBinder::deleteNote);
    buttons->addStretch();

    auto *editor = new QWidget;
    auto *form = new QFormLayout(editor);
    form->addRow(tr("&Title:"), m_title);
    form->addRow(m_body);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_tree);
    splitter->addWidget(editor);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    m_title->setEnabled(false);
    m_body->setEnabled(false);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) { showNote(current); });
    // textEdited fires only for user typing, not for showNote's setText, and mirrors the title
    // into the shown tree item as it is typed.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_shown)
            m_shown->setText(0, text);
    });
}

void NotesBinder::showEvent(QShowEvent *event)
{
    // The store opens on the first show after construction or after a close, which resets m_store.
    // Making the first top-level item current loads it through showNote, or clears the editors
    // when the tree is empty.
    if (!m_store && openStore()) {
        m_tree->clear();
        report([this] { fillTree(m_tree->invisibleRootItem(), 0); });
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    ToolWindow::showEvent(event);
}

void NotesBinder::closeEvent(QCloseEvent *event)
{
    // The shown note is written while the store and m_shown are still there; m_shown is dropped
    // before the items are deleted so it never refers to a freed item.
    saveCurrent();
    m_shown = nullptr;
    m_tree->clear();
    m_store.reset();
    ToolWindow::closeEvent(event);
}

bool NotesBinder::openStore()
{
    if (!app::ctx().dataSet) {
        app::inform(windowTitle(), tr("Open a data set before using the notes binder."));
        return false;
    }
    // If the NotesStore constructor throws, report catches it, m_store stays null and false is
    // returned, so the tree is not filled.
    return report([this] { m_store = std::make_unique<NotesStore>(app::ctx().dataSet->workspace(), m_dataPath); });
}

void NotesBinder::fillTree(QTreeWidgetItem *parent, qint64 parentId)
{
    // Depth first, starting from id 0 for the top-level notes; every note item is expanded, so the
    // tree shows fully open.
    for (const Note &note : m_store->children(parentId)) {
        auto *item = new QTreeWidgetItem(parent, {note.title});
        item->setData(0, IdRole, note.id);
        fillTree(item, note.id);
    }
    if (parent != m_tree->invisibleRootItem())
        parent->setExpanded(true);
}

qint64 NotesBinder::idOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, IdRole).toLongLong() : 0;
}

void NotesBinder::addNote()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    // A sibling of the current note: for a top-level note, or with nothing selected, the new note
    // goes to the top level.
    addUnder(current && current->parent() ? current->parent() : m_tree->invisibleRootItem());
}

void NotesBinder::addChildNote()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    addUnder(current ? current : m_tree->invisibleRootItem());
}

void NotesBinder::addUnder(QTreeWidgetItem *parent)
{
    if (!m_store)
        return;
    report([&] {
        saveCurrent();
        const QString title = tr("New Note");
        // The store gets parent id 0 for the top level, and if add throws no item is made. Making
        // the new item current loads it through showNote; its title is then selected so typing
        // replaces it.
        const qint64 id = m_store->add(parent == m_tree->invisibleRootItem() ? 0 : idOf(parent), title);
        auto *item = new QTreeWidgetItem(parent, {title});
        item->setData(0, IdRole, id);
        parent->setExpanded(true);
        m_tree->setCurrentItem(item);
        m_title->setFocus();
        m_title->selectAll();
    });
}

void NotesBinder::deleteNote()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!m_store || !current)
        return;
    const QString question = tr("Delete the note \"%1\" and every note under it?").arg(current->text(0));
    if (!app::askBeforeDestroying(windowTitle(), question))
        return;
    report([&] {
        // The store is changed first, so a failing remove leaves the item in the tree; deleting
        // the item also deletes the items under it.
        m_store->remove(idOf(current));
        m_shown = nullptr;
        delete current;
    });
}

void NotesBinder::saveCurrent()
{
    // Nothing is written unless a note is shown and one of the editors was changed since it was
    // loaded or last saved.
    if (!m_store || !m_shown || (!m_title->isModified() && !m_body->document()->isModified()))
        return;
    report([this] {
        m_store->save(idOf(m_shown), m_title->text(), m_body->toPlainText());
        m_title->setModified(false);
        m_body->document()->setModified(false);
    });
}

void NotesBinder::showNote(QTreeWidgetItem *item)
{
    // The note being left is saved while m_shown still points at it. With no item, no store or a
    // failed read, the default Note leaves the editors empty.
    saveCurrent();
    m_shown = item;
    Note note;
    if (item && m_store)
        report([&] { note = m_store->note(idOf(item)); });
    m_title->setText(note.title);
    m_body->setPlainText(note.body);
    m_title->setModified(false);
    m_body->document()->setModified(false);
    m_title->setEnabled(item != nullptr);
    m_body->setEnabled(item != nullptr);
}

bool NotesBinder::report(const std::function<void()> &work)
{
    return data::ReportFailures(QStringLiteral("Notes Binder"), work);
}

} // namespace snv::components

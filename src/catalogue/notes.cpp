// The notes binder's database.
#include "notes.h"

#include "data/credentials.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "data/schemabuilder.h"

#include <QDir>

namespace snv::catalogue {

using data::Database;

namespace {
// Builds a Note from the current row by column name, so any query that selects NoteID, ParentID,
// Title and Body can use it; Position is used only for ordering and is not kept.
Note noteFrom(const data::Recordset &row)
{
    return {row.value(QStringLiteral("NoteID")).toLongLong(), row.value(QStringLiteral("ParentID")).toLongLong(),
            row.text(QStringLiteral("Title")), row.text(QStringLiteral("Body"))};
}
} // namespace

NotesStore::NotesStore(data::Workspace &workspace, const QString &folder, const QString &fileName)
{
    // The template is applied before the open below, so the open finds the file on first use.
    data::CreateDatabaseFromTemplate(workspace, fileName, folder);
    m_db = workspace.openDatabase(QDir(folder).filePath(fileName), {true, false, false},
                                  data::engineCredentials().connectText());
}

NotesStore::~NotesStore() = default;

QList<Note> NotesStore::children(qint64 parentId) const
{
    QList<Note> notes;
    // Position orders siblings and NoteID breaks ties, so equal positions still come back in a
    // fixed order; parent 0 gives the top-level notes.
    auto rows = m_db->openQuery(QStringLiteral("SELECT NoteID, ParentID, Title, Body FROM Note WHERE ParentID = ?1 "
                                               "ORDER BY Position, NoteID"),
                                {parentId});
    for (; !rows->eof(); rows->moveNext())
        notes << noteFrom(*rows);
    return notes;
}

Note NotesStore::note(qint64 id) const
{
    auto rows =
        m_db->openQuery(QStringLiteral("SELECT NoteID, ParentID, Title, Body FROM Note WHERE NoteID = ?1"), {id});
    // A missing id gives a default Note, whose id 0 tells the caller nothing was found.
    return rows->eof() ? Note() : noteFrom(*rows);
}

qint64 NotesStore::add(qint64 parentId, const QString &title)
{
    // Both MAX lookups and the insert run inside one transaction, so the new id and position are
    // read and used together.
    data::Transaction transaction(*m_db);
    // The next id is one past the highest in the whole table: ids 1, 2 and 7 give 8, and an empty
    // table gives 1.
    const qint64 id = m_db->scalar(QStringLiteral("SELECT COALESCE(MAX(NoteID), 0) + 1 FROM Note")).toLongLong();
    // Position is counted per parent: children at positions 1 and 3 put the new note at 4, the end
    // of children().
    const qint64 position =
        m_db->scalar(QStringLiteral("SELECT COALESCE(MAX(Position), 0) + 1 FROM Note WHERE ParentID = ?1"), {parentId})
            .toLongLong();
    // The body starts as an empty string.
    m_db->execute(QStringLiteral(
                      "INSERT INTO Note (NoteID, ParentID, Position, Title, Body) VALUES (?1, ?2, ?3, ?4, '')"),
                  {id, parentId, position, title});
    transaction.commit();
    return id;
}

void NotesStore::save(qint64 id, const QString &title, const QString &body)
{
    // An id that matches no row changes nothing.
    m_db->execute(QStringLiteral("UPDATE Note SET Title = ?1, Body = ?2 WHERE NoteID = ?3"), {title, body, id});
}

void NotesStore::remove(qint64 id)
{
    // The whole subtree is deleted inside one transaction, committed only after the last row is
    // gone.
    data::Transaction transaction(*m_db);
    removeTree(id);
    transaction.commit();
}

void NotesStore::removeTree(qint64 id)
{
    // Children go before their parent, depth first: note 1 with child 2 and grandchild 3 is
    // deleted in the order 3, 2, 1.
    for (const Note &child : children(id))
        removeTree(child.id);
    m_db->execute(QStringLiteral("DELETE FROM Note WHERE NoteID = ?1"), {id});
}

} // namespace snv::catalogue

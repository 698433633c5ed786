// The notes binder's database: a tree of notes (title and text) in a ".qrn" file of the data
// set, built from the template key "QRN" on first use.
#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace snv::data {
class Database;
class Workspace;
} // namespace snv::data

namespace snv::catalogue {

struct Note {
    qint64 id = 0;
    qint64 parentId = 0; // 0 for a top-level note
    QString title;
    QString body;
};

class NotesStore {
public:
    // Opens folder + fileName, creating it from the template when missing. Throws EngineError;
    // a failed creation (already reported to the user) throws too.
    NotesStore(data::Workspace &workspace, const QString &folder, const QString &fileName = defaultFileName());
    ~NotesStore();

    static QString defaultFileName() { return QStringLiteral("Snapvale.qrn"); }

    // The notes under `parentId` in their order.
    QList<Note> children(qint64 parentId) const;
    Note note(qint64 id) const;
    // Adds a note as the last child of `parentId`; returns its id.
    qint64 add(qint64 parentId, const QString &title);
    void save(qint64 id, const QString &title, const QString &body);
    // Removes the note and every note under it.
    void remove(qint64 id);

private:
    void removeTree(qint64 id);

    std::unique_ptr<data::Database> m_db;
};

} // namespace snv::catalogue

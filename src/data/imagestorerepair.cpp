// Repair of damaged image and thumbnail databases: keep the damaged file aside, copy every row
// that still reads into a new file, and say what was saved and what was lost.
#include "imagestorerepair.h"

#include "app/appcontext.h"
#include "credentials.h"
#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "engine/recordset.h"
#include "engine/workspace.h"
#include "schemabuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <optional>

#include <unistd.h>

namespace snv::data {

namespace {

// The statements of one kind of store file.
struct StoreKind {
    QString pattern; // file names of the kind
    QString listed;  // catalogue rows of one file: ImageID, KeyID, ImageName, FileSize
    QString ids;     // ids the damaged file still lists
    QString indexed; // one row's bytes through the index
    QString scanned; // the same without the index, which may be the damaged part
    QString insert;
    bool images = false;
};

const StoreKind ImageKind{
    QStringLiteral("snvi????.dat"),
    QStringLiteral("SELECT ImageID, KeyID, ImageName, FileSize FROM ImageProperties WHERE ImageDatabaseID = ?1"),
    QStringLiteral("SELECT ImageID FROM Image"),
    QStringLiteral("SELECT Image FROM Image WHERE ImageID = ?1"),
    QStringLiteral("SELECT Image FROM Image NOT INDEXED WHERE ImageID = ?1"),
    QStringLiteral("INSERT INTO Image (ImageID, Image) VALUES (?1, ?2)"),
    true,
};

const StoreKind ThumbKind{
    QStringLiteral("snvt????.dat"),
    QStringLiteral("SELECT ImageID, KeyID, ImageName, 0 FROM ImageProperties WHERE ThumbDatabaseID = ?1"),
    QStringLiteral("SELECT ImageID FROM Thumb"),
    QStringLiteral("SELECT Thumb FROM Thumb WHERE ImageID = ?1"),
    QStringLiteral("SELECT Thumb FROM Thumb NOT INDEXED WHERE ImageID = ?1"),
    QStringLiteral("INSERT INTO Thumb (ImageID, Thumb) VALUES (?1, ?2)"),
    false,
};

struct Listed {
    qint64 id = 0;
    QString key;
    QString name;
    qint64 size = 0;
};

QString connectText()
{
    return engineCredentials().connectText();
}

QString storePath(const QString &fileName)
{
    return QDir(app::ctx().dataPath).filePath(fileName);
}

// True when the file opens and SQLite finds nothing wrong in it.
bool sound(Workspace &workspace, const QString &path)
{
    if (CutShort(path))
        return false;
    try {
        if (LeftUnfinished(workspace, path))
            return true; // holds nothing: the next import makes it again
        auto db = workspace.openDatabase(path, {}, connectText());
        return db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    } catch (const EngineError &) {
        return false;
    }
}

// The catalogue's images in one store file; empty when the catalogue cannot be read.
QList<Listed> listedIn(Workspace &workspace, const StoreKind &kind, const QString &databaseId)
{
    QList<Listed> listed;
    try {
        auto catalogue = workspace.openDatabase(storePath(StoreCatalogueFileName), {}, connectText());
        for (auto rows = catalogue->openQuery(kind.listed, {databaseId}); !rows->eof(); rows->moveNext())
            listed.append({rows->value(0).toLongLong(), rows->text(1), rows->text(2), rows->value(3).toLongLong()});
    } catch (const EngineError &) {
        // Without a catalogue every row the damaged file still lists is saved.
    }
    return listed;
}

// The virtual folder of a catalogue key ("@:\Home\..."); the root when a link is missing.
QString virtualFolderOf(Workspace &workspace, const QString &key)
{
    QStringList names;
    try {
        auto catalogue = workspace.openDatabase(storePath(StoreCatalogueFileName), {}, connectText());
        QString at = key;
        for (int depth = 0; at != QLatin1String("_0000") && depth < 256; ++depth) {
            auto row =
                catalogue->openQuery(QStringLiteral("SELECT FolderName, ParentID FROM Folder WHERE KeyID = ?1"), {at});
            if (row->eof())
                break;
            names.prepend(row->text(0));
            at = row->text(1);
        }
    } catch (const EngineError &) {}
    return names.isEmpty() ? StoreHomeFolder : StoreHomeFolder + QLatin1Char('\\') + names.join(QLatin1Char('\\'));
}

std::optional<QByteArray> readBytes(Database &from, const StoreKind &kind, qint64 id)
{
    for (const QString &sql : {kind.indexed, kind.scanned}) {
        try {
            auto row = from.openQuery(sql, {id});
            if (!row->eof())
                return row->value(0).toByteArray();
        } catch (const EngineError &) {}
    }
    return std::nullopt;
}

QList<qint64> idsToSave(Database *from, const StoreKind &kind, const QList<Listed> &listed)
{
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const Listed &l : listed)
        if (!seen.contains(l.id)) {
            seen.insert(l.id);
            ids << l.id;
        }
    if (!from)
        return ids;
    try {
        for (auto rows = from->openQuery(kind.ids); !rows->eof(); rows->moveNext()) {
            const qint64 id = rows->value(0).toLongLong();
            if (!seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    } catch (const EngineError &) {
        // The rows after the damage are reached through the catalogue's list alone.
    }
    return ids;
}

// Builds `building` and copies into it every row of `path` that reads whole; returns the ids saved.
QSet<qint64> copyReadableRows(Workspace &workspace, const QString &path, const QString &building, const StoreKind &kind,
                              const QList<Listed> &listed)
{
    RemoveDatabaseFile(building);
    BuildFromTemplate(workspace, building, TemplateKeyFor(QFileInfo(path).fileName()));
    auto to = workspace.openDatabase(building, {}, connectText());
    to->scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (kind.images) { // large pages, as every image database has (see the image store)
        to->execute(QStringLiteral("PRAGMA page_size = 65536"));
        to->execute(QStringLiteral("VACUUM"));
    }
    // SQLite refuses a file shorter than its page count: a copy made up to that length with
    // empty pages is read instead, so that the pages before the cut still read.
    const QString padded = BuildingNameFor(path + QStringLiteral(".padded"));
    QString readFrom = path;
    if (CutShort(path)) {
        RemoveDatabaseFile(padded);
        QFile copy(padded);
        if (QFile::copy(path, padded) && copy.resize(CountedLength(path)))
            readFrom = padded;
    }
    const auto removePadded = qScopeGuard([&] { RemoveDatabaseFile(padded); });
    std::unique_ptr<Database> from;
    try {
        from = workspace.openDatabase(readFrom, {}, connectText());
    } catch (const EngineError &) {
        // A damaged header: nothing in the file can be read.
    }
    QHash<qint64, qint64> expectedSize;
    for (const Listed &l : listed)
        expectedSize.insert(l.id, l.size);
    QSet<qint64> saved;
    Transaction tx(*to);
    for (const qint64 id : idsToSave(from.get(), kind, listed)) {
        const std::optional<QByteArray> bytes = from ? readBytes(*from, kind, id) : std::nullopt;
        // An image shorter or longer than the file it came from lost pages on the way.
        if (!bytes || (expectedSize.value(id) > 0 && bytes->size() != expectedSize.value(id)))
            continue;
        to->execute(kind.insert, {id, *bytes});
        saved.insert(id);
    }
    tx.commit();
    to.reset();
    from.reset();
    FlushToDisk(building);
    return saved;
}

// Keeps the damaged file under its new name while the old name is replaced: a hard link, so
// that at every moment the old name holds the damaged file or the repaired one.
QString keepAside(const QString &path)
{
    const QDir folder(app::ctx().dataPath);
    const QString fileName = QFileInfo(path).fileName();
    const QString aside = DamagedFileName(fileName, folder.entryList(QDir::Files));
    const QString asidePath = folder.filePath(aside);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(asidePath).constData()) != 0
        && !QFile::copy(path, asidePath))
        throw EngineError(jet::DiskIo, QStringLiteral("Could not keep '%1' as '%2'.").arg(path, asidePath),
                          cannotWriteTo(asidePath, QStringLiteral("the damaged file could not be kept")));
    // A journal or log the damaged file still has belongs to it, never to the new file.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")})
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, asidePath + suffix);
    QFile::remove(path + QStringLiteral("-shm"));
    return aside;
}

StoreFileRepair repairFile(Workspace &workspace, const QString &fileName, const StoreKind &kind)
{
    const QString path = storePath(fileName);
    const QString databaseId = fileName.mid(4, 4);
    const QList<Listed> listed = listedIn(workspace, kind, databaseId);
    const QString building = BuildingNameFor(path);
    StoreFileRepair repair{fileName};
    QSet<qint64> saved;
    try {
        saved = copyReadableRows(workspace, path, building, kind, listed);
        repair.keptAs = keepAside(path);
        ReplaceFile(building, path);
    } catch (const EngineError &) {
        RemoveDatabaseFile(building);
        throw;
    }
    repair.saved = saved.size();
    for (const Listed &l : listed) {
        if (saved.contains(l.id))
            continue;
        if (kind.images)
            repair.lost.append({virtualFolderOf(workspace, l.key), l.name, l.id, databaseId});
        else
            ++repair.lostThumbnails;
    }
    return repair;
}

} // namespace

qint64 CountedLength(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3")))
        return -1;
    const auto byteAt = [&](int i) { return quint32(quint8(header.at(i))); };
    const auto word = [&](int i) { return byteAt(i) << 24 | byteAt(i + 1) << 16 | byteAt(i + 2) << 8 | byteAt(i + 3); };
    const quint32 sizeField = byteAt(16) << 8 | byteAt(17);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    // The page count is valid only while the change counter matches the "valid for" number.
    if (word(24) != word(92))
        return -1;
    return qint64(word(28)) * pageSize;
}

bool CutShort(const QString &path)
{
    // A write cut short may leave the count ahead of the pages; its journal puts that right.
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0 || QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return false;
    return QFileInfo(path).size() < CountedLength(path);
}

QString DamagedFileName(const QString &fileName, const QStringList &taken)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    QString candidate = base + QStringLiteral(".damaged.") + suffix;
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = QStringLiteral("%1.damaged-%2.%3").arg(base).arg(n).arg(suffix);
    return candidate;
}

QList<StoreFileRepair> RepairStoreFiles(Workspace &workspace)
{
    QList<StoreFileRepair> repairs;
    const QDir folder(app::ctx().dataPath);
    for (const StoreKind *kind : {&ImageKind, &ThumbKind}) {
        for (const QString &fileName : folder.entryList({kind->pattern}, QDir::Files, QDir::Name)) {
            if (!sound(workspace, folder.filePath(fileName)))
                repairs << repairFile(workspace, fileName, *kind);
        }
    }
    return repairs;
}

} // namespace snv::data

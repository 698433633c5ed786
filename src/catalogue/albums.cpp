/*
 * Writes AlbumCards: reads and saves an album's Selection row with its criteria and people links,
 * deletes albums, fills an album's photo list from search matches and sets which albums list a
 * card. Each write runs in a data::Transaction and sets AlbumSize in that same transaction.
 * Windows learn of the change through changes() after the commit. BuildWriter spreads a build over
 * time-boxed step() calls: Remove (Overwrite) or ReadListed (Add), then Insert, then Sync for
 * large builds, and finish() commits.
 */
#include "albums.h"

#include "changes.h"
#include "dividers.h"
#include "peoplelinks.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/statement.h"
#include "data/engine/recordset.h"
#include "data/identifiers.h"
#include "app/taskcontrol.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace snv::catalogue {

namespace {

data::Database &db()
{
    return data::currentDataSet().db();
}

// The Selection fields of the date and time criteria: from and to.
const QStringList RangeFields = {QStringLiteral("OccasionDateFrom"), QStringLiteral("OccasionDateTo"),
                                 QStringLiteral("OccasionTimeFrom"), QStringLiteral("OccasionTimeTo")};

// Every criteria field of Selection, in the order they are read and stored.
QStringList criteriaFields()
{
    // This order fixes the column numbers that readAlbum reads from (5 onward) and the
    // placeholders that saveAlbum binds from ?4 onward. criteriaValues and rangeTexts follow the
    // same order, so all of them change together.
    return RangeFields + CriteriaTextFields();
}

QVariant storedText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

[[noreturn]] void albumGone()
{
    throw data::EngineError(data::jet::RecordDeleted, QStringLiteral("Record is deleted."));
}

QList<QString *> rangeTexts(AlbumCriteria &c)
{
    return {&c.dateFrom, &c.dateTo, &c.timeFrom, &c.timeTo};
}

QVariantList criteriaValues(const AlbumCriteria &c)
{
    QVariantList values{storedText(c.dateFrom), storedText(c.dateTo), storedText(c.timeFrom), storedText(c.timeTo)};
    for (const QString &f : CriteriaTextFields())
        values << storedText(c.text(f));
    return values;
}

QStringList albumsOf(const QString &photoId)
{
    QStringList albums;
    auto rows =
        db().openQuery(QStringLiteral("SELECT DISTINCT SelectionID FROM SelectionPhoto WHERE PhotoID = ?1"), {photoId});
    for (; !rows->eof(); rows->moveNext())
        albums << rows->text(0);
    return albums;
}

bool albumExists(const QString &selectionId)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE SelectionID = ?1"), {selectionId})
               .toLongLong()
        > 0;
}

} // namespace

QString cutAlbumName(const QString &name)
{
    int units = 0;
    // units counts UTF-16 code units and chars counts characters. A surrogate pair advances units
    // by two for one character, unless the high surrogate is the last unit. With 49 letters, then
    // an emoji, then more text, units ends at 51 and left(51) keeps the emoji whole.
    for (int chars = 0; units < name.size() && chars < AlbumNameLength; ++chars)
        units += name.at(units).isHighSurrogate() && units + 1 < name.size() ? 2 : 1;
    return name.left(units);
}

std::optional<Album> readAlbum(const QString &selectionId)
{
    // Columns 0 to 4 hold these fixed fields, and the criteria follow from column 5 in
    // criteriaFields order.
    QString sql = QStringLiteral("SELECT AlbumName, AlbumSize, AlbumImage, TabID, OccasionID");
    const QStringList fields = criteriaFields();
    for (const QString &f : fields)
        sql += QStringLiteral(", ") + f;
    auto row = db().openQuery(sql + QStringLiteral(" FROM Selection WHERE SelectionID = ?1"), {selectionId});
    if (row->eof())
        return std::nullopt;
    Album album;
    album.selectionId = selectionId;
    album.name = row->text(0);
    album.size = row->text(1).toLongLong();
    album.image = row->text(2);
    album.tabId = row->text(3);
    const QString occasion = row->text(4).trimmed(); // a deleted occasion leaves one blank
    if (!occasion.isEmpty())
        album.criteria.occasion = occasion.toInt();
    const QList<QString *> ranges = rangeTexts(album.criteria);
    for (int i = 0; i < ranges.size(); ++i)
        *ranges[i] = row->text(5 + i);
    for (int i = 0; i < CriteriaTextFields().size(); ++i)
        album.criteria.texts.insert(CriteriaTextFields()[i], row->text(5 + int(ranges.size()) + i));
    album.criteria.people = readPeopleLinks(PeopleLinks::OfAlbum, selectionId);
    return album;
}

QString saveAlbum(const Album &album)
{
    const bool adding = album.selectionId.isEmpty();
    data::Transaction tx(db());
    const QString id = adding ? data::NextID(QStringLiteral("SelectionID")) : album.selectionId;
    const AlbumCriteria &c = album.criteria;
    // The values bind as ?1 the identifier, ?2 the cut name or NULL, and ?3 the formatted occasion
    // or NULL; criteriaValues then fills ?4 onward.
    QVariantList values{id, storedText(cutAlbumName(album.name)),
                        c.occasion ? QVariant(data::FormatID(*c.occasion)) : QVariant()};
    values << criteriaValues(c);
    const QStringList fields = criteriaFields();
    if (adding) {
        ensureFirstDivider(); // an album without a divider would never be shown
        QString sql = QStringLiteral("INSERT INTO Selection (SelectionID, AlbumName, OccasionID");
        QString marks = QStringLiteral("?1, ?2, ?3");
        for (int i = 0; i < fields.size(); ++i) {
            sql += QStringLiteral(", ") + fields[i];
            marks += QStringLiteral(", ?%1").arg(i + 4);
        }
        // AlbumSize starts as the text '0', and TabID comes from the FirstDividerQuery subquery.
        // recountAlbums below then sets the real size within the same transaction.
        db().execute(sql + QStringLiteral(", AlbumSize, TabID) VALUES (") + marks + QStringLiteral(", '0', (")
                         + FirstDividerQuery + QStringLiteral("))"),
                     values);
    } else {
        QString sql = QStringLiteral("UPDATE Selection SET AlbumName = ?2, OccasionID = ?3");
        for (int i = 0; i < fields.size(); ++i)
            sql += QStringLiteral(", %1 = ?%2").arg(fields[i]).arg(i + 4);
        // execute returns the number of rows changed. A result of 0 means the album was deleted
        // meanwhile, and the throw leaves the transaction uncommitted.
        if (db().execute(sql + QStringLiteral(" WHERE SelectionID = ?1"), values) == 0)
            albumGone();
    }
    writePeopleLinks(PeopleLinks::OfAlbum, id, c.people);
    recountAlbums({id});
    tx.commit();
    // The change is announced only after the commit, so a window that reads the rows again sees
    // the new ones.
    changes().announceAlbums({id}, {});
    return id;
}

void deleteAlbumRows(const QString &selectionId)
{
    db().execute(QStringLiteral("DELETE FROM Selection WHERE SelectionID = ?1"), {selectionId});
    db().execute(QStringLiteral("DELETE FROM SelectionPeople WHERE SelectionID = ?1"), {selectionId});
    db().execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE SelectionID = ?1"), {selectionId});
}

void deleteAlbum(const QString &selectionId)
{
    data::Transaction tx(db());
    deleteAlbumRows(selectionId);
    tx.commit();
    changes().announceAlbums({}, {selectionId});
}

namespace {
// step() works until SliceTime has passed, and each phase handles at most RowsBetweenClockReads
// rows between clock reads. A build that removed and inserted RowsSyncedAhead rows or more in
// total gets a Sync phase.
constexpr qint64 SliceTime = 20; // ms a slice of a build's write may take
constexpr int RowsBetweenClockReads = 256;
constexpr qint64 RowsSyncedAhead = 10000;
} // namespace

BuildWriter::BuildWriter(const QString &selectionId, CardMatches matches, BuildAnswer answer)
    : m_selectionId(selectionId), m_matches(std::move(matches)), m_answer(answer)
{
    m_tx = std::make_unique<data::Transaction>(db());
    if (!albumExists(selectionId))
        albumGone();
    // This stored count serves only as the progress total for the rows to remove or read.
    m_existing = db().scalar(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {selectionId})
                     .toLongLong();
    if (answer == BuildAnswer::Overwrite) {
        m_phase = Phase::Remove;
    } else {
        m_phase = Phase::ReadListed;
        // In Add, this statement stays open across slices; readListed steps through it and drops
        // it once it is exhausted.
        m_listed = std::make_unique<data::Statement>(db().handle(),
                                                     QStringLiteral(
                                                         "SELECT PhotoID FROM SelectionPhoto WHERE SelectionID = ?1"));
        m_listed->bindAll({selectionId});
    }
}

BuildWriter::~BuildWriter()
{
    if (m_sync.valid())
        m_sync.wait();
    m_listed.reset(); // before the rollback, so that no read of the list is left open
    m_tx.reset();
}

bool BuildWriter::step(app::TaskControl &control)
{
    // Work counts as the rows removed or read, then the matches inserted.
    control.progress(m_removed + m_next, m_existing + m_matches.size());
    QElapsedTimer clock;
    clock.start();
    // Each phase function handles a bounded chunk and returns, so the clock is read often enough
    // for the slice to end near SliceTime.
    while (clock.elapsed() < SliceTime && m_phase != Phase::Done) {
        bool phaseDone = false;
        switch (m_phase) {
        case Phase::Remove:
            phaseDone = removeListed();
            break;
        case Phase::ReadListed:
            phaseDone = readListed();
            break;
        case Phase::Insert:
            phaseDone = insertMatches();
            break;
        case Phase::Sync:
            phaseDone = logSynced();
            if (!phaseDone)
                return false; // the other thread is at it: the interface goes on meanwhile
            break;
        case Phase::Done:
            break;
        }
        if (!phaseDone)
            continue;
        // Remove and ReadListed lead to Insert, and Sync leads to Done. With 8000 rows removed and
        // 3000 inserted, the total of 11000 reaches RowsSyncedAhead, so the log is synced before
        // Done.
        if (m_phase == Phase::Insert)
            // A small build's commit syncs little: no sync of its own first.
            m_phase = m_removed + m_inserted >= RowsSyncedAhead ? Phase::Sync : Phase::Done;
        else
            m_phase = m_phase == Phase::Sync ? Phase::Done : Phase::Insert;
    }
    control.progress(m_removed + m_next, m_existing + m_matches.size());
    return m_phase == Phase::Done;
}

// A few thousand rows at a time; true once the album lists none.
bool BuildWriter::removeListed()
{
    // The rows to delete are chosen by rowid through a subquery limited to 2000. The phase ends on
    // the first call that deletes nothing.
    const int removed =
        db().cached(QStringLiteral("DELETE FROM SelectionPhoto WHERE rowid IN (SELECT rowid FROM SelectionPhoto "
                                   "WHERE SelectionID = ?1 LIMIT 2000)"))
            .execute({m_selectionId});
    m_removed += removed;
    return removed == 0;
}

bool BuildWriter::readListed()
{
    // In Add, each listed row that is read counts in m_removed. It serves as progress here and
    // becomes part of the album's size in finish().
    for (int i = 0; i < RowsBetweenClockReads; ++i) {
        if (!m_listed->step()) {
            m_listed.reset();
            return true;
        }
        ++m_removed;
        const QString id = m_listed->columnText(0);
        const QByteArray bytes = id.toLatin1();
        // Six ASCII digits, as in "000123", set flag 123; any other identifier goes into
        // m_listedOthers as text.
        const qint32 n = sixDigitNumber(bytes.constData(), id.size());
        if (n < 0 || bytes.size() != id.size()) {
            m_listedOthers.insert(id);
            continue;
        }
        if (m_listedNumbers.empty())
            m_listedNumbers.resize(1000000);
        m_listedNumbers[size_t(n)] = true;
    }
    return false;
}

bool BuildWriter::insertMatches()
{
    data::Statement &insert =
        db().cached(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"));
    for (int i = 0; i < RowsBetweenClockReads && m_next < m_matches.size(); ++i, ++m_next) {
        const qint32 n = m_matches.number(m_next);
        // The emptiness checks keep a lookup from indexing the flag table or searching the set
        // when nothing of that kind was listed.
        const bool listed = n >= 0 ? !m_listedNumbers.empty() && m_listedNumbers[size_t(n)]
                                   : !m_listedOthers.isEmpty() && m_listedOthers.contains(m_matches.text(m_next));
        if (!listed)
            m_inserted += insert.execute({m_selectionId, m_matches.text(m_next)});
    }
    return m_next == m_matches.size();
}

// The pages still in memory are written to the write-ahead log, which is then flushed to disk on
// another thread: syncing early changes nothing of what a crash would keep, and the commit
// only syncs what was written after it.
bool BuildWriter::logSynced()
{
    if (!m_sync.valid()) {
        // sqlite3_db_cacheflush writes the transaction's dirty pages out without committing. The
        // thread then opens the file named after the database plus "-wal" and calls fdatasync on
        // it.
        sqlite3_db_cacheflush(db().handle());
        m_sync = std::async(std::launch::async, [log = QFile::encodeName(db().fileName() + QStringLiteral("-wal"))] {
            const int fd = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return; // no log of its own: the commit syncs what there is
            ::fdatasync(fd);
            ::close(fd);
        });
    }
    // Waits for up to 5 ms and returns true once the thread has returned.
    return m_sync.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
}

qint64 BuildWriter::finish()
{
    // Every row the album lists now was read or written by this transaction: the count is known
    // without counting a large album again while the window waits.
    const qint64 size = (m_answer == BuildAnswer::Overwrite ? 0 : m_removed) + m_inserted;
    db().execute(QStringLiteral("UPDATE Selection SET AlbumSize = ?2 WHERE SelectionID = ?1"),
                 {m_selectionId, QString::number(size)});
    // m_tx is reset after the commit, so the destructor has no transaction left to roll back.
    m_tx->commit();
    m_tx.reset();
    changes().announceAlbums({m_selectionId}, {});
    return size;
}

qint64 storeBuild(const QString &selectionId, const QStringList &matches, BuildAnswer answer)
{
    BuildWriter writer(selectionId, CardMatches(matches), answer);
    app::TaskControl control;
    // This control is never cancelled, so the loop runs until every phase is done.
    while (!writer.step(control)) {}
    return writer.finish();
}

QList<Membership> membershipsOfCard(const QString &photoId)
{
    auto rows = db().openQuery(QStringLiteral(
                                   "SELECT s.SelectionID, s.AlbumName, s.TabID, EXISTS (SELECT 1 FROM SelectionPhoto p "
                                   "WHERE p.SelectionID = s.SelectionID AND p.PhotoID = ?1) "
                                   "FROM Selection s ORDER BY s.AlbumName, s.SelectionID"),
                               {photoId});
    QList<Membership> albums;
    for (; !rows->eof(); rows->moveNext()) {
        const QString name = rows->value(1).isNull() ? QStringLiteral("(NO NAME)") : rows->text(1);
        albums.append({rows->text(0), name, rows->text(2), rows->value(3).toInt() == 1});
    }
    return albums;
}

void setMembershipsOfCard(const QString &photoId, const QStringList &selectionIds)
{
    data::Transaction tx(db());
    // A card that no longer exists throws the same deleted-record error that a deleted album does.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1"), {photoId}).toLongLong() == 0)
        albumGone();
    const QStringList held = albumsOf(photoId);
    const QSet<QString> before(held.cbegin(), held.cend());
    QSet<QString> after;
    for (const QString &album : selectionIds)
        if (!after.contains(album) && albumExists(album))
            after.insert(album);
    const QSet<QString> kept = before & after;
    // The card keeps its place (once) in the albums it stays in, leaves the others and comes
    // last in those it joins.
    for (const QString &album : before - after)
        db().execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE PhotoID = ?1 AND SelectionID = ?2"),
                     {photoId, album});
    for (const QString &album : kept)
        db().execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE PhotoID = ?1 AND SelectionID = ?2 AND rowid > "
                                    "(SELECT MIN(rowid) FROM SelectionPhoto WHERE PhotoID = ?1 AND SelectionID = ?2)"),
                     {photoId, album});
    QSet<QString> joined;
    for (const QString &album : selectionIds) {
        // Each album that is joined gets exactly one new row, taken in the order of selectionIds.
        if (before.contains(album) || joined.contains(album) || !after.contains(album))
            continue;
        db().execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"),
                     {album, photoId});
        joined.insert(album);
    }
    const QSet<QString> changed = (before - after) + (after - before);
    const QStringList changedIds(changed.cbegin(), changed.cend());
    // Kept albums are recounted as well, because extra copies of the card may have been deleted,
    // but only albums joined or left are announced. For example, a card listed twice in A and once
    // in B, set to {A, C}, leaves B, keeps one row in A and joins C.
    recountAlbums(changedIds);
    recountAlbums(QStringList(kept.cbegin(), kept.cend()));
    tx.commit();
    changes().announceAlbums(changedIds, {});
}

void recountAlbums(const QStringList &selectionIds)
{
    for (const QString &album : selectionIds)
        db().execute(QStringLiteral("UPDATE Selection SET AlbumSize = CAST((SELECT COUNT(*) FROM SelectionPhoto "
                                    "WHERE SelectionID = ?1) AS TEXT) WHERE SelectionID = ?1"),
                     {album});
}

} // namespace snv::catalogue

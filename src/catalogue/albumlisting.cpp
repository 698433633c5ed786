/*
 * Reads an album's SelectionPhoto rows in pages of PageRows rows and keeps the latest KeptPages
 * pages in a QCache keyed by page number. reload() counts the album again and drops every held
 * page and every remembered page start. at() maps a position to a page and an index within it.
 * page() reads a missing page from the nearest known first rowid at or before it, so OFFSET skips
 * only the rows in between. positionOf() asks the database, while holdsAny() looks only at the
 * pages still held.
 */
#include "albumlisting.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"

#include <QSet>
#include <limits>

namespace snv::catalogue {

namespace {
constexpr int KeptPages = 50;
}

AlbumListing::AlbumListing(const QString &selectionId) : m_selectionId(selectionId), m_pages(KeptPages)
{
    reload();
}

void AlbumListing::setSelectionId(const QString &selectionId)
{
    m_selectionId = selectionId;
    reload();
}

void AlbumListing::reload()
{
    m_pages.clear();
    m_firstRowids.clear();
    m_count = m_selectionId.isEmpty() ? 0 : albumPhotoCount(m_selectionId);
}

const AlbumListing::Page &AlbumListing::page(qint64 number)
{
    if (const Page *held = m_pages.object(number))
        return *held;
    const qint64 start = number * PageRows;
    // The nearest page start known at or before this one; the album's start otherwise.
    qint64 fromPosition = 0, fromRowid = std::numeric_limits<qint64>::min();
    // Page 5 starts at row 1000. If page 3's start (600) is known, upper_bound(1000) finds the
    // first key past 1000 and the step back lands on 600, so the query begins at that page's first
    // rowid and skips 400 rows. If nothing is known, every rowid passes and all 1000 rows are
    // skipped.
    if (auto known = m_firstRowids.upper_bound(start); known != m_firstRowids.begin()) {
        --known;
        fromPosition = known->first;
        fromRowid = known->second;
    }
    // The page's rows are chosen through the SelectionID index first, so rows skipped over read
    // no card.
    data::Statement &read = data::currentDataSet().db().cached(
        QStringLiteral("SELECT s.rowid, s.PhotoID, p.FileName, p.FolderName FROM "
                       "(SELECT rowid, PhotoID FROM SelectionPhoto WHERE SelectionID = ?1 AND rowid >= ?2 "
                       "ORDER BY rowid LIMIT ?3 OFFSET ?4) s "
                       "LEFT JOIN Photo p ON p.PhotoID = s.PhotoID ORDER BY s.rowid"));
    read.reset();
    read.bindAll({m_selectionId, fromRowid, PageRows, start - fromPosition});
    auto fresh = std::make_unique<Page>();
    while (read.step()) {
        const qint64 rowid = read.columnInt64(0);
        if (!fresh->rowids.isEmpty() && fresh->rowids.last() == rowid)
            continue; // a second card of one identifier: the first stands
        fresh->rowids << rowid;
        fresh->photos << AlbumPhoto{read.columnText(1), read.columnText(2), read.columnText(3),
                                    !read.columnIsNull(2) && !read.columnIsNull(3)};
    }
    read.reset(); // holds no read lock while the window waits
    // An empty page has no first rowid, so it records no start.
    if (!fresh->rowids.isEmpty())
        m_firstRowids[start] = fresh->rowids.first();
    // From here the cache owns the page and deletes it once more than KeptPages pages are held.
    Page *kept = fresh.release();
    m_pages.insert(number, kept);
    return *kept;
}

AlbumPhoto AlbumListing::at(qint64 position)
{
    if (position < 0 || position >= m_count)
        return {};
    // Position 450 is row 50 of page 2. value() gives an empty photo when the page came back
    // shorter than that, as when rows were deleted after the count.
    return page(position / PageRows).photos.value(position % PageRows);
}

qint64 AlbumListing::positionOf(const QString &photoId) const
{
    if (photoId.isEmpty())
        return -1;
    // The position is the number of the album's rows whose rowid is lower than that of the card's
    // first row; the result is NULL when the album does not list the card.
    const QVariant position = data::currentDataSet().db().scalar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM SelectionPhoto b WHERE b.SelectionID = ?1 AND b.rowid < s.rowid) "
                       "FROM SelectionPhoto s WHERE s.SelectionID = ?1 AND s.PhotoID = ?2 ORDER BY s.rowid LIMIT 1"),
        {m_selectionId, photoId});
    return position.isNull() ? -1 : position.toLongLong();
}

bool AlbumListing::holdsAny(const QStringList &photoIds) const
{
    const QSet<QString> wanted(photoIds.cbegin(), photoIds.cend());
    for (const qint64 number : m_pages.keys())
        for (const AlbumPhoto &photo : std::as_const(m_pages.object(number)->photos))
            if (wanted.contains(photo.photoId))
                return true;
    return false;
}

} // namespace snv::catalogue

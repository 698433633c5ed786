/*
 * Works out a record's 1-based place and the total for the card windows' "3 of 7" display, with
 * one scalar count query for each number. Records are ranked by rowid, so the order is the order
 * they were stored. Each function pairs a place count with a total counted over the same rows.
 */
#include "places.h"

#include "data/dataset.h"
#include "data/engine/database.h"

namespace snv::catalogue {

namespace {

data::Database &db()
{
    return data::currentDataSet().db();
}

qint64 count(const QString &sql, const QVariantList &values)
{
    return db().scalar(sql, values).toLongLong();
}

} // namespace

Place albumPlace(const QString &selectionId)
{
    // Counts albums stored at or before this one: with rowids 1, 4 and 9 and the album at 4, the
    // number is 2. A missing SelectionID makes the subquery NULL, so no row compares true and the
    // number is 0.
    return {count(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE rowid <= "
                                 "(SELECT rowid FROM Selection WHERE SelectionID = ?1)"),
                  {selectionId}),
            count(QStringLiteral("SELECT COUNT(*) FROM Selection"), {})};
}

Place cardPlace(const QString &photoId)
{
    return {count(QStringLiteral(
                      "SELECT COUNT(*) FROM Photo WHERE rowid <= (SELECT rowid FROM Photo WHERE PhotoID = ?1)"),
                  {photoId}),
            count(QStringLiteral("SELECT COUNT(*) FROM Photo"), {})};
}

Place cardPlaceInAlbum(const QString &selectionId, const QString &photoId)
{
    // The join to Photo leaves out album entries whose card no longer exists, in both the place
    // and the total.
    const QString listed =
        QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto INNER JOIN Photo ON Photo.PhotoID = SelectionPhoto.PhotoID "
                       "WHERE SelectionPhoto.SelectionID = ?1");
    // MIN(rowid) takes the card's first entry when the album lists it more than once.
    return {count(listed
                      + QStringLiteral(" AND SelectionPhoto.rowid <= (SELECT MIN(rowid) FROM SelectionPhoto "
                                       "WHERE SelectionID = ?1 AND PhotoID = ?2)"),
                  {selectionId, photoId}),
            count(listed, {selectionId})};
}

} // namespace snv::catalogue

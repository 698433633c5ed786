/*
 * Reads and writes the Fingerprint table alongside the Photo rows it belongs to. Every read goes
 * through readCards. readCards picks the joined query when the table exists and the card-only
 * query otherwise, appends the caller's AND-clause and orders by Photo rowid. A fingerprint row
 * counts only while its FolderName and FileName equal the card's link byte for byte. The writers
 * check the card's current link inside their transaction, and relinkCards announces moved cards
 * after the commit.
 */
#include "fingerprints.h"

#include "changes.h"
#include "app/filehelpers.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/testpoint.h"

namespace snv::catalogue {

using data::Database;

namespace {

Database &db()
{
    return data::currentDataSet().db();
}

const QString Table = QStringLiteral("Fingerprint");

// Cards with their link and the fingerprint of that very link, when there is one. Paths compare
// exactly: the row was written with the text the card held.
const QString CardsWithPrints =
    QStringLiteral("SELECT p.PhotoID, p.FolderName, p.FileName, f.FileSize, f.FileModified, f.SHA256 "
                   "FROM Photo p LEFT JOIN Fingerprint f ON f.PhotoID = p.PhotoID "
                   "AND f.FolderName = p.FolderName COLLATE BINARY AND f.FileName = p.FileName COLLATE BINARY "
                   "WHERE COALESCE(p.FileName, '') <> '' ");

// A data set made before fingerprints were kept lists its cards without any.
const QString CardsOnly = QStringLiteral("SELECT p.PhotoID, p.FolderName, p.FileName, NULL, NULL, NULL FROM Photo p "
                                         "WHERE COALESCE(p.FileName, '') <> '' ");

QList<FingerprintedCard> readCards(const QString &where, const QVariantList &params)
{
    QList<FingerprintedCard> cards;
    // `where` must start with AND, as both queries end in an open WHERE clause.
    const QString select = fingerprintsKept() ? CardsWithPrints : CardsOnly;
    auto rows = db().openQuery(select + where + QStringLiteral(" ORDER BY p.rowid"), params);
    for (; !rows->eof(); rows->moveNext()) {
        FingerprintedCard card{{rows->text(0), rows->text(1), rows->text(2)}, {}};
        // A fingerprint is known only when SHA256 is not Null, so the card-only query never yields
        // one.
        if (!rows->value(5).isNull())
            card.fingerprint = {rows->value(3).toLongLong(), rows->value(4).toLongLong(), rows->text(5)};
        cards.append(card);
    }
    return cards;
}

QList<CardLink> linksOnly(const QList<FingerprintedCard> &cards)
{
    QList<CardLink> links;
    for (const FingerprintedCard &card : cards)
        links.append(card.link);
    return links;
}

} // namespace

bool fingerprintsKept()
{
    return db().hasTable(Table);
}

QList<CardLink> cardsWithoutFingerprint()
{
    return linksOnly(readCards(QStringLiteral("AND f.PhotoID IS NULL"), {}));
}

QList<CardLink> withoutFingerprint(const QStringList &photoIds)
{
    QList<CardLink> links;
    // One query runs per identifier, so links follow the order of photoIds, and an identifier that
    // is gone yields nothing.
    for (const QString &id : photoIds)
        links += linksOnly(readCards(QStringLiteral("AND f.PhotoID IS NULL AND p.PhotoID = ?1"), {id}));
    return links;
}

QList<FingerprintedCard> fingerprintedCards()
{
    return readCards({}, {});
}

std::optional<FileFingerprint> fingerprintOf(const QString &photoId)
{
    const auto cards = readCards(QStringLiteral("AND p.PhotoID = ?1"), {photoId});
    // Returns nullopt when the card is gone, links no image, or has no fingerprint of its current
    // link.
    if (cards.isEmpty() || !cards.first().fingerprint.isKnown())
        return std::nullopt;
    return cards.first().fingerprint;
}

void storeFingerprint(const CardLink &link, const FileFingerprint &fingerprint)
{
    data::Transaction tx(db());
    // The card must still name exactly this link; otherwise nothing is written.
    const QVariant current =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1 AND FolderName = ?2 COLLATE BINARY "
                                   "AND FileName = ?3 COLLATE BINARY"),
                    {link.photoId, link.folder, link.file});
    if (current.toInt() == 0)
        return;
    // Any earlier row of the card is removed, whatever link it was taken of, which leaves one row
    // per card.
    db().execute(QStringLiteral("DELETE FROM Fingerprint WHERE PhotoID = ?1"), {link.photoId});
    db().execute(QStringLiteral("INSERT INTO Fingerprint (PhotoID, FolderName, FileName, FileSize, FileModified, "
                                "SHA256) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {link.photoId, link.folder, link.file, fingerprint.size, fingerprint.modified, fingerprint.sha256});
    tx.commit();
}

QStringList relinkCards(const QList<Relink> &relinks)
{
    QStringList changed;
    const bool kept = fingerprintsKept();
    data::Transaction tx(db());
    for (const Relink &relink : relinks) {
        const CardLink &old = relink.from;
        // A link in a virtual folder, or one whose file exists, counts as working.
        if (IsVirtualFolder(old.folder) || FileExists(JoinPath(old.folder, old.file)))
            continue; // a working link is never touched
        // The old link in the WHERE clause makes the update match nothing once the card names
        // another file.
        const int rows =
            db().execute(QStringLiteral("UPDATE Photo SET FolderName = ?1, FileName = ?2 WHERE PhotoID = ?3 "
                                        "AND FolderName = ?4 COLLATE BINARY AND FileName = ?5 COLLATE BINARY"),
                         {relink.folder, relink.file, old.photoId, old.folder, old.file});
        if (rows == 0)
            continue; // the card names another file by now
        // Only a fingerprint found by content moves along, taking the new path and modification
        // time. With modified 0, the row stays on the old link and so no longer counts for the
        // card.
        if (kept && relink.modified != 0)
            db().execute(QStringLiteral("UPDATE Fingerprint SET FolderName = ?1, FileName = ?2, FileModified = ?3 "
                                        "WHERE PhotoID = ?4 AND FolderName = ?5 COLLATE BINARY "
                                        "AND FileName = ?6 COLLATE BINARY"),
                         {relink.folder, relink.file, relink.modified, old.photoId, old.folder, old.file});
        changed << old.photoId;
        data::TestPoint("relink.started");
    }
    tx.commit();
    // Announced after the commit, and only when some card moved.
    if (!changed.isEmpty())
        changes().announceCards({}, changed, {});
    return changed;
}

} // namespace snv::catalogue

// Dividers and album listings on a fresh data set: the new-divider numbering, names cut to
// length, deleting a divider with its albums whole or not at all, and what is announced.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "catalogue/albumlisting.h"
#include "catalogue/albums.h"
#include "catalogue/changes.h"
#include "catalogue/dividers.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"

#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::catalogue;
using test::rowCount;

// Each test gets its own data set: init opens a new one and cleanup drops it, so rows seeded by
// one test never reach another.
class TestDividers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // QVERIFY stops the test here if the data set cannot be opened, so no later row count is
        // read from a missing database.
        QVERIFY(m_env->openNewDataSet());
    }
    void cleanup() { m_env.reset(); }

    void aNewDataSetGetsOneUnnamedDivider()
    {
        // The first call must report that it created a divider and the second that it did nothing,
        // so at most one divider is ever made this way.
        QVERIFY(ensureFirstDivider());
        QVERIFY(!ensureFirstDivider());
        const QList<Divider> list = dividers();
        QCOMPARE(list.size(), 1);
        // Numbers are six digits with leading zeros; the first divider is 000001.
        QCOMPARE(list.at(0).tabId, QStringLiteral("000001"));
        // The first divider has no name: TabName is NULL.
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab WHERE TabName IS NULL")), 1);
    }

    // Existing numbers are seeded and the lowest free one is expected. For example, 000001, 000002
    // and 000004 give 000003, and 000002 and 000003 give 000001 even though higher numbers are
    // taken.
    void newDividerTakesTheLowestUnusedNumber_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << QStringList{} << QStringLiteral("000001");
        QTest::newRow("gapless") << QStringList{"000001", "000002", "000003"} << QStringLiteral("000004");
        QTest::newRow("gap in the middle") << QStringList{"000001", "000002", "000004"} << QStringLiteral("000003");
        QTest::newRow("first missing") << QStringList{"000002", "000003"} << QStringLiteral("000001");
        // Ten numbers taken, so the next is 000011, still padded to six digits once the number has
        // two digits.
        QTest::newRow("past nine") << QStringList{"000001", "000002", "000003", "000004", "000005",
                                                  "000006", "000007", "000008", "000009", "000010"}
                                   << QStringLiteral("000011");
    }
    void newDividerTakesTheLowestUnusedNumber()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, next);
        // The seed helper writes the rows directly, so only the catalogue's addDivider picks a
        // number.
        for (const QString &id : existing)
            test::addDivider(id);
        QCOMPARE(addDivider(), next);
        // A divider made by addDivider is unnamed, like the first one.
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab WHERE TabID = ?1 AND TabName IS NULL"), {next}), 1);
    }

    void namesAreStoredAsTypedUpToFiftyCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes") << QStringLiteral("Grandma's \"80th\"") << QStringLiteral("Grandma's \"80th\"");
        QTest::newRow("non-ASCII") << QStringLiteral("Été à Łódź – 夏") << QStringLiteral("Été à Łódź – 夏");
        // Longer names are cut to their first 50 characters: 200 x's are stored as 50.
        QTest::newRow("200 characters") << QString(200, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
        // Characters, as the AlbumCard counts them: a character of two UTF-16 units is one.
        QTest::newRow("emoji at the cut") << QString(49, QLatin1Char('a')) + QStringLiteral("\U0001F600zz")
                                          << QString(49, QLatin1Char('a')) + QStringLiteral("\U0001F600");
        // Sixty emoji are 120 UTF-16 units, and 50 emoji, which is 100 units, must stay. A cut at
        // 50 units would keep only 25 emoji.
        QTest::newRow("60 emoji") << QStringLiteral("\U0001F600").repeated(60)
                                  << QStringLiteral("\U0001F600").repeated(50);
        // The text must come back exactly as typed. dividers() still returning the renamed divider
        // also shows that the Tab table is still there.
        QTest::newRow("SQL text") << QStringLiteral("x'); DROP TABLE Tab; --")
                                  << QStringLiteral("x'); DROP TABLE Tab; --");
    }
    // The same limit is checked for divider names and album names, using the same typed text for
    // both.
    void namesAreStoredAsTypedUpToFiftyCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        test::addDivider(QStringLiteral("000001"));
        // The album starts out named "old", so the rename has to overwrite an existing name.
        const QString album = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("old"));
        renameDivider(QStringLiteral("000001"), typed);
        renameAlbum(album, typed);
        // QList::value gives a default Divider when the list is empty, so a missing divider fails
        // the compare instead of reading out of range.
        QCOMPARE(dividers().value(0).name, stored);
        QCOMPARE(albumName(album), stored);
    }

    void albumsOfADividerComeInNameOrderWithTheirCounts()
    {
        test::addDivider(QStringLiteral("000001"));
        test::addDivider(QStringLiteral("000002"));
        // Zoo is seeded first, with a count of "12" and an image path, and both must come back on
        // its icon.
        test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("Zoo"), QStringLiteral("12"),
                                QStringLiteral("/pics/zoo.jpg"));
        // Beach has a NULL count and Moon a count of "-3"; both are expected to list with size 0.
        test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("Beach"), QVariant());
        test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("Moon"), QStringLiteral("-3"));
        test::addAlbumOnDivider(QStringLiteral("000002"), QStringLiteral("Elsewhere"));
        // Only the three albums of 000001 are listed, sorted by name (Beach, Moon, Zoo) rather
        // than in the order they were added; Elsewhere, on 000002, is left out.
        const QList<AlbumIcon> icons = albumsOnDivider(QStringLiteral("000001"));
        QCOMPARE(icons.size(), 3);
        QCOMPARE(icons.at(0).name, QStringLiteral("Beach"));
        QCOMPARE(icons.at(0).size, 0);
        QCOMPARE(icons.at(1).name, QStringLiteral("Moon"));
        QCOMPARE(icons.at(1).size, 0);
        QCOMPARE(icons.at(2).size, 12);
        QCOMPARE(icons.at(2).image, QStringLiteral("/pics/zoo.jpg"));
    }

    void movingAnAlbumChangesItsDividerAndIsAnnounced()
    {
        test::addDivider(QStringLiteral("000001"));
        test::addDivider(QStringLiteral("000002"));
        const QString album = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("A"));
        // The spy is attached only after seeding, so it counts only what the move emits.
        QSignalSpy changed(&changes(), &Changes::albumsChanged);
        moveAlbum(album, QStringLiteral("000002"));
        QCOMPARE(dividerOfAlbum(album), QStringLiteral("000002"));
        QVERIFY(albumsOnDivider(QStringLiteral("000001")).isEmpty());
        // One albumsChanged signal is expected, whose first argument lists just the moved album.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{album});
    }

    // Deleting divider 000002 must take its album Gone with it, along with Gone's photo link and
    // person rows. Kept, its link, and the photo card itself must remain.
    void deletingADividerDeletesItsAlbumsWithTheirRows()
    {
        test::addDivider(QStringLiteral("000001"));
        test::addDivider(QStringLiteral("000002"));
        const QString gone = test::addAlbumOnDivider(QStringLiteral("000002"), QStringLiteral("Gone"));
        const QString kept = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("Kept"));
        const QString photo = test::addPhoto(QStringLiteral("a.jpg"), QStringLiteral("/p"));
        test::putInAlbum(gone, photo);
        // The same photo is in both albums, so the test can tell that only Gone's link row goes,
        // not every link to the photo.
        test::putInAlbum(kept, photo);
        test::addAlbumPerson(gone, QStringLiteral("000001"));
        QSignalSpy deleted(&changes(), &Changes::albumsDeleted);
        deleteDivider(QStringLiteral("000002"));
        // Only divider 000001 remains, with Kept as its only album.
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection")), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {gone}), 0);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPeople")), 0);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {kept}), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Photo")), 1);
        // One albumsDeleted signal is expected, listing only the deleted album.
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toStringList(), QStringList{gone});
    }

    // The Tab delete is made to fail. The album, its photo link and its person row, all of which
    // are deleted before the Tab row, must still be there afterwards, so the deletion has to roll
    // back as a whole.
    void aFailedDividerDeletionLeavesEverything()
    {
        test::addDivider(QStringLiteral("000001"));
        test::addDivider(QStringLiteral("000002"));
        const QString album = test::addAlbumOnDivider(QStringLiteral("000002"), QStringLiteral("Album"));
        test::putInAlbum(album, test::addPhoto());
        test::addAlbumPerson(album, QStringLiteral("000001"));
        test::failOn(QStringLiteral("Tab"), QStringLiteral("DELETE")); // the last statement fails
        QSignalSpy deleted(&changes(), &Changes::albumsDeleted);
        // The EngineError must reach the caller of deleteDivider rather than being caught inside
        // it.
        QVERIFY_THROWS_EXCEPTION(data::EngineError, deleteDivider(QStringLiteral("000002")));
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), 2);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection")), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPeople")), 1);
        // Nothing is announced when the deletion fails.
        QCOMPARE(deleted.count(), 0);
    }

    // On a data set with no dividers, saving an album must create divider 000001 and put the album
    // on it.
    void aNewAlbumGetsTheFirstDividerEvenBeforeAnyExists()
    {
        Album album;
        album.name = QStringLiteral("Summer");
        // saveAlbum returns the new album's id, which the checks below look up.
        const QString id = saveAlbum(album);
        QCOMPARE(dividerOfAlbum(id), QStringLiteral("000001"));
        QCOMPARE(dividers().size(), 1);
        QCOMPARE(albumsOnDivider(QStringLiteral("000001")).value(0).selectionId, id);
    }

    // Albums of older versions: no divider, or one deleted since.
    void albumsWithoutAKnownDividerAreShownAndMendedOnTheFirst_data()
    {
        QTest::addColumn<QStringList>("existing"); // dividers, named after their number
        QTest::addColumn<QString>("first");
        // With no dividers at all, divider 000001 is expected to be created when the data set is
        // opened.
        QTest::newRow("no divider at all") << QStringList{} << "000001";
        // 000003 is named "A" and 000002 "B", so 000003 comes first by name even though its number
        // is higher.
        QTest::newRow("dividers by name") << QStringList{"000002", "000003"} << "000003";
    }
    void albumsWithoutAKnownDividerAreShownAndMendedOnTheFirst()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, first);
        for (const QString &tabId : existing) // "000003" is named "A", so it comes first
            test::addDivider(tabId, tabId == QStringLiteral("000003") ? QStringLiteral("A") : QStringLiteral("B"));
        // One album has a NULL divider and the other names divider 000009, which does not exist.
        const QString none = test::addAlbum(QStringLiteral("None"), QStringLiteral("0"), QVariant());
        const QString unknown =
            test::addAlbum(QStringLiteral("Unknown"), QStringLiteral("0"), QStringLiteral("000009"));
        // With no dividers there is no first divider to list yet, so the listing is checked only
        // when dividers exist.
        if (!existing.isEmpty()) {
            QStringList shown;
            for (const AlbumIcon &icon : albumsOnDivider(first))
                shown << icon.selectionId;
            // Both albums show on the first divider before anything is mended, in name order:
            // None, then Unknown.
            QCOMPARE(shown, (QStringList{none, unknown}));
            QVERIFY(albumsOnDivider(QStringLiteral("000002")).isEmpty());
        }
        data::OpenDataSetFile(); // opened again, as at the next start
        QCOMPARE(dividers().value(0).tabId, first);
        QCOMPARE(dividerOfAlbum(none), first);
        QCOMPARE(dividerOfAlbum(unknown), first);
        // No divider is added when dividers already exist. For example, none existing gives 1 (the
        // one created on open), and two existing gives 2.
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), qMax(1, int(existing.size())));
    }

    void openingADataSetWithoutAlbumsAddsNoDivider()
    {
        // Even when opened again, a data set with no albums must get no divider, unlike the
        // previous test, where albums force one.
        data::OpenDataSetFile();
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), 0);
    }

    void albumPhotosComeInListOrderWithTheirLinks()
    {
        test::addDivider(QStringLiteral("000001"));
        // The photo named second is created first, but it is put in the album last; the list must
        // follow the album order, not creation order.
        const QString album = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("A"));
        const QString second = test::addPhoto(QStringLiteral("b.jpg"), QStringLiteral("/p"));
        const QString first = test::addPhoto();
        test::putInAlbum(album, first);
        test::putInAlbum(album, second);
        const QList<AlbumPhoto> photos = albumPhotos(album);
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.at(0).photoId, first);
        // A photo added without a file name and folder is expected not to be linked, and the one
        // added with b.jpg in /p to be linked.
        QVERIFY(!photos.at(0).linked);
        QCOMPARE(photos.at(1).fileName, QStringLiteral("b.jpg"));
        QVERIFY(photos.at(1).linked);
        // The count must agree with the length of the list.
        QCOMPARE(albumPhotoCount(album), 2);
    }

    // Pages are read in any order, from the nearest page read before, over rows of other albums
    // and gaps left by removed rows; a row whose card is gone reads without an image.
    void aListingReadsTheAlbumByPlaceInAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("order"); // places asked for, in turn; -1 the last
        // -1 stands for the last place, which is resolved in the test body because the count is
        // known only after rows are deleted.
        const int last = -1;
        QTest::newRow("forwards") << QList<int>{0, 199, 200, 400, 799, last};
        QTest::newRow("backwards") << QList<int>{last, 600, 599, 201, 3, 0};
        QTest::newRow("jumping") << QList<int>{401, last, 0, 650, 200, 399, 800};
    }
    void aListingReadsTheAlbumByPlaceInAnyOrder()
    {
        QFETCH(QList<int>, order);
        test::addDivider(QStringLiteral("000001"));
        const QString album = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("A"));
        const QString other = test::addAlbumOnDivider(QStringLiteral("000001"), QStringLiteral("B"));
        {
            // Five pages of photos are inserted in one transaction, committed before the block
            // ends.
            data::Transaction tx(data::currentDataSet().db());
            for (int i = 0; i < 5 * AlbumListing::PageRows; ++i) {
                const QString id = test::addPhoto(QStringLiteral("%1.jpg").arg(i), QStringLiteral("/p"));
                // Every third photo is also put in the other album first, so rows of another album
                // sit between this album's rows in rowid order.
                if (i % 3 == 0)
                    test::putInAlbum(other, id);
                test::putInAlbum(album, id);
            }
            tx.commit();
        }
        // Link rows whose rowid is a multiple of 7 are removed, which leaves gaps in the album's
        // rowid sequence.
        data::currentDataSet().db().execute(QStringLiteral(
                                                "DELETE FROM SelectionPhoto WHERE SelectionID = ?1 AND rowid % 7 = 0"),
                                            {album});
        // Removing two cards leaves link rows with no card; the LEFT JOIN below reads those rows
        // with no file name.
        data::currentDataSet().db().execute(QStringLiteral("DELETE FROM Photo WHERE FileName IN ('5.jpg', '6.jpg')"));
        // The whole list in one statement.
        QStringList ids, files;
        for (auto rows = data::currentDataSet().db().openQuery(
                 QStringLiteral("SELECT s.PhotoID, p.FileName FROM SelectionPhoto s LEFT JOIN Photo p "
                                "ON p.PhotoID = s.PhotoID WHERE s.SelectionID = ?1 ORDER BY s.rowid"),
                 {album});
             !rows->eof(); rows->moveNext()) {
            ids << rows->text(0);
            files << rows->text(1);
        }
        // albumPhotos leaves out the rows whose card is gone, so its size is the number of rows
        // minus those with no file name.
        QCOMPARE(ids.size() - files.count(QString()), albumPhotos(album).size()); // and the rows of the card gone
        // At least one row without a card has to remain, otherwise that case would not be covered.
        QVERIFY(files.count(QString()) > 0);
        AlbumListing listing(album);
        // Unlike albumPhotos, the listing counts the rows whose card is gone.
        QCOMPARE(listing.count(), ids.size());
        for (int place : order) {
            if (place < 0)
                place = int(ids.size()) - 1;
            const AlbumPhoto photo = listing.at(place);
            QCOMPARE(photo.photoId, ids.at(place));
            QCOMPARE(photo.fileName, files.at(place));
            QCOMPARE(photo.linked, !files.at(place).isEmpty());
            // positionOf must give back the place that at() was read from.
            QCOMPARE(listing.positionOf(photo.photoId), place);
        }
        // Reading one place past the end gives a photo with an empty id rather than failing.
        QVERIFY(listing.at(listing.count()).photoId.isEmpty());
        // An id that is not in the album gives -1.
        QCOMPARE(listing.positionOf(QStringLiteral("999998")), -1);
    }
};

QTEST_GUILESS_MAIN(TestDividers)
#include "tst_dividers.moc"

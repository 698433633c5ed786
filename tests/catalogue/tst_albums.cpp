// Album writes in the catalogue core: album cards with their people, the build's write-back,
// card memberships, and AlbumSize always equal to the album's photo rows; every change whole or
// not at all when the disk fails half-way.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/taskcontrol.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"

#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::catalogue;

// Each test opens a new data set, records every album ID announced through Changes::albumsChanged,
// and empties Tab. The helpers read Selection and SelectionPhoto directly with SQL, so each check
// is made against what was stored rather than what the catalogue API reports.
class TestAlbums : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // The connection made in init appends each emitted list here. init clears it first, so the
    // list holds only the current test's announcements.
    QStringList m_changedAlbums; // announced as changed

    static data::Database &db() { return data::currentDataSet().db(); }
    // Returns the first column of every row as text. A Null value becomes "<null>" so that it
    // stays distinct from an empty string.
    static QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList values;
        auto rows = db().openQuery(sql, params);
        for (; !rows->eof(); rows->moveNext())
            values << (rows->value(0).isNull() ? QStringLiteral("<null>") : rows->text(0));
        return values;
    }
    // Adds n new cards and returns their IDs in the order they were created.
    static QStringList cards(int n)
    {
        QStringList ids;
        for (int i = 0; i < n; ++i)
            ids << test::addCard();
        return ids;
    }
    // Ordering by rowid gives the album's rows in insertion order, so any repeated cards show up.
    static QStringList listOf(const QString &albumId)
    {
        return column(QStringLiteral("SELECT PhotoID FROM SelectionPhoto WHERE SelectionID = ?1 ORDER BY rowid"),
                      {albumId});
    }
    // QStringList::value(0) returns an empty QString when the album has no Selection row at all,
    // for example after it is deleted.
    static QString sizeOf(const QString &albumId)
    {
        return column(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {albumId}).value(0);
    }
    // Every album's stored size beside its number of rows.
    static void verifySizesMatchRows()
    {
        // The correlated subquery counts each album's SelectionPhoto rows. That count is compared
        // as text with AlbumSize, so a stored "3" must meet a count of 3.
        auto rows =
            db().openQuery(QStringLiteral("SELECT SelectionID, AlbumSize, (SELECT COUNT(*) FROM SelectionPhoto p "
                                          "WHERE p.SelectionID = s.SelectionID) FROM Selection s"));
        for (; !rows->eof(); rows->moveNext())
            QCOMPARE(rows->text(1), rows->text(2));
    }
    // Dumps every row of the five tables in rowid order, one line per row, with Null shown as
    // "<null>". Comparing two snapshots therefore shows any change in rows, values or row order.
    static QString snapshot()
    {
        QStringList all;
        for (const char *table : {"Selection", "SelectionPhoto", "SelectionPeople", "Photo", "PhotoPeople"}) {
            auto rows = db().openQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            for (; !rows->eof(); rows->moveNext()) {
                QStringList fields;
                for (int i = 0; i < rows->fieldNames().size(); ++i)
                    fields << (rows->value(i).isNull() ? QStringLiteral("<null>") : rows->text(i));
                all << QLatin1String(table) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
            }
        }
        return all.join(QLatin1Char('\n'));
    }

private Q_SLOTS:
    // openNewDataSet must succeed before anything else runs. The Tab rows are deleted so that
    // tab-placement tests see only the tabs they add themselves.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        m_changedAlbums.clear();
        connect(&changes(), &Changes::albumsChanged, this, [this](const QStringList &ids) { m_changedAlbums << ids; });
        db().execute(QStringLiteral("DELETE FROM Tab"));
    }
    void cleanup() { m_env.reset(); }

    // The name is cut to 50 characters, where a character outside the basic plane counts as one
    // even though it takes two UTF-16 units. For example, 60 faces take 120 units and the stored
    // name keeps 50 faces, which is faces.left(100). Quotes and SQL text are stored exactly as
    // typed.
    void aNewAlbumKeepsItsNameCutTo50_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes") << QStringLiteral("Grandma's \"80th\"") << QStringLiteral("Grandma's \"80th\"");
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("Été à Noël, Ærø, Łódź") << QStringLiteral("Été à Noël, Ærø, Łódź");
        QTest::newRow("200 characters") << QString(200, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
        QString faces;
        for (int i = 0; i < 60; ++i)
            faces += QString::fromUcs4(U"\U0001F600");
        QTest::newRow("characters outside the basic plane") << faces << faces.left(100);
        QTest::newRow("SQL in the name") << QStringLiteral("x'); DROP TABLE Selection; --")
                                         << QStringLiteral("x'); DROP TABLE Selection; --");
    }
    // A fresh Album with only its name set is saved, then read back through the ID that saveAlbum
    // returns.
    void aNewAlbumKeepsItsNameCutTo50()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Album a;
        a.name = typed;
        const QString id = saveAlbum(a);
        QCOMPARE(readAlbum(id)->name, stored);
    }

    // The tab is chosen by name without letter case: case-sensitive order would put "Coast" and
    // "Zoo" before "beach", yet beach is chosen. The people list {4, 99, 4} is stored as {4},
    // dropping the unknown person and the repeat. An empty Town is stored as Null, AlbumSize is
    // stored as 0, and exactly one announcement carries the new ID.
    void aNewAlbumGoesOnTheFirstTabByNameWithNullCriteria()
    {
        test::addTab(QStringLiteral("Zoo"));
        const QString beach = test::addTab(QStringLiteral("beach"));
        test::addTab(QStringLiteral("Coast"));
        const int ann = 4;
        test::addPerson(ann, QStringLiteral("Ann"));
        Album a;
        a.criteria.people = {ann, 99, ann}; // a person who does not exist, and a repeat
        a.criteria.texts.insert(QStringLiteral("Town"), QString());
        const QString id = saveAlbum(a);
        const auto stored = readAlbum(id);
        QCOMPARE(stored->tabId, beach);
        QCOMPARE(stored->size, 0);
        QCOMPARE(stored->criteria.people, QList<int>{ann});
        QCOMPARE(column(QStringLiteral("SELECT Town FROM Selection WHERE SelectionID = ?1"), {id}),
                 QStringList{QStringLiteral("<null>")});
        QCOMPARE(column(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {id}),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(m_changedAlbums, QStringList{id});
    }

    // saveAlbum does not recreate an album whose row was deleted in the meantime. It throws
    // EngineError with RecordDeleted, and Selection stays empty.
    void savingAnAlbumDeletedMeanwhileFails()
    {
        Album a;
        a.selectionId = saveAlbum(a);
        deleteAlbum(a.selectionId);
        try {
            saveAlbum(a);
            QFAIL("saving a deleted album succeeded");
        } catch (const data::EngineError &e) {
            QCOMPARE(e.number(), data::jet::RecordDeleted);
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Selection")).toInt(), 0);
    }

    // The numbers index the six cards the test creates. Add appends only the found cards that are
    // not already listed and keeps existing repeats, so {1,1,4} plus {1,2} becomes {1,1,4,2}.
    // Overwrite replaces the list with the matches in order. common counts existing rows whose
    // card was found, so {1,1,4} against {1,2} gives 2.
    void aBuildAddsOrOverwrites_data()
    {
        QTest::addColumn<QList<int>>("old");     // card numbers listed before
        QTest::addColumn<QList<int>>("matches"); // card numbers found
        QTest::addColumn<bool>("add");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<qint64>("common");
        QTest::newRow("first build") << QList<int>{} << QList<int>{0, 1, 2} << false << QList<int>{0, 1, 2}
                                     << qint64(0);
        QTest::newRow("add the new ones")
            << QList<int>{5, 0, 1} << QList<int>{1, 2, 3} << true << QList<int>{5, 0, 1, 2, 3} << qint64(1);
        QTest::newRow("overwrite") << QList<int>{5, 0, 1} << QList<int>{1, 2, 3} << false << QList<int>{1, 2, 3}
                                   << qint64(1);
        QTest::newRow("a card listed twice counts twice")
            << QList<int>{1, 1, 4} << QList<int>{1, 2} << true << QList<int>{1, 1, 4, 2} << qint64(2);
        QTest::newRow("overwrite with fewer")
            << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 1, 2} << false << QList<int>{0, 1, 2} << qint64(3);
    }
    // The album is seeded with AlbumSize "1" whatever its rows are, yet after storeBuild the
    // stored size must equal the new row count. That shows the size is counted from the rows
    // rather than adjusted from the old value. The spy must see exactly one albumsChanged,
    // carrying only this album.
    void aBuildAddsOrOverwrites()
    {
        QFETCH(QList<int>, old);
        QFETCH(QList<int>, matches);
        QFETCH(bool, add);
        QFETCH(QList<int>, after);
        QFETCH(qint64, common);
        const QStringList ids = cards(6);
        // Maps card numbers 0 to 5 to the IDs that cards(6) returned.
        const auto idsOf = [&](const QList<int> &numbers) {
            QStringList list;
            for (int n : numbers)
                list << ids[n];
            return list;
        };
        const QString a =
            test::addAlbum(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("000001"), idsOf(old));
        const BuildCounts counts = compareWithAlbum(a, idsOf(matches));
        QCOMPARE(counts.found, matches.size());
        QCOMPARE(counts.existing, old.size());
        QCOMPARE(counts.common, common);
        QSignalSpy changed(&changes(), &Changes::albumsChanged);
        const qint64 size = storeBuild(a, idsOf(matches), add ? BuildAnswer::Add : BuildAnswer::Overwrite);
        QCOMPARE(listOf(a), idsOf(after));
        QCOMPARE(size, after.size());
        QCOMPARE(sizeOf(a), QString::number(after.size()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_changedAlbums, QStringList{a});
    }

    // Identifiers in the program's six-digit form are compared as numbers, any others as texts:
    // "7" and "0000007" are not "000007".
    void identifiersCompareExactly()
    {
        const QString a = test::addAlbum(QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("000001"),
                                         {QStringLiteral("000007"), QStringLiteral("7"), QStringLiteral("x1"),
                                          QStringLiteral("000007")});
        const QStringList matches{QStringLiteral("7"), QStringLiteral("000007"), QStringLiteral("x1"),
                                  QStringLiteral("000008"), QStringLiteral("0000007")};
        // found counts all five matches, repeats included, and existing counts all four listed
        // rows.
        const BuildCounts counts = compareWithAlbum(a, matches);
        QCOMPARE(counts.found, 5);
        QCOMPARE(counts.existing, 4);
        QCOMPARE(counts.common, 4); // "7" once, "000007" twice, "x1" once
        // CardMatches keeps the IDs exactly as given, with their spelling and order unchanged.
        QCOMPARE(CardMatches(matches).ids(), matches);
        // "7", "000007" and "x1" are already listed, so only "000008" and "0000007" are appended,
        // giving 4 + 2 = 6 rows. "0000007" has seven digits and is therefore compared as text, so
        // it does not equal "000007".
        QCOMPARE(storeBuild(a, matches, BuildAnswer::Add), 6);
        QCOMPARE(listOf(a),
                 (QStringList{QStringLiteral("000007"), QStringLiteral("7"), QStringLiteral("x1"),
                              QStringLiteral("000007"), QStringLiteral("000008"), QStringLiteral("0000007")}));
    }

    // A build's write that is cancelled or dropped half-way leaves the album as it was, and no
    // window hears of a change.
    void aCancelledBuildLeavesTheAlbumAsItWas_data()
    {
        // The first two rows cancel after one step. The third runs every step until step returns
        // true, and the writer is then dropped without anything else being done. In every row the
        // album must end as it began.
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("written"); // dropped once every row is written (and the log synced)
        QTest::newRow("add") << true << 3000 << false;
        QTest::newRow("overwrite") << false << 3000 << false;
        QTest::newRow("overwrite, all written") << false << 12000 << true;
    }
    void aCancelledBuildLeavesTheAlbumAsItWas()
    {
        QFETCH(bool, add);
        QFETCH(int, cards);
        QFETCH(bool, written);
        // All the cards are inserted inside one Transaction, so thousands of inserts are committed
        // together.
        data::Transaction tx(db());
        for (int i = 1; i <= cards; ++i)
            test::addCard(i);
        tx.commit();
        QStringList old, matches;
        // Every third number goes to old and the rest to matches, so the two lists never share a
        // card. With 3000 cards that gives 1000 old and 2000 matches, and the total expected below
        // is 3000.
        for (int i = 1; i <= cards; ++i)
            (i % 3 == 0 ? old : matches) << data::FormatID(i);
        const QString a =
            test::addAlbum(QStringLiteral("A"), QString::number(old.size()), QStringLiteral("000001"), old);
        const QString before = snapshot();
        QSignalSpy changed(&changes(), &Changes::albumsChanged);
        {
            // The writer lives in its own block so that it is destroyed before the snapshot is
            // compared.
            BuildWriter writer(a, CardMatches(matches), add ? BuildAnswer::Add : BuildAnswer::Overwrite);
            app::TaskControl control;
            writer.step(control);
            QVERIFY(control.done() > 0);
            QCOMPARE(control.total(), old.size() + matches.size());
            // After one step the rows read through the same connection have already changed, so
            // the rollback seen later really undoes written data.
            QVERIFY(listOf(a) != old); // written, not yet committed
            if (written) {
                while (!writer.step(control)) {}
            } else {
                control.cancel();
                // Once the control is cancelled, the next step throws TaskCancelled instead of
                // writing.
                QVERIFY_THROWS_EXCEPTION(app::TaskCancelled, writer.step(control));
            }
        }
        QCOMPARE(snapshot(), before);
        QCOMPARE(listOf(a), old);
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_changedAlbums.isEmpty());
    }

    // A signed 16-bit counter would wrap past 32,767 matches.
    void countsGoPast32767()
    {
        data::Transaction tx(db());
        for (int i = 1; i <= 40000; ++i)
            test::addCard(i, {{"Town", QStringLiteral("Delft")}});
        tx.commit();
        // The album starts with a Null AlbumSize. After the overwrite it must read "40000", and
        // comparing again must count all 40000 as both existing and common.
        const QString a = test::addAlbum(QStringLiteral("All"), QVariant(), QStringLiteral("000001"));
        AlbumCriteria delft;
        delft.texts.insert(QStringLiteral("Town"), QStringLiteral("Delft"));
        const QStringList matches = findMatchingCards(delft);
        QCOMPARE(compareWithAlbum(a, matches).found, 40000);
        QCOMPARE(storeBuild(a, matches, BuildAnswer::Overwrite), 40000);
        const BuildCounts again = compareWithAlbum(a, findMatchingCards(delft));
        QCOMPARE(again.existing, 40000);
        QCOMPARE(again.common, 40000);
        QCOMPARE(sizeOf(a), QStringLiteral("40000"));
    }

    // "Twice" is seeded with AlbumSize 7 over three rows. Deleting the card removes both of its
    // rows and leaves 1, not 7 − 2 = 5, so the size is recounted from the rows. Removing the last
    // card then gives 0.
    void sizesEqualRowsAfterEveryChange()
    {
        const QStringList ids = cards(3);
        const QString twice = test::addAlbum(QStringLiteral("Twice"), QStringLiteral("7"), QStringLiteral("000001"),
                                             {ids[0], ids[0], ids[1]});
        const QString other =
            test::addAlbum(QStringLiteral("Other"), QStringLiteral("1"), QStringLiteral("000001"), {ids[2]});
        deleteCard(ids[0]);
        QCOMPARE(sizeOf(twice), QStringLiteral("1"));
        verifySizesMatchRows();
        removeCardFromAlbum(twice, ids[1]);
        QCOMPARE(sizeOf(twice), QStringLiteral("0"));
        // Joining "Other" takes it from 1 row to 2. verifySizesMatchRows then checks every album,
        // including "Twice" after it is rejoined.
        setMembershipsOfCard(ids[1], {twice, other});
        QCOMPARE(sizeOf(other), QStringLiteral("2"));
        verifySizesMatchRows();
    }

    // membershipsOfCard lists every album, including those the card is not in. The nameless album
    // comes first as "(NO NAME)" with member false, followed by Kept.
    void membershipsListEveryAlbumAndRedrawOnlyChangedTabs()
    {
        const QStringList ids = cards(2);
        const QString t1 = test::addTab(QStringLiteral("One")), t2 = test::addTab(QStringLiteral("Two")),
                      t3 = test::addTab(QStringLiteral("Three"));
        const QString kept = test::addAlbum(QStringLiteral("Kept"), QStringLiteral("2"), t1, {ids[0], ids[1]});
        const QString left = test::addAlbum(QStringLiteral("Left"), QStringLiteral("1"), t2, {ids[0]});
        const QString joined = test::addAlbum(QVariant(), QVariant(), t3); // no name, no size
        const QList<Membership> before = membershipsOfCard(ids[0]);
        QCOMPARE(before.size(), 3);
        QCOMPARE(before[0].name, QStringLiteral("(NO NAME)"));
        QCOMPARE(before[0].member, false);
        QCOMPARE(before[1].selectionId, kept);
        QCOMPARE(before[1].member, true);
        QCOMPARE(before[2].member, true);
        // The repeated joined ID adds only one row. Kept already holds the card, so its rows and
        // their order stay as they were. Left loses its only row, and the Null size of joined
        // becomes 1.
        setMembershipsOfCard(ids[0], {kept, joined, joined});
        QCOMPARE(sizeOf(kept), QStringLiteral("2"));
        QCOMPARE(listOf(kept), (QStringList{ids[0], ids[1]})); // the card keeps its place in the album
        QCOMPARE(sizeOf(left), QStringLiteral("0"));
        QCOMPARE(sizeOf(joined), QStringLiteral("1")); // from Null
        QCOMPARE(listOf(joined), QStringList{ids[0]});
        // Only Left and joined changed, so Kept must not be announced. The list is sorted because
        // the order of announcements is not part of the check.
        m_changedAlbums.sort();
        QCOMPARE(m_changedAlbums, (QStringList{left, joined}));
    }

    // A forced failure half-way through leaves every table as it was.
    void aFailureHalfWayChangesNothing_data()
    {
        // test::failOn makes the engine fail on the given event for the given table. Each row
        // picks an event that the command reaches after it has already changed something, such as
        // the save-album row failing on its SelectionPeople insert.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("build, overwrite") << "overwrite"
                                          << "SelectionPhoto"
                                          << "INSERT";
        QTest::newRow("build, add") << "add"
                                    << "Selection"
                                    << "UPDATE";
        QTest::newRow("memberships") << "memberships"
                                     << "SelectionPhoto"
                                     << "INSERT";
        QTest::newRow("delete card") << "delete card"
                                     << "Photo"
                                     << "DELETE";
        QTest::newRow("delete album") << "delete album"
                                      << "SelectionPhoto"
                                      << "DELETE";
        QTest::newRow("save album") << "save album"
                                    << "SelectionPeople"
                                    << "INSERT";
        QTest::newRow("remove from album") << "remove"
                                           << "Selection"
                                           << "UPDATE";
    }
    // Album A holds card 0, album B holds cards 0 and 1, and person 1 exists, so every command has
    // rows to change before it hits the failing event.
    void aFailureHalfWayChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, table);
        QFETCH(QString, event);
        const QStringList ids = cards(3);
        test::addPerson(1, QStringLiteral("Ann"));
        const QString a = test::addAlbum(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("000001"), {ids[0]});
        const QString b =
            test::addAlbum(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("000001"), {ids[0], ids[1]});
        const QString before = snapshot();
        test::failOn(table, event);
        QSignalSpy changed(&changes(), &Changes::albumsChanged);
        // The lambda is called at once, so the whole chain of commands counts as the single
        // expression that must throw EngineError.
        QVERIFY_THROWS_EXCEPTION(data::EngineError, [&] {
            if (command == QLatin1String("overwrite"))
                storeBuild(a, ids, BuildAnswer::Overwrite);
            else if (command == QLatin1String("add"))
                storeBuild(a, ids, BuildAnswer::Add);
            else if (command == QLatin1String("memberships"))
                setMembershipsOfCard(ids[1], {a}); // leaves B, then fails joining A
            else if (command == QLatin1String("delete card"))
                deleteCard(ids[0]);
            else if (command == QLatin1String("delete album"))
                deleteAlbum(b);
            else if (command == QLatin1String("remove"))
                removeCardFromAlbum(b, ids[1]);
            else {
                // Adding person 1 forces a SelectionPeople insert after the rename, which is the
                // event the save-album row fails on.
                Album edited = *readAlbum(a);
                edited.name = QStringLiteral("Renamed");
                edited.criteria.people = {1};
                saveAlbum(edited);
            }
        }());
        // Failing is switched off before the snapshot is read, so the comparison reads the tables
        // normally.
        test::stopFailing(table);
        QCOMPARE(snapshot(), before);
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_changedAlbums.isEmpty());
    }

    // albumsDeleted must fire once with a one-item list holding the album, and every
    // SelectionPhoto row of the album must be gone.
    void deletingAnAlbumIsAnnounced()
    {
        const QString a = test::addAlbum(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("000001"), cards(2));
        QSignalSpy deleted(&changes(), &Changes::albumsDeleted);
        deleteAlbum(a);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toStringList(), QStringList{a});
        QVERIFY(listOf(a).isEmpty());
    }
};

// QTEST_GUILESS_MAIN builds main() without a GUI, and the .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestAlbums)
#include "tst_albums.moc"

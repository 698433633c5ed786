// The catalogue core on a fresh data set: card writes with their people, name commands, album
// deletion, and the change notices each sends after it committed.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/filehelpers.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "catalogue/names.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"

#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::catalogue;

class TestCatalogue : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    // Every helper reaches the database through the data set that is current at call time, so it
    // only works between init and cleanup, while m_env holds an open data set.
    static data::Database &db() { return data::currentDataSet().db(); }
    // Runs a query that yields a single value and reads it as an int. Each check in this file
    // passes a COUNT(*) query, with ?1 bound to the first entry of params.
    static int count(const char *sql, const QVariantList &params = {})
    {
        return db().scalar(QString::fromLatin1(sql), params).toInt();
    }
    // Adds a name of the people kind and returns the id that appendName gives it, so tests can put
    // people on cards by number.
    static int person(const QString &name) { return appendName(peopleKind(), name); }

private Q_SLOTS:
    // QSignalSpy keeps signal arguments as QVariant, so NameChange must be registered before a spy
    // on namesChanged can record it and value<NameChange>() can read it back.
    void initTestCase() { qRegisterMetaType<NameChange>(); }
    // Each test function gets its own environment and a new data set, so ids, counts and notices
    // never carry over between tests. A failed open stops the test here.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }
    // Resetting destroys the environment after every test, before the next init builds a new one.
    void cleanup() { m_env.reset(); }

    void aNewCardIsStoredWithItsPeopleOnceEach()
    {
        const int ann = person(QStringLiteral("Ann")), bart = person(QStringLiteral("Bart"));
        QSignalSpy added(&changes(), &Changes::cardsAdded);
        Card card;
        card.fields = {{QStringLiteral("Town"), QStringLiteral("Delft")}, {QStringLiteral("Note"), QString()}};
        card.people = {bart, ann, bart, 999}; // a repeat and a person who does not exist
        const QString id = saveCard(card);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).toStringList(), QStringList{id});
        const auto stored = readCard(id);
        QVERIFY(stored);
        QCOMPARE(stored->field(QStringLiteral("Town")), QStringLiteral("Delft"));
        // The list {bart, ann, bart, 999} comes back as {bart, ann}. The repeat of bart is
        // dropped, the unknown id is dropped, and the first-seen order is kept.
        QCOMPARE(stored->people, (QList<int>{bart, ann}));
        // The empty QString given for Note is stored as NULL, not as an empty text.
        QCOMPARE(count("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1 AND Note IS NULL", {id}), 1);
    }

    void savingACardDeletedMeanwhileFails()
    {
        Card card;
        // The first save creates the card, and its returned id is kept in photoId so the second
        // save targets that id.
        card.photoId = saveCard(card);
        deleteCard(card.photoId);
        card.fields.insert(QStringLiteral("Town"), QStringLiteral("Leiden"));
        try {
            saveCard(card);
            QFAIL("saving a deleted card succeeded");
        } catch (const data::EngineError &e) {
            // Only the engine's error number is checked. The message is not compared.
            QCOMPARE(e.number(), 3167);
        }
        // The deleted card is not brought back by the failed save, so the table stays empty.
        QCOMPARE(count("SELECT COUNT(*) FROM Photo"), 0);
    }

    void aFullCatalogueSaysSoAndAddsNothing()
    {
        // The PhotoID counter is moved to 999999 so that the next new card hits the full-catalogue
        // case.
        test::setNextId(QStringLiteral("PhotoID"), 999999);
        Card card;
        card.people = {person(QStringLiteral("Ann"))};
        try {
            saveCard(card);
            QFAIL("a card was added to a full catalogue");
        } catch (const data::EngineError &e) {
            QVERIFY2(e.setupProblem().startsWith(
                         QStringLiteral("The catalogue is full: Snapvale numbers its PhotoCards")),
                     qPrintable(e.setupProblem()));
        }
        // The refused save writes neither the Photo row nor Ann's PhotoPeople link.
        QCOMPARE(count("SELECT COUNT(*) FROM Photo"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM PhotoPeople"), 0);
        // The counter still reads "999999", so the failed attempt did not use up a number.
        QCOMPARE(db().scalar(QStringLiteral("SELECT PhotoID FROM PhotoID")).toString(), QStringLiteral("999999"));
    }

    void aDeletedOccasionReadsAsNone()
    {
        const int wedding = appendName(occasionKind(), QStringLiteral("Wedding"));
        Card card;
        card.occasion = wedding;
        card.photoId = saveCard(card);
        deleteName(occasionKind(), wedding);
        // After its occasion name is deleted, the card reads no occasion at all instead of the
        // stale id.
        QCOMPARE(readCard(card.photoId)->occasion, std::nullopt);
    }

    void nameCommandsAnnounceWhatTheyDid()
    {
        const int ann = person(QStringLiteral("Ann")), anna = person(QStringLiteral("Anna")),
                  bart = person(QStringLiteral("Bart"));
        QSignalSpy spy(&changes(), &Changes::namesChanged);
        // Merging anna into ann, renaming by text, and deleting each send exactly one
        // namesChanged. The spy records them in the order they were called.
        mergeNames(peopleKind(), ann, {anna});
        QVERIFY(renameName(peopleKind(), QStringLiteral("Bart"), QStringLiteral("Bert")));
        deleteName(peopleKind(), ann);
        QCOMPARE(spy.count(), 3);
        const auto merged = spy.at(0).at(0).value<NameChange>();
        QCOMPARE(merged.table, NameTable::People);
        QCOMPARE(merged.merged.value(anna), ann);
        // follow maps a merged-away id to the id it now lives on, here anna to ann. For a deleted
        // id, follow gives -1.
        QCOMPARE(merged.follow(anna), ann);
        // The rename is asked for by text, "Bart" to "Bert", but the notice reports it by id.
        QCOMPARE(spy.at(1).at(0).value<NameChange>().renamed, QList<int>{bart});
        const auto deleted = spy.at(2).at(0).value<NameChange>();
        QCOMPARE(deleted.deleted, QList<int>{ann});
        QCOMPARE(deleted.follow(ann), -1);
    }

    void findOrAppendNameReusesTheStoredName()
    {
        const int wedding = appendName(occasionKind(), QStringLiteral("Wedding Anna & Bart"));
        QSignalSpy spy(&changes(), &Changes::namesChanged);
        // Asking for a text that is already stored returns the existing id and sends no notice.
        QCOMPARE(findOrAppendName(occasionKind(), QStringLiteral("Wedding Anna & Bart")), wedding);
        QCOMPARE(spy.count(), 0);
        // "Wedding" is only a prefix of the stored text, so it counts as a new name. It gets a new
        // row and one notice listing it as added.
        const int plain = findOrAppendName(occasionKind(), QStringLiteral("Wedding"));
        QVERIFY(plain != wedding);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<NameChange>().added, QList<int>{plain});
        QCOMPARE(count("SELECT COUNT(*) FROM Occasion"), 2);
    }

    void imageEventsChangeEveryCardOfTheFile()
    {
        // The third argument ends up in the card's OccasionDate field, as the check on a shows.
        const QString a =
            addCardForImage(QStringLiteral("a.jpg"), QStringLiteral("/pics"), QStringLiteral("01/02/1999"));
        const QString b = addCardForImage(QStringLiteral("a.jpg"), QStringLiteral("/pics"));
        addCardForImage(QStringLiteral("b.jpg"), QStringLiteral("/pics"));
        QCOMPARE(countCardsOfImage(QStringLiteral("a.jpg"), QStringLiteral("/pics")), 2);
        QCOMPARE(readCard(a)->field(QStringLiteral("OccasionDate")), QStringLiteral("01/02/1999"));
        QSignalSpy changed(&changes(), &Changes::cardsChanged);
        renameImageOfCards(QStringLiteral("a.jpg"), QStringLiteral("/pics"), QStringLiteral("c.jpg"),
                           QStringLiteral("/new"));
        // One rename changes every card of a.jpg, and one notice lists them, here a then b. The
        // b.jpg card is not listed.
        QCOMPARE(changed.at(0).at(0).toStringList(), (QStringList{a, b}));
        // With two cards under the new path, firstCardOfImage returns a, the one added first.
        QCOMPARE(firstCardOfImage(QStringLiteral("c.jpg"), QStringLiteral("/new")), a);
    }

    // The explorer's questions and notices about an image file reach exactly the cards of that
    // file: names compare as the platform compares file names, store names without regard to case.
    void cardsOfAnImageFollowTheFileNameRule_data()
    {
        // Each row stores a card under folder and file, then asks about it using askedFolder and
        // askedFile.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("askedFolder");
        QTest::addColumn<QString>("askedFile");
        QTest::newRow("same spelling") << "/pics"
                                       << "a.jpg"
                                       << "/pics"
                                       << "a.jpg";
        QTest::newRow("file name case") << "/pics"
                                        << "a.jpg"
                                        << "/pics"
                                        << "a.JPG";
        QTest::newRow("folder case") << "/Pics"
                                     << "a.jpg"
                                     << "/pics"
                                     << "a.jpg";
        QTest::newRow("store name case") << "@:\\Home\\Trip"
                                         << "a.jpg"
                                         << "@:\\Home\\Trip"
                                         << "A.JPG";
        QTest::newRow("store folder case") << "@:\\Home\\Trip"
                                           << "a.jpg"
                                           << "@:\\home\\TRIP"
                                           << "a.jpg";
        // b.jpg differs from a.jpg in more than letter case, so this row expects no match under
        // any case rule.
        QTest::newRow("other file") << "/pics"
                                    << "a.jpg"
                                    << "/pics"
                                    << "b.jpg";
    }
    // The expected result is not fixed per row; app::SameImagePath decides it. For example, where
    // file names are case-sensitive, the "file name case" row gives same false and expects 0 cards
    // and an empty id.
    void cardsOfAnImageFollowTheFileNameRule()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, askedFolder);
        QFETCH(QString, askedFile);
        const bool same = app::SameImagePath(folder, file, askedFolder, askedFile);
        const QString card = addCardForImage(file, folder);
        // The bystander has the same file name in another folder. The count of 1 and its unchanged
        // folder show that a query never reaches it.
        const QString bystander = addCardForImage(QStringLiteral("a.jpg"), QStringLiteral("/elsewhere"));
        QCOMPARE(countCardsOfImage(askedFile, askedFolder), same ? 1 : 0);
        QCOMPARE(firstCardOfImage(askedFile, askedFolder), same ? card : QString());

        QSignalSpy changed(&changes(), &Changes::cardsChanged);
        // announceImageGone sends one cardsChanged only when the asked path matches the stored
        // one.
        announceImageGone(askedFile, askedFolder);
        QCOMPARE(changed.count(), same ? 1 : 0);
        QCOMPARE(readCard(card)->field(QStringLiteral("FileName")), file); // a card of a trashed file keeps it

        // The rename is asked for with the asked spelling, so it moves the card only when that
        // spelling matches.
        renameImageOfCards(askedFile, askedFolder, QStringLiteral("renamed.jpg"), QStringLiteral("/new"));
        QCOMPARE(readCard(card)->field(QStringLiteral("FileName")), same ? QStringLiteral("renamed.jpg") : file);
        QCOMPARE(readCard(bystander)->field(QStringLiteral("FolderName")), QStringLiteral("/elsewhere"));
    }

    // Where the platform tells letter cases apart, a.jpg and a.JPG are two files with cards of their own.
    void renamingOneSpellingLeavesTheOther()
    {
        // On platforms that ignore case here, a.jpg and a.JPG are one file, so this test has
        // nothing to check.
        if (app::PathCase(QStringLiteral("/pics")) != Qt::CaseSensitive)
            QSKIP("file names here compare without regard to case");
        const QString lower = addCardForImage(QStringLiteral("a.jpg"), QStringLiteral("/pics"));
        const QString upper = addCardForImage(QStringLiteral("a.JPG"), QStringLiteral("/pics"));
        // Asking for the upper-case spelling finds only its own card, not the lower-case one added
        // earlier.
        QCOMPARE(firstCardOfImage(QStringLiteral("a.JPG"), QStringLiteral("/pics")), upper);
        renameImageOfCards(QStringLiteral("a.jpg"), QStringLiteral("/pics"), QStringLiteral("b.jpg"),
                           QStringLiteral("/pics"));
        QCOMPARE(readCard(lower)->field(QStringLiteral("FileName")), QStringLiteral("b.jpg"));
        // Renaming a.jpg leaves the a.JPG card under its old name.
        QCOMPARE(readCard(upper)->field(QStringLiteral("FileName")), QStringLiteral("a.JPG"));
    }

    void cardsOfAFolderMoveOneByOne()
    {
        const QString a = addCardForImage(QStringLiteral("a.jpg"), QStringLiteral("/pics"));
        const QString b = addCardForImage(QStringLiteral("b.jpg"), QStringLiteral("/pics"));
        addCardForImage(QStringLiteral("c.jpg"), QStringLiteral("/other"));
        const QList<CardImage> inPics = cardsInFolder(QStringLiteral("/pics"));
        QCOMPARE(inPics.size(), 2);
        // In this data, cardsInFolder lists /pics cards in the order they were added, so b is
        // second.
        QCOMPARE(inPics.at(1).photoId, b);
        QCOMPARE(inPics.at(1).fileName, QStringLiteral("b.jpg"));
        // The upper-case folder finds both cards only where the platform ignores case for /pics.
        QCOMPARE(cardsInFolder(QStringLiteral("/PICS")).size(),
                 app::PathCase(QStringLiteral("/pics")) == Qt::CaseSensitive ? 0 : 2);
        QSignalSpy changed(&changes(), &Changes::cardsChanged);
        // Only the ids passed in are moved, so b stays in /pics and the notice lists just a.
        moveCardsToFolder({a}, QStringLiteral("/moved"));
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{a});
        QCOMPARE(readCard(a)->field(QStringLiteral("FolderName")), QStringLiteral("/moved"));
        QCOMPARE(readCard(b)->field(QStringLiteral("FolderName")), QStringLiteral("/pics"));
    }

    void deletingACardLowersItsAlbumsCounts()
    {
        // An empty card is enough to be placed in an album.
        const QString card = saveCard({});
        const QString album = test::addAlbum(QStringLiteral("One"), QStringLiteral("1"), QVariant(), {card});
        QCOMPARE(albumsOfCard(card), QStringList{album});
        QSignalSpy deleted(&changes(), &Changes::cardsDeleted);
        deleteCard(card);
        QCOMPARE(deleted.count(), 1);
        // After the card is deleted, the album's AlbumSize reads "0" and its SelectionPhoto link
        // is gone.
        QCOMPARE(db().scalar(QStringLiteral("SELECT AlbumSize FROM Selection")).toString(), QStringLiteral("0"));
        QCOMPARE(count("SELECT COUNT(*) FROM SelectionPhoto"), 0);
    }

    void deleteAlbumTakesItsLinks()
    {
        const QString one = test::addAlbum(QStringLiteral("One"), QVariant(), QVariant(), {QStringLiteral("000001")});
        const QString two = test::addAlbum(QStringLiteral("Two"), QVariant(), QVariant(), {QStringLiteral("000002")});
        // Both albums get a link to the same person, so the check on SelectionPeople can show that
        // one link survives.
        for (const QString &album : {one, two})
            test::linkPerson(test::LinkOf::Album, album, QStringLiteral("000005"));
        deleteAlbum(two);
        QCOMPARE(count("SELECT COUNT(*) FROM Selection WHERE SelectionID = ?1", {two}), 0);
        // Album one keeps its single photo link and its single people link. Only two's links were
        // removed along with its row.
        QCOMPARE(count("SELECT COUNT(*) FROM SelectionPhoto"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM SelectionPeople"), 1);
    }
};

// Builds a main without a GUI application that runs each private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

// Build Album's search (every card read once and tested, then counted against the album's list)
// beside one SQL count(*) with the same conditions over the same table, on 100,000 and 1,000,000
// cards with one to three people each: with and without a people criterion, the people floor
// reaching the cards through the PeopleID index as the search does. Goal: at most 3x.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "catalogue/albumsearch.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>

using namespace snv;

namespace {

// Shorthand for the database of the current data set. It is usable only after OpenDataSetFile.
data::Database &db()
{
    return data::currentDataSet().db();
}

void fill(int cards)
{
    // The whole fill is one transaction. The two statements are prepared once, cached, and then
    // executed for every card.
    data::Transaction tx(db());
    data::Statement &photo = db().cached(QStringLiteral(
        "INSERT INTO Photo (PhotoID, OccasionID, OccasionDate, OccasionTime, Town, Country, FileName, FolderName) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    data::Statement &link = db().cached(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"));
    for (int i = 1; i <= cards; ++i) {
        // The modulo matters only at i = 1,000,000, which gets FormatID(0).
        const QString id = data::FormatID(i % 1000000);
        photo.execute(
            {id, i % 50 == 0 ? QVariant() : QVariant(data::FormatID(1 + i % 40)),
             QStringLiteral("%1/%2/19%3").arg(1 + i % 28).arg(1 + i % 12).arg(50 + i % 50),
             QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
             i % 20 == 0 ? QVariant() : QVariant(QStringLiteral("Town %1").arg(i % 300)),
             i % 10 == 0 ? QStringLiteral("england") : QStringLiteral("England"), QStringLiteral("IMG_%1.jpg").arg(i),
             QStringLiteral("/home/family/Pictures/Roll %1").arg(i / 36)});
        // Each card gets 1 + i % 3 people. For i = 5 the loop runs p = 0 to 2, linking people 16,
        // 23 and 30.
        for (int p = 0; p <= i % 3; ++p)
            link.execute({id, data::FormatID(1 + (i * 3 + p * 7) % 500)});
    }
    tx.commit();
}

// Runs step `runs` times and returns the fastest time in ms. `result` holds the value from the
// last run.
double bestOf(int runs, const std::function<qint64()> &step, qint64 &result)
{
    // The starting value is so large that the first run always becomes the best.
    double best = 1e18;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        result = step();
        best = std::min(best, bench::millisecondsOf(t));
    }
    return best;
}

struct Case {
    const char *what;
    catalogue::AlbumCriteria criteria;
    QString where; // the same conditions in SQL: exact text, Null passes
    // Bound by position to ?1, ?2 and so on in the `where` text.
    QVariantList params;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{100000, 1000000};
    if (argc > 1)
        sizes = {QByteArray(argv[1]).toInt()};

    catalogue::AlbumCriteria townAndOccasion;
    townAndOccasion.occasion = 8;
    townAndOccasion.texts.insert(QStringLiteral("Town"), QStringLiteral("Town 7"));
    catalogue::AlbumCriteria country;
    country.texts.insert(QStringLiteral("Country"), QStringLiteral("England"));
    catalogue::AlbumCriteria people = country;
    people.people = {1, 2, 3};
    // A card passes when OccasionID is NULL or its trimmed value converts to an integer of at most
    // 0. Otherwise it must equal ?1 byte for byte.
    const QString occasionTerm = QStringLiteral(
        "(OccasionID IS NULL OR CAST(TRIM(OccasionID) AS INTEGER) <= 0 OR OccasionID = ?1 COLLATE BINARY)");
    const QString townTerm = QStringLiteral("(Town IS NULL OR Town = ?2 COLLATE BINARY)");
    const QString countryTerm = QStringLiteral("(Country IS NULL OR Country = ?1 COLLATE BINARY)");
    catalogue::AlbumCriteria onePerson;
    onePerson.people = {1};
    // The people floor as a person would write it: the cards through the PeopleID index first.
    const QString peopleTerm =
        QStringLiteral(" AND rowid IN (SELECT p.rowid FROM PhotoPeople l JOIN Photo p ON p.PhotoID = l.PhotoID "
                       "WHERE l.PeopleID IN (?2, ?3, ?4))");
    const QString onePersonTerm =
        QStringLiteral("rowid IN (SELECT p.rowid FROM PhotoPeople l JOIN Photo p ON p.PhotoID = l.PhotoID "
                       "WHERE l.PeopleID = ?1)");
    // Parameter numbers restart in each case. In the people case, ?1 is the country and ?2 to ?4
    // are the person IDs.
    const QList<Case> cases{
        {"occasion and town (few cards pass)",
         townAndOccasion,
         occasionTerm + QStringLiteral(" AND ") + townTerm,
         {data::FormatID(8), QStringLiteral("Town 7")}},
        {"country (nine cards in ten pass)", country, countryTerm, {QStringLiteral("England")}},
        {"country and any of three people",
         people,
         countryTerm + peopleTerm,
         {QStringLiteral("England"), data::FormatID(1), data::FormatID(2), data::FormatID(3)}},
        {"one person", onePerson, onePersonTerm, {data::FormatID(1)}},
    };

    for (int cards : sizes) {
        bench::BenchDataSet set;
        // Starts from an empty data set, so the `made` time covers only fill().
        set.create(0);
        data::OpenDataSetFile();
        QElapsedTimer made;
        made.start();
        fill(cards);
        std::printf("%d cards with 1-3 people each (made in %.1f s); best of 3\n", cards,
                    bench::millisecondsOf(made) / 1000);
        // Every case is compared against the list of album 000001, and its `found` count is set
        // beside SQL's count(*).
        const QString album = data::FormatID(1);
        for (const Case &c : cases) {
            qint64 built = 0, counted = 0;
            const double buildMs = bestOf(
                3,
                [&] {
                    const catalogue::CardMatches matches = catalogue::findMatches(c.criteria);
                    return catalogue::compareWithAlbum(album, matches).found;
                },
                built);
            const double sqlMs = bestOf(
                3,
                [&] {
                    return db()
                        .scalar(QStringLiteral("SELECT count(*) FROM Photo WHERE ") + c.where, c.params)
                        .toLongLong();
                },
                counted);
            std::printf(
                "  %-38s Build Album %8.1f ms  SQL count(*) %8.1f ms  ratio %5.2fx  (goal: <= 3x)  %lld cards%s\n",
                c.what, buildMs, sqlMs, buildMs / sqlMs, built, built == counted ? "" : "  COUNTS DIFFER");
            std::fflush(stdout);
        }
        // The data set is released before the next size creates a new one.
        app::ctx().dataSet.reset();
    }
    return 0;
}

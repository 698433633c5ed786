// Build Album's search: one table of the edge cases, each checked against the catalogue's search
// and against a plain reference written here, and many generated cards and criteria on which the
// two must agree.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/taskcontrol.h"
#include "catalogue/albumsearch.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

using namespace snv;
using namespace snv::catalogue;

namespace {

// A card as stored: an invalid QVariant is Null.
struct Photo {
    // Dates are "dd/MM/yyyy", sometimes followed by " hh:mm", and times are "hh:mm". Any other
    // text is stored as given and reads as no date or no time.
    QVariant occasion, date, time;
    // Keyed by the CriteriaTextFields names. A missing key reads as an invalid QVariant, which is
    // Null.
    QHash<QString, QVariant> texts;
    QList<int> people; // linked as six digits
    QStringList links; // PeopleIDs as older programs or hand edits stored them
};

// People 1 to this number exist; links may name others.
constexpr int PeopleCount = 9;

// Null or an empty text counts as empty, but a single blank does not.
bool isEmpty(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// A stored identifier as a number: digits only.
std::optional<qint64> number(const QString &stored)
{
    // The input is trimmed before the digits-only match, so " 12" gives 12 and "0007" gives 7.
    // Text such as "12abc" or "3x" gives nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString text = stored.trimmed();
    return digits.match(text).hasMatch() ? std::optional<qint64>(text.toLongLong()) : std::nullopt;
}

// The rules read plainly, field by field, with Qt's own readers of the canonical forms.
bool reference(const AlbumCriteria &c, const Photo &p)
{
    // Ignore skips the criterion. Test compares the card with a filled value. Empty applies when
    // the selector is on and the criterion is ticked but left blank, and it requires the card to
    // hold nothing in that field.
    enum Use { Ignore, Test, Empty };
    // With the selector on, an unticked criterion is ignored even when filled, a ticked filled one
    // is tested, and a ticked blank one demands emptiness. With the selector off, filled criteria
    // are tested and blank ones ignored.
    const auto use = [&](Criterion criterion, bool filled) {
        if (c.selector && !c.ticked.test(size_t(criterion)))
            return Ignore;
        return filled ? Test : (c.selector ? Empty : Ignore);
    };
    // The parser tries a date alone and then a date with a time, so "31/01/2004 10:00" gives 31
    // January. Any other text gives an invalid QDate.
    const auto day = [](const QVariant &v) {
        const QDate date = QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
        return date.isValid() ? date : QDateTime::fromString(v.toString(), QStringLiteral("dd/MM/yyyy hh:mm")).date();
    };
    const auto time = [](const QVariant &v) { return QTime::fromString(v.toString(), QStringLiteral("hh:mm")); };

    const auto occasion = number(p.occasion.toString());
    // No occasion is held when the value is Null, only blanks, or digits equal to zero, such as
    // "000000". "12abc" counts as held, but number() gives nullopt, which never equals the wanted
    // occasion, so the card fails. For example, "12" passes for occasion 12 and "000013" fails.
    const bool holdsOccasion = !p.occasion.toString().trimmed().isEmpty() && (!occasion || *occasion > 0);
    switch (use(Criterion::Occasion, c.occasion.has_value())) {
    case Test:
        if (holdsOccasion && occasion != *c.occasion)
            return false;
        break;
    case Empty:
        if (holdsOccasion)
            return false;
        break;
    case Ignore:
        break;
    }
    // With the selector on and Date unticked, from and to stay invalid even when filled. The time
    // test below then has no day bounds and acts as a daily window: 09:00 against 10:00 fails on
    // any day.
    const bool datesUsed = !c.selector || c.ticked.test(size_t(Criterion::Date));
    const QDate from = datesUsed ? day(c.dateFrom) : QDate(), to = datesUsed ? day(c.dateTo) : QDate();
    const QDate photoDay = day(p.date);
    switch (use(Criterion::Date, from.isValid() || to.isValid())) {
    case Test:
        // A card without a date passes. A dated card must lie between from and to, both days
        // included.
        if (photoDay.isValid() && ((from.isValid() && photoDay < from) || (to.isValid() && photoDay > to)))
            return false;
        break;
    case Empty:
        if (!isEmpty(p.date))
            return false;
        break;
    case Ignore:
        break;
    }
    const QTime fromTime = time(c.timeFrom), toTime = time(c.timeTo), photoTime = time(p.time);
    switch (use(Criterion::Time, fromTime.isValid() || toTime.isValid())) {
    case Test:
        if (photoTime.isValid()) {
            // The from-time applies only on the from-day, unless there is no from-day or the card
            // has no day, in which case it applies every day. In the range from 01/02 10:00 to
            // 03/02 12:00, a card at 02/02 23:00 meets neither time and passes, while one at 03/02
            // 12:01 is late and fails.
            const bool testFrom = fromTime.isValid() && (!from.isValid() || !photoDay.isValid() || photoDay == from);
            const bool testTo = toTime.isValid() && (!to.isValid() || !photoDay.isValid() || photoDay == to);
            const bool early = testFrom && photoTime < fromTime;
            const bool late = testTo && photoTime > toTime;
            // When both times apply and the from-time is later than the to-time, the window wraps
            // past midnight, and the card fails only if it is both early and late. With 22:00 to
            // 02:00, 15:00 and 02:01 fail, while 23:30 and 01:15 pass.
            if (testFrom && testTo && fromTime > toTime) { // through midnight
                if (early && late)
                    return false;
            } else if (early || late) {
                return false;
            }
        }
        break;
    case Empty:
        if (!isEmpty(p.time))
            return false;
        break;
    case Ignore:
        break;
    }
    for (int i = 0; i < CriteriaTextFields().size(); ++i) {
        const QString field = CriteriaTextFields()[i];
        const QVariant value = p.texts.value(field);
        switch (use(textCriterion(i), !c.text(field).isEmpty())) {
        case Test:
            // The comparison is exact and case-sensitive, with no trimming. A Null field passes,
            // but an empty text is a value and fails, while under Empty both Null and "" count as
            // empty.
            if (!value.isNull() && value.toString() != c.text(field))
                return false;
            break;
        case Empty:
            if (!isEmpty(value))
                return false;
            break;
        case Ignore:
            break;
        }
    }
    // Linked people combine the six-digit links with any link text that reads as a number, so
    // "0007" counts as 7 and "3x" is dropped.
    QList<qint64> linked(p.people.cbegin(), p.people.cend());
    for (const QString &link : p.links)
        if (const auto person = number(link))
            linked << *person;
    bool anyListed = false;
    for (int person : c.people)
        anyListed = anyListed || linked.contains(person);
    // Only IDs from 1 to PeopleCount count as someone, so a card linked only to 42 counts as
    // showing nobody.
    const bool anyoneExisting =
        std::any_of(linked.cbegin(), linked.cend(), [](qint64 id) { return id >= 1 && id <= PeopleCount; });
    // People is checked last, so its case decides the result. Unlike the other criteria, a card
    // with nobody linked fails a filled people criterion.
    switch (use(Criterion::People, !c.people.isEmpty())) {
    case Test:
        return anyListed;
    case Empty:
        return !anyoneExisting;
    case Ignore:
        return true;
    }
    return true;
}

// Returns a copy of c with the selector on and the given boxes ticked, keeping any boxes already
// ticked. An empty list turns the selector on with nothing ticked, so every criterion is ignored.
AlbumCriteria ticked(AlbumCriteria c, std::initializer_list<Criterion> boxes)
{
    c.selector = true;
    for (Criterion b : boxes)
        c.ticked.set(size_t(b));
    return c;
}

// This and the builders below give a card with one kind of field set and every other field Null.
Photo dated(const QVariant &date, const QVariant &time = {})
{
    Photo p;
    p.date = date;
    p.time = time;
    return p;
}

Photo inTown(const QVariant &town)
{
    Photo p;
    p.texts.insert(QStringLiteral("Town"), town);
    return p;
}

Photo showing(const QList<int> &people)
{
    Photo p;
    p.people = people;
    return p;
}

Photo linkedAs(const QStringList &links)
{
    Photo p;
    p.links = links;
    return p;
}

Photo ofOccasion(const QVariant &occasion)
{
    Photo p;
    p.occasion = occasion;
    return p;
}

const QString Town = QStringLiteral("Town");

} // namespace

// The declarations let QTest data columns hold AlbumCriteria and Photo values.
Q_DECLARE_METATYPE(AlbumCriteria)
Q_DECLARE_METATYPE(Photo)

class TestAlbumSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;

    static data::Database &db() { return data::currentDataSet().db(); }

    // Stores the occasion, date and time, every criteria text field (Null where the Photo has
    // none), and the people as six-digit IDs followed by the raw link texts. It returns the new
    // card's ID.
    static QString store(const Photo &p)
    {
        QVariantMap fields{{QStringLiteral("OccasionID"), p.occasion},
                           {QStringLiteral("OccasionDate"), p.date},
                           {QStringLiteral("OccasionTime"), p.time}};
        for (const QString &field : CriteriaTextFields())
            fields.insert(field, p.texts.value(field));
        QStringList people;
        for (int person : p.people)
            people << data::FormatID(person);
        return test::addCard(fields, people + p.links);
    }

private Q_SLOTS:
    // The people must receive IDs 1 to PeopleCount in order, because the reference treats exactly
    // those numbers as existing.
    void initTestCase()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        for (int person = 1; person <= PeopleCount; ++person)
            QCOMPARE(test::addPerson(QStringLiteral("Person %1").arg(person)), data::FormatID(person));
    }
    // Each test starts with no cards or people links, while the people added once in initTestCase
    // remain.
    void init()
    {
        db().execute(QStringLiteral("DELETE FROM Photo"));
        db().execute(QStringLiteral("DELETE FROM PhotoPeople"));
    }
    void cleanupTestCase() { m_env.reset(); }

    // Each row gives criteria, one card and whether that card must pass. The expected result is
    // checked against the reference and against the catalogue's search.
    void aCardPassesAsTheRulesSay_data()
    {
        QTest::addColumn<AlbumCriteria>("criteria");
        QTest::addColumn<Photo>("photo");
        QTest::addColumn<bool>("passes");

        const AlbumCriteria none;
        QTest::newRow("nothing filled in: any card") << none << inTown(QStringLiteral("Paris")) << true;
        QTest::newRow("nothing filled in: an empty card") << none << Photo() << true;

        AlbumCriteria from = none;
        from.dateFrom = QStringLiteral("01/02/2004");
        QTest::newRow("from day: on it") << from << dated(QStringLiteral("01/02/2004")) << true;
        QTest::newRow("from day: the day before") << from << dated(QStringLiteral("31/01/2004")) << false;
        // A card without a date passes a date bound, while the next block shows that a card with a
        // time but no date is still held to a time bound.
        QTest::newRow("from day: no date") << from << dated({}) << true;
        AlbumCriteria to = none;
        to.dateTo = QStringLiteral("01/02/2004");
        QTest::newRow("to day: the day after") << to << dated(QStringLiteral("02/02/2004")) << false;
        QTest::newRow("to day: on it") << to << dated(QStringLiteral("01/02/2004")) << true;

        AlbumCriteria fromTime = none;
        fromTime.timeFrom = QStringLiteral("10:00");
        QTest::newRow("from time, no days: a minute early")
            << fromTime << dated(QStringLiteral("05/05/1990"), QStringLiteral("09:59")) << false;
        QTest::newRow("from time, no days: on the minute")
            << fromTime << dated(QStringLiteral("05/05/1990"), QStringLiteral("10:00")) << true;
        QTest::newRow("from time, no days: no time") << fromTime << dated(QStringLiteral("05/05/1990")) << true;
        QTest::newRow("from time, no days: time without a date")
            << fromTime << dated({}, QStringLiteral("09:00")) << false;

        AlbumCriteria dayAndTime = from;
        dayAndTime.timeFrom = QStringLiteral("10:00");
        QTest::newRow("from day and time: early on the day")
            << dayAndTime << dated(QStringLiteral("01/02/2004"), QStringLiteral("09:00")) << false;
        QTest::newRow("from day and time: early the next day")
            << dayAndTime << dated(QStringLiteral("02/02/2004"), QStringLiteral("09:00")) << true;
        QTest::newRow("from day and time: a card without a date is held to the time")
            << dayAndTime << dated({}, QStringLiteral("09:00")) << false;

        AlbumCriteria range = dayAndTime;
        range.dateTo = QStringLiteral("03/02/2004");
        range.timeTo = QStringLiteral("12:00");
        QTest::newRow("range: a day between at night")
            << range << dated(QStringLiteral("02/02/2004"), QStringLiteral("23:00")) << true;
        QTest::newRow("range: the last minute")
            << range << dated(QStringLiteral("03/02/2004"), QStringLiteral("12:00")) << true;
        QTest::newRow("range: a minute after")
            << range << dated(QStringLiteral("03/02/2004"), QStringLiteral("12:01")) << false;
        QTest::newRow("range: the first minute")
            << range << dated(QStringLiteral("01/02/2004"), QStringLiteral("10:00")) << true;
        QTest::newRow("range: the day after")
            << range << dated(QStringLiteral("04/02/2004"), QStringLiteral("08:00")) << false;

        AlbumCriteria window = none;
        window.timeFrom = QStringLiteral("10:00");
        window.timeTo = QStringLiteral("12:00");
        QTest::newRow("daily window: inside")
            << window << dated(QStringLiteral("07/07/1977"), QStringLiteral("11:00")) << true;
        QTest::newRow("daily window: after")
            << window << dated(QStringLiteral("07/07/1977"), QStringLiteral("12:01")) << false;
        AlbumCriteria night = none;
        night.timeFrom = QStringLiteral("22:00");
        night.timeTo = QStringLiteral("02:00");
        QTest::newRow("through midnight: late evening")
            << night << dated(QStringLiteral("07/07/1977"), QStringLiteral("23:30")) << true;
        QTest::newRow("through midnight: small hours") << night << dated({}, QStringLiteral("01:15")) << true;
        QTest::newRow("through midnight: the first minute")
            << night << dated(QStringLiteral("07/07/1977"), QStringLiteral("22:00")) << true;
        QTest::newRow("through midnight: the last minute")
            << night << dated(QStringLiteral("07/07/1977"), QStringLiteral("02:00")) << true;
        QTest::newRow("through midnight: afternoon")
            << night << dated(QStringLiteral("07/07/1977"), QStringLiteral("15:00")) << false;
        QTest::newRow("through midnight: a minute after")
            << night << dated(QStringLiteral("07/07/1977"), QStringLiteral("02:01")) << false;
        QTest::newRow("date with a time after it: the day before")
            << from << dated(QStringLiteral("31/01/2004 10:00")) << false;
        QTest::newRow("date with a time after it: on the day")
            << to << dated(QStringLiteral("01/02/2004 23:59")) << true;

        AlbumCriteria paris = none;
        paris.texts.insert(Town, QStringLiteral("Paris"));
        QTest::newRow("town: the same") << paris << inTown(QStringLiteral("Paris")) << true;
        // Text fields compare case-sensitively and without trimming, so "paris" and "Paris " both
        // miss.
        QTest::newRow("town: other case") << paris << inTown(QStringLiteral("paris")) << false;
        QTest::newRow("town: a blank after") << paris << inTown(QStringLiteral("Paris ")) << false;
        QTest::newRow("town: Null") << paris << inTown({}) << true;
        QTest::newRow("town: empty text is not Null") << paris << inTown(QStringLiteral("")) << false;
        AlbumCriteria zurich = none;
        zurich.texts.insert(Town, QStringLiteral("Zürich \"Süd\""));
        QTest::newRow("town: letters beyond ASCII, quotes")
            << zurich << inTown(QStringLiteral("Zürich \"Süd\"")) << true;
        QTest::newRow("town: other case beyond ASCII") << zurich << inTown(QStringLiteral("zürich \"süd\"")) << false;

        AlbumCriteria two = none;
        two.people = {3, 7};
        QTest::newRow("people: the first") << two << showing({3}) << true;
        QTest::newRow("people: the second among others") << two << showing({1, 7}) << true;
        QTest::newRow("people: nobody") << two << showing({}) << false;
        QTest::newRow("people: someone else") << two << showing({4}) << false;
        QTest::newRow("people: stored without zeros") << two << linkedAs({QStringLiteral("3")}) << true;
        QTest::newRow("people: stored with fewer zeros") << two << linkedAs({QStringLiteral("0007")}) << true;
        QTest::newRow("people: a number and letters") << two << linkedAs({QStringLiteral("3x")}) << false;

        AlbumCriteria wedding = none;
        wedding.occasion = 12;
        QTest::newRow("occasion: the same") << wedding << ofOccasion(QStringLiteral("000012")) << true;
        QTest::newRow("occasion: another") << wedding << ofOccasion(QStringLiteral("000013")) << false;
        QTest::newRow("occasion: none") << wedding << ofOccasion({}) << true;
        // Only blanks mean the occasion was deleted, so the card counts as having none and passes.
        QTest::newRow("occasion: deleted (one blank)") << wedding << ofOccasion(QStringLiteral(" ")) << true;
        QTest::newRow("occasion: stored without zeros") << wedding << ofOccasion(QStringLiteral("12")) << true;
        QTest::newRow("occasion: a number and letters") << wedding << ofOccasion(QStringLiteral("12abc")) << false;
        QTest::newRow("occasion: zero is none") << wedding << ofOccasion(QStringLiteral("000000")) << true;

        QTest::newRow("selector: ticked empty town, Null") << ticked(none, {Criterion::Town}) << inTown({}) << true;
        QTest::newRow("selector: ticked empty town, a town")
            << ticked(none, {Criterion::Town}) << inTown(QStringLiteral("Rome")) << false;
        QTest::newRow("selector: ticked empty date, none") << ticked(none, {Criterion::Date}) << dated({}) << true;
        QTest::newRow("selector: ticked empty date, dated")
            << ticked(none, {Criterion::Date}) << dated(QStringLiteral("01/01/2000")) << false;
        QTest::newRow("selector: ticked empty time, timed")
            << ticked(none, {Criterion::Time}) << dated({}, QStringLiteral("08:00")) << false;
        QTest::newRow("selector: ticked empty people, nobody")
            << ticked(none, {Criterion::People}) << showing({}) << true;
        QTest::newRow("selector: ticked empty people, someone")
            << ticked(none, {Criterion::People}) << showing({5}) << false;
        QTest::newRow("selector: ticked empty people, someone stored without zeros")
            << ticked(none, {Criterion::People}) << linkedAs({QStringLiteral("5")}) << false;
        // Person 42 is outside 1 to PeopleCount, so the card counts as showing nobody.
        QTest::newRow("selector: ticked empty people, a person who no longer exists")
            << ticked(none, {Criterion::People}) << linkedAs({QStringLiteral("000042")}) << true;
        QTest::newRow("selector: ticked empty occasion, letters")
            << ticked(none, {Criterion::Occasion}) << ofOccasion(QStringLiteral("1abc")) << false;
        QTest::newRow("selector: ticked empty occasion, deleted one")
            << ticked(none, {Criterion::Occasion}) << ofOccasion(QStringLiteral(" ")) << true;
        QTest::newRow("selector: ticked empty occasion, an occasion")
            << ticked(none, {Criterion::Occasion}) << ofOccasion(QStringLiteral("000002")) << false;
        QTest::newRow("selector: unticked filled town is ignored")
            << ticked(paris, {}) << inTown(QStringLiteral("London")) << true;
        // The ticked, filled Town is tested as it would be without the selector, so a Null town
        // passes.
        QTest::newRow("selector: ticked filled town as without it")
            << ticked(paris, {Criterion::Town}) << inTown({}) << true;
        QTest::newRow("selector: unticked date leaves a daily window")
            << ticked(dayAndTime, {Criterion::Time}) << dated(QStringLiteral("05/05/2005"), QStringLiteral("09:00"))
            << false;
        QTest::newRow("selector off: empty town asks nothing") << none << inTown(QStringLiteral("Rome")) << true;
    }

    // The reference is checked first, so a wrong row fails without depending on the catalogue. The
    // card is then stored beside a blank one, and the search must include its ID exactly when the
    // row says it passes.
    void aCardPassesAsTheRulesSay()
    {
        QFETCH(AlbumCriteria, criteria);
        QFETCH(Photo, photo);
        QFETCH(bool, passes);
        QCOMPARE(reference(criteria, photo), passes);
        const QString id = store(photo);
        store(Photo()); // a card beside it, so that a search is not simply "every card"
        QCOMPARE(findMatchingCards(criteria).contains(id), passes);
    }

    // Generated cards and criteria over a few values each: the search and the reference agree,
    // whether people are common (every card is read) or rare (their cards are looked up through
    // the index first).
    void theSearchAgreesWithTheReference_data()
    {
        QTest::addColumn<int>("peopleOneIn");
        QTest::newRow("people on one card in three") << 3;
        QTest::newRow("people on one card in forty") << 40;
    }
    // The fixed seed produces the same cards and criteria on every run, so a failing round can be
    // repeated. Expected IDs are collected in the order the cards were stored, so
    // findMatchingCards must return matches in that order too.
    void theSearchAgreesWithTheReference()
    {
        QFETCH(int, peopleOneIn);
        QRandomGenerator random(20040201);
        const auto pick = [&](const QVariantList &values) { return values.at(random.bounded(int(values.size()))); };
        const QVariantList dates{QVariant(), QStringLiteral("31/01/2004"), QStringLiteral("01/02/2004"),
                                 QStringLiteral("02/02/2004"), QStringLiteral("03/02/2004")};
        // Stored dates also include one with a time after it, which criteria never use, so the
        // search must read a day out of "dd/MM/yyyy hh:mm".
        const QVariantList storedDates = dates + QVariantList{QStringLiteral("02/02/2004 10:00")};
        const QVariantList times{QVariant(), QStringLiteral("09:59"), QStringLiteral("10:00"), QStringLiteral("12:00"),
                                 QStringLiteral("12:01")};
        const QVariantList texts{QVariant(), QStringLiteral(""), QStringLiteral("Paris"), QStringLiteral("paris"),
                                 QStringLiteral("Zürich")};
        const QVariantList occasions{
            QVariant(),          QStringLiteral(" "),   QStringLiteral("000001"), QStringLiteral("000002"),
            QStringLiteral("2"), QStringLiteral("1abc")};
        const QVariantList links{QStringLiteral("1"), QStringLiteral("0003"), QStringLiteral("2x"),
                                 QStringLiteral("000042")};
        QList<std::pair<QString, Photo>> photos;
        for (int i = 0; i < 400; ++i) {
            Photo p;
            p.occasion = pick(occasions);
            p.date = pick(storedDates);
            p.time = pick(times);
            for (const QString &f : CriteriaTextFields())
                p.texts.insert(f, pick(texts));
            // Each of people 1 to 3 is linked with chance 1 in peopleOneIn.
            for (int person = 1; person <= 3; ++person)
                if (random.bounded(peopleOneIn) == 0)
                    p.people << person;
            if (random.bounded(4) == 0)
                p.links << pick(links).toString();
            photos.append({store(p), p});
        }
        for (int round = 0; round < 300; ++round) {
            AlbumCriteria c;
            // About one criteria in three asks for occasion 1 or 2.
            if (random.bounded(3) == 0)
                c.occasion = 1 + random.bounded(2);
            c.dateFrom = pick(dates).toString();
            c.dateTo = pick(dates).toString();
            c.timeFrom = pick(times).toString();
            c.timeTo = pick(times).toString();
            for (const QString &f : CriteriaTextFields())
                if (random.bounded(4) == 0)
                    c.texts.insert(f, pick(texts).toString());
            for (int person = 1; person <= 3; ++person)
                if (random.bounded(4) == 0)
                    c.people << person;
            c.selector = random.bounded(2) == 0;
            // Boxes are ticked at random even when the selector is off, which the reference then
            // ignores.
            for (int b = 0; b < CriterionCount; ++b)
                c.ticked.set(size_t(b), random.bounded(3) == 0);
            QStringList expected;
            for (const auto &[id, p] : photos)
                if (reference(c, p))
                    expected << id;
            QCOMPARE(findMatchingCards(c), expected);
        }
    }

    void theSearchReportsProgressAndStopsOnCancel_data()
    {
        QTest::addColumn<QList<int>>("people");
        QTest::newRow("every card read") << QList<int>{};
        QTest::newRow("cards of a person looked up") << QList<int>{1};
    }
    // Twenty blank cards are stored, except that card 7 shows person 1. With no people criterion
    // every card matches, and with person 1 only card 7 does. The control must report a positive
    // total and be finished when the search returns, and a control cancelled before the search
    // starts makes findMatches throw TaskCancelled.
    void theSearchReportsProgressAndStopsOnCancel()
    {
        QFETCH(QList<int>, people);
        Photo shown;
        shown.people = {1};
        QStringList ids;
        for (int i = 0; i < 20; ++i)
            ids << store(i == 7 ? shown : Photo());
        AlbumCriteria c;
        c.people = people;
        app::TaskControl control;
        const CardMatches found = findMatches(c, &control);
        QCOMPARE(found.ids(), people.isEmpty() ? ids : QStringList{ids[7]});
        QVERIFY(control.total() > 0);
        QCOMPARE(control.done(), control.total());
        app::TaskControl cancelled;
        cancelled.cancel();
        QVERIFY_THROWS_EXCEPTION(app::TaskCancelled, findMatches(c, &cancelled));
    }
};

// QTEST_GUILESS_MAIN builds main() without a GUI, and the .moc include serves the Q_OBJECT class
// declared here.
QTEST_GUILESS_MAIN(TestAlbumSearch)
#include "tst_albumsearch.moc"

#include "albumsearch.h"

#include "app/datetimetext.h"
#include "app/taskcontrol.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace snv::catalogue {

namespace {

data::Database &db()
{
    return data::currentDataSet().db();
}

// How one criterion takes part in a search.
enum class Use { Ignore, Test, RequireEmpty };

Use useOf(const AlbumCriteria &c, Criterion criterion, bool filled)
{
    if (!c.applies(criterion))
        return Use::Ignore;
    if (filled)
        return Use::Test;
    return c.selector ? Use::RequireEmpty : Use::Ignore;
}

constexpr int PhotoIdColumn = 0; // the scan reads PhotoID first, then only what the criteria use

// A field of the current row as stored: bytes, or Null.
struct Field {
    const char *data = nullptr;
    int size = 0;
    bool null = true;

    bool empty() const { return null || size == 0; }
    QByteArray bytes() const { return QByteArray::fromRawData(data, size); }
    bool operator==(const QByteArray &text) const
    {
        return !null && size == text.size() && std::memcmp(data, text.constData(), size_t(size)) == 0;
    }
};

Field fieldOf(sqlite3_stmt *row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    return {text, sqlite3_column_bytes(row, column), false};
}

// An identifier as stored, read as a number: digits only, so "000001" and "1" are both 1 and
// "1abc" is no identifier.
std::optional<qint64> idNumber(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A stored occasion reference holds an occasion unless it is blank (" " is a deleted one) or
// the number 0; a reference that is no number still holds something, which no occasion matches.
bool holdsOccasion(const Field &f)
{
    if (f.empty() || f.bytes().trimmed().isEmpty())
        return false;
    const auto number = idNumber(f.bytes());
    return !number || *number > 0;
}

// The six stored forms of identifier `id`, from six digits down to none of the leading zeros
// (a number of more digits repeats its one form).
QVariantList storedForms(int id)
{
    QVariantList forms;
    const QString digits = QString::number(id);
    for (qsizetype width = 6; width > 0; --width)
        forms << digits.rightJustified(width, QLatin1Char('0'));
    return forms;
}

std::optional<qint64> dayOf(const QString &text)
{
    const auto date = app::ReadCardDate(text);
    return date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
}

std::optional<qint64> storedDayOf(const QString &text)
{
    const auto date = app::ReadStoredDate(text);
    return date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
}

std::optional<int> minuteOf(const QString &text)
{
    const auto time = app::ReadCardTime(text);
    return time ? std::optional<int>(time->hour() * 60 + time->minute()) : std::nullopt;
}

// Stored dates and times repeat a great deal: each distinct text is read once.
template <typename T> class ReadOnce {
public:
    explicit ReadOnce(std::optional<T> (*read)(const QString &)) : m_read(read) {}
    std::optional<T> operator()(const Field &f)
    {
        if (f.empty())
            return std::nullopt;
        const QByteArray key = f.bytes();
        auto it = m_known.constFind(key);
        if (it == m_known.cend())
            it = m_known.insert(QByteArray(key.constData(), key.size()), m_read(QString::fromUtf8(key)));
        return *it;
    }

private:
    std::optional<T> (*m_read)(const QString &);
    QHash<QByteArray, std::optional<T>> m_known;
};

// The PhotoIDs of the rows `sql` gives (PhotoID first) that `keep` accepts.
QSet<QByteArray> photoIds(const QString &sql, const QVariantList &params,
                          const std::function<bool(sqlite3_stmt *)> &keep = {})
{
    data::Statement query(db().handle(), sql);
    query.bindAll(params);
    QSet<QByteArray> values;
    while (query.step()) {
        if (keep && !keep(query.handle()))
            continue;
        const Field id = fieldOf(query.handle(), 0);
        values.insert(QByteArray(id.data, id.size)); // a copy: the row's bytes go with the next step
    }
    return values;
}

// The cards linked to a person who exists (a link may outlive its person).
QSet<QByteArray> cardsWithPeople()
{
    QSet<qint64> people;
    data::Statement all(db().handle(), QStringLiteral("SELECT PeopleID FROM People"));
    while (all.step())
        if (const auto id = idNumber(fieldOf(all.handle(), 0).bytes()))
            people.insert(*id);
    return photoIds(QStringLiteral("SELECT PhotoID, PeopleID FROM PhotoPeople"), {}, [&people](sqlite3_stmt *row) {
        const auto id = idNumber(fieldOf(row, 1).bytes());
        return id && people.contains(*id);
    });
}

class PhotoTest {
public:
    explicit PhotoTest(const AlbumCriteria &c)
    {
        m_occasion = useOf(c, Criterion::Occasion, c.occasion.has_value());
        if (c.occasion)
            m_occasionId = *c.occasion;
        if (c.applies(Criterion::Date)) {
            m_dayFrom = dayOf(c.dateFrom);
            m_dayTo = dayOf(c.dateTo);
        }
        m_date = useOf(c, Criterion::Date, m_dayFrom || m_dayTo);
        m_minuteFrom = minuteOf(c.timeFrom);
        m_minuteTo = minuteOf(c.timeTo);
        m_time = useOf(c, Criterion::Time, m_minuteFrom || m_minuteTo);
        const QStringList &fields = CriteriaTextFields();
        for (int i = 0; i < fields.size(); ++i) {
            const QString text = c.text(fields[i]);
            m_texts.append({useOf(c, textCriterion(i), !text.isEmpty()), text.toUtf8()});
        }
        m_people = useOf(c, Criterion::People, !c.people.isEmpty());
        m_occasionColumn = column(m_occasion != Use::Ignore, QStringLiteral("OccasionID"));
        m_dateColumn = column(m_dayFrom || m_dayTo || m_date == Use::RequireEmpty, QStringLiteral("OccasionDate"));
        m_timeColumn = column(m_time != Use::Ignore, QStringLiteral("OccasionTime"));
        for (int i = 0; i < fields.size(); ++i)
            m_textColumns.append(column(m_texts[i].first != Use::Ignore, fields[i]));
        if (m_people == Use::Test) {
            readLinked(c.people);
        } else if (m_people == Use::RequireEmpty) {
            m_linked = cardsWithPeople();
        }
    }

    // The statement reading PhotoID and the fields the criteria read, with `rest` after FROM Photo.
    QString sql(const QString &rest) const
    {
        return QStringLiteral("SELECT ") + m_columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Photo ") + rest;
    }

    // The rowids of the only cards that can pass, ascending, when an indexed criterion narrows
    // them down: the cards linked to one of the people (the index may match more loosely than
    // the exact test, never less).
    const std::optional<std::vector<qint64>> &candidates() const { return m_candidates; }

    bool passes(sqlite3_stmt *row)
    {
        if (m_occasion != Use::Ignore) {
            const Field f = fieldOf(row, m_occasionColumn);
            if (holdsOccasion(f) && (m_occasion == Use::RequireEmpty || idNumber(f.bytes()) != m_occasionId))
                return false;
        }
        std::optional<qint64> day;
        if (m_dayFrom || m_dayTo)
            day = m_readDay(fieldOf(row, m_dateColumn));
        if (m_date == Use::Test && day && ((m_dayFrom && *day < *m_dayFrom) || (m_dayTo && *day > *m_dayTo)))
            return false;
        if (m_date == Use::RequireEmpty && !fieldOf(row, m_dateColumn).empty())
            return false;
        if (m_time == Use::Test && !timePasses(m_readMinute(fieldOf(row, m_timeColumn)), day))
            return false;
        if (m_time == Use::RequireEmpty && !fieldOf(row, m_timeColumn).empty())
            return false;
        for (int i = 0; i < m_texts.size(); ++i) {
            const auto &[use, text] = m_texts[i];
            if (use == Use::Ignore)
                continue;
            const Field f = fieldOf(row, m_textColumns[i]);
            if (use == Use::Test ? !f.null && !(f == text) : !f.empty())
                return false;
        }
        if (m_people != Use::Ignore) {
            const bool linked = m_linked.contains(fieldOf(row, PhotoIdColumn).bytes());
            if (linked != (m_people == Use::Test))
                return false;
        }
        return true;
    }

private:
    // The people's cards through the PeopleID index (every stored form of each person's number):
    // their ids as linked, and where the cards are.
    void readLinked(const QList<int> &people)
    {
        data::Statement linked(db().handle(),
                               QStringLiteral(
                                   "SELECT pp.PhotoID, p.rowid FROM PhotoPeople pp LEFT JOIN Photo p "
                                   "ON p.PhotoID = pp.PhotoID WHERE pp.PeopleID IN (?1, ?2, ?3, ?4, ?5, ?6)"));
        std::vector<qint64> rowids;
        for (int person : people) {
            linked.reset();
            linked.bindAll(storedForms(person));
            while (linked.step()) {
                const Field id = fieldOf(linked.handle(), 0);
                m_linked.insert(QByteArray(id.data, id.size)); // a copy: the row's bytes go with the next step
                if (!linked.columnIsNull(1))
                    rowids.push_back(linked.columnInt64(1));
            }
        }
        std::sort(rowids.begin(), rowids.end());
        rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
        m_candidates = std::move(rowids);
    }

    // A time is tested on every day, except that with a from (to) day it is tested only on that
    // day: the day and time together bound the range, and days between pass at any time. When
    // both times apply and the From is later than the To (22:00 to 02:00), the window runs
    // through midnight.
    bool timePasses(std::optional<int> minute, std::optional<qint64> day) const
    {
        if (!minute)
            return true;
        const auto onBoundDay = [&](const std::optional<qint64> &bound) { return !bound || !day || *day == *bound; };
        const bool fromApplies = m_minuteFrom && onBoundDay(m_dayFrom);
        const bool toApplies = m_minuteTo && onBoundDay(m_dayTo);
        const bool afterFrom = !fromApplies || *minute >= *m_minuteFrom;
        const bool beforeTo = !toApplies || *minute <= *m_minuteTo;
        if (fromApplies && toApplies && *m_minuteFrom > *m_minuteTo)
            return afterFrom || beforeTo;
        return afterFrom && beforeTo;
    }

    int column(bool used, const QString &field)
    {
        if (!used)
            return -1;
        m_columns << field;
        return int(m_columns.size()) - 1;
    }

    QStringList m_columns{QStringLiteral("PhotoID")};
    int m_occasionColumn = -1, m_dateColumn = -1, m_timeColumn = -1;
    QList<int> m_textColumns;
    Use m_occasion, m_date, m_time, m_people;
    std::optional<qint64> m_occasionId;
    std::optional<qint64> m_dayFrom, m_dayTo;
    std::optional<int> m_minuteFrom, m_minuteTo;
    QList<std::pair<Use, QByteArray>> m_texts;
    QSet<QByteArray> m_linked;
    std::optional<std::vector<qint64>> m_candidates;
    ReadOnce<qint64> m_readDay{storedDayOf};
    ReadOnce<int> m_readMinute{minuteOf};
};

} // namespace

const QStringList &CriteriaTextFields()
{
    static const QStringList fields{QStringLiteral("AlbumRef"),      QStringLiteral("AlbumPageRef"),
                                    QStringLiteral("AlbumPhotoRef"), QStringLiteral("FilmRef"),
                                    QStringLiteral("FilmPhotoRef"),  QStringLiteral("Address"),
                                    QStringLiteral("Town"),          QStringLiteral("Country")};
    return fields;
}

Criterion textCriterion(int textIndex)
{
    return Criterion(int(Criterion::AlbumRef) + textIndex);
}

qint32 sixDigitNumber(const char *text, qsizetype size)
{
    if (size != 6)
        return -1;
    qint32 n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

CardMatches::CardMatches(const QStringList &ids)
{
    for (const QString &id : ids) {
        const QByteArray bytes = id.toUtf8();
        append(bytes.constData(), bytes.size());
    }
}

void CardMatches::append(const char *id, qsizetype size)
{
    const qint32 n = sixDigitNumber(id, size);
    if (n >= 0) {
        m_order.push_back(n);
        return;
    }
    m_order.push_back(-1 - qint32(m_odd.size()));
    m_odd.append(QString::fromUtf8(id, size));
}

QString CardMatches::text(qint64 i) const
{
    const qint32 v = m_order[size_t(i)];
    return v >= 0 ? data::FormatID(v) : m_odd[-1 - v];
}

QStringList CardMatches::ids() const
{
    QStringList ids;
    ids.reserve(qsizetype(m_order.size()));
    for (qint64 i = 0; i < size(); ++i)
        ids.append(text(i));
    return ids;
}

namespace {

constexpr int ProgressEvery = 4096; // rows between progress reports (and looks at Cancel)

void report(app::TaskControl *control, qint64 done, qint64 total)
{
    if (control)
        control->progress(done, total);
}

} // namespace

CardMatches findMatches(const AlbumCriteria &criteria, app::TaskControl *control)
{
    PhotoTest test(criteria);
    report(control, 0, 0);
    CardMatches matches;
    const auto keep = [&](const data::Statement &row) {
        if (test.passes(row.handle())) {
            const Field id = fieldOf(row.handle(), PhotoIdColumn);
            matches.append(id.data, id.size);
        }
    };
    data::Statement last(db().handle(), QStringLiteral("SELECT max(rowid) FROM Photo"));
    const qint64 lastRowid = last.step() ? last.columnInt64(0) : 0;
    const auto &candidates = test.candidates();
    // Looking a card up costs a few times reading it in a scan: a scan is quicker for many.
    if (candidates && qint64(candidates->size()) * 8 < lastRowid) {
        data::Statement one(db().handle(), test.sql(QStringLiteral("WHERE rowid = ?1")));
        const qint64 total = qint64(candidates->size());
        for (qint64 i = 0; i < total; ++i) {
            if (i % ProgressEvery == 0)
                report(control, i, total);
            one.reset();
            one.bind(1, (*candidates)[size_t(i)]);
            if (one.step())
                keep(one);
        }
        report(control, total, total);
        return matches;
    }
    data::Statement scan(db().handle(), test.sql(QStringLiteral("ORDER BY rowid")));
    for (qint64 rows = 0; scan.step(); ++rows) {
        if (rows % ProgressEvery == 0)
            report(control, rows, lastRowid);
        keep(scan);
    }
    report(control, lastRowid, lastRowid);
    return matches;
}

QStringList findMatchingCards(const AlbumCriteria &criteria)
{
    return findMatches(criteria).ids();
}

BuildCounts compareWithAlbum(const QString &selectionId, const CardMatches &matches, app::TaskControl *control)
{
    // The list is counted per card, six-digit ids in a table indexed by their number; each match
    // then looks itself up once.
    std::vector<quint32> listedNumbers;
    QHash<QString, qint64> listedOthers;
    BuildCounts counts;
    counts.found = matches.size();
    data::Statement list(db().handle(), QStringLiteral("SELECT PhotoID FROM SelectionPhoto WHERE SelectionID = ?1"));
    list.bindAll({selectionId});
    while (list.step()) {
        if (counts.existing % ProgressEvery == 0 && control)
            control->checkCancel();
        ++counts.existing;
        const Field id = fieldOf(list.handle(), 0);
        const qint32 n = sixDigitNumber(id.data, id.size);
        if (n < 0) {
            ++listedOthers[QString::fromUtf8(id.data, id.size)];
            continue;
        }
        if (listedNumbers.empty())
            listedNumbers.resize(1000000);
        ++listedNumbers[size_t(n)];
    }
    if (counts.existing == 0)
        return counts;
    for (qint64 i = 0; i < matches.size(); ++i) {
        const qint32 n = matches.number(i);
        if (n >= 0)
            counts.common += listedNumbers.empty() ? 0 : listedNumbers[size_t(n)];
        else if (!listedOthers.isEmpty())
            counts.common += listedOthers.value(matches.text(i));
    }
    return counts;
}

BuildCounts compareWithAlbum(const QString &selectionId, const QStringList &matches)
{
    return compareWithAlbum(selectionId, CardMatches(matches));
}

} // namespace snv::catalogue

// Build Album's search: which PhotoCards pass an album's criteria. Not a query: every card is
// read once and tested here, so that text compares exactly (the engine's collation ignores case)
// and dates and times compare as days and minutes whatever form the card stores them in.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <bitset>
#include <optional>
#include <vector>

namespace snv::app {
class TaskControl;
}

namespace snv::catalogue {

// The criteria of an AlbumCard, in the order of its check boxes.
enum class Criterion {
    Occasion,
    Date,
    Time,
    AlbumRef,
    AlbumPageRef,
    AlbumPhotoRef,
    FilmRef,
    FilmPhotoRef,
    Address,
    Town,
    Country,
    People
};
inline constexpr int CriterionCount = 12;

// The Photo (and Selection) fields of the eight text criteria, in the order they are tested.
const QStringList &CriteriaTextFields();
// The text criterion of a field of CriteriaTextFields().
Criterion textCriterion(int textIndex);

struct AlbumCriteria {
    std::optional<int> occasion;   // OccasionID as a number
    QString dateFrom, dateTo;      // day/month/year texts
    QString timeFrom, timeTo;      // times of day
    QHash<QString, QString> texts; // by field name; empty text: not applied
    QList<int> people;             // PeopleIDs: a card passes when it shows any of them
    // The Criteria Selector. Off: every filled criterion applies, and a card whose field is
    // empty is never excluded by it. On: only ticked criteria apply; a ticked criterion left
    // empty asks for cards whose field is empty (no occasion, date, time, text or people).
    bool selector = false;
    std::bitset<CriterionCount> ticked;

    QString text(const QString &field) const { return texts.value(field); }
    bool applies(Criterion c) const { return !selector || ticked.test(size_t(c)); }
};

// The number of a PhotoID in the program's own form (six digits), or -1 for any other text.
qint32 sixDigitNumber(const char *text, qsizetype size);

// Cards found by a search, in stored order. Identifiers in the program's six-digit form are held
// as numbers (a list of 700,000 matches stays a few MiB); any other text is held as it stands.
class CardMatches {
public:
    CardMatches() = default;
    explicit CardMatches(const QStringList &ids);
    void append(const char *id, qsizetype size);
    qint64 size() const { return qint64(m_order.size()); }
    // The number of match `i`, or -1 when its identifier is not six digits (see text()).
    qint32 number(qint64 i) const { return m_order[size_t(i)] >= 0 ? m_order[size_t(i)] : -1; }
    QString text(qint64 i) const;
    QStringList ids() const;

private:
    std::vector<qint32> m_order; // a number, or -1 - (place in m_odd)
    QStringList m_odd;
};

// The cards that pass, in stored order. People and occasion criteria first pick their candidate
// cards through the indexes; the tests below then decide, exactly as for a card read by a scan.
// `control` gets the progress and may cancel (TaskCancelled). Reads only: safe on a worker
// thread while the windows use the connection.
CardMatches findMatches(const AlbumCriteria &criteria, app::TaskControl *control = nullptr);
// The PhotoIDs of the cards that pass, in stored order.
QStringList findMatchingCards(const AlbumCriteria &criteria);

// Counts of a search against an album's list: found (cards that passed), existing (rows of the
// album's list), common (rows of the list whose card passed; a card listed twice counts twice).
struct BuildCounts {
    qint64 found = 0;
    qint64 existing = 0;
    qint64 common = 0;
    qint64 withoutOccasion = 0; // found cards with no occasion, which an occasion does not exclude
};
BuildCounts compareWithAlbum(const QString &selectionId, const CardMatches &matches,
                             app::TaskControl *control = nullptr);
BuildCounts compareWithAlbum(const QString &selectionId, const QStringList &matches);

} // namespace snv::catalogue

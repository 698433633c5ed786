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

namespace snv::catalogue {

// The criteria of an AlbumCard, in the order of its check boxes.
enum class Criterion { Occasion, Date, Time, AlbumRef, AlbumPageRef, AlbumPhotoRef, FilmRef, FilmPhotoRef, Address, Town, Country, People };
inline constexpr int CriterionCount = 12;

// The Photo (and Selection) fields of the eight text criteria, in the order they are tested.
const QStringList &CriteriaTextFields();
// The text criterion of a field of CriteriaTextFields().
Criterion textCriterion(int textIndex);

struct AlbumCriteria {
    std::optional<int> occasion; // OccasionID as a number
    QString dateFrom, dateTo;    // day/month/year texts
    QString timeFrom, timeTo;    // times of day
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
BuildCounts compareWithAlbum(const QString &selectionId, const QStringList &matches);

} // namespace snv::catalogue

// Moving through the current set of cards: first, previous, next, last, and which of the four
// navigation buttons stay enabled afterwards.
#pragma once

#include "data/engine/recordset.h"
#include "ui/cardmode.h"

#include <QString>

namespace snv::photocard {

struct NavButtons {
    bool towardStart = false; // "FirstCard" and "PreviousCard"
    bool towardEnd = false;   // "NextCard" and "LastCard"
};

// Moves `set` (at least two records) in `direction`. Stepping past either end stays on the
// first or last record; the buttons toward an end are disabled exactly when the new current
// record is at that end.
NavButtons MoveInSet(data::Recordset &set, Nav direction);

// After a re-query: back to the record at `position` (a bookmark taken before), or to the last
// record when that one is gone. Nothing happens to an empty set.
void ReturnTo(data::Recordset &set, qint64 position);

// True when the current record was deleted elsewhere (a move goes on from it).
bool StandsOnDeleted(const data::Recordset &set);

// Makes the card `photoId` the current record of the catalogue table, whatever its index and
// wherever another window left it; the index is kept. False when the card is gone.
bool MoveToCard(data::Recordset &set, const QString &photoId);
// The same for any set whose index `field` holds identifiers (an album in Selection); with
// SeekOp::GreaterOrEqual the first record from `key` on. The cards of an album (a query, not a
// table) are looked through for `key` itself.
bool MoveToKey(data::Recordset &set, const QString &field, const QString &key, data::SeekOp op = data::SeekOp::Equal);

} // namespace snv::photocard

#include "cardnavigation.h"

#include "data/engine/engineerror.h"
#include "data/engine/recordset.h"

namespace snv::photocard {

namespace {

// One step toward the start or the end; true when that lands on the record at that end (one
// more step tells, and is taken back).
bool stepToward(data::Recordset &set, bool forward)
{
    const auto past = [&] { return forward ? set.eof() : set.bof(); };
    const auto move = [&](bool ahead) { ahead == forward ? set.moveNext() : set.movePrevious(); };
    if (!past())
        move(true);
    if (!past()) {
        move(true);
        if (!past()) {
            move(false);
            return false;
        }
    }
    forward ? set.moveLast() : set.moveFirst();
    return true;
}

// True when the current record is the one keyed `key`; a record deleted meanwhile is not.
bool standsOn(const data::Recordset &set, const QString &field, const QString &key)
{
    try {
        return set.hasCurrent() && set.text(field) == key;
    } catch (const data::EngineError &e) {
        if (e.number() != data::jet::RecordDeleted)
            throw;
        return false;
    }
}

} // namespace

NavButtons MoveInSet(data::Recordset &set, Nav direction)
{
    switch (direction) {
    case Nav::First:
        set.moveFirst();
        return {false, true};
    case Nav::Previous:
        return {!stepToward(set, false), true};
    case Nav::Next:
        return {true, !stepToward(set, true)};
    default:
        set.moveLast();
        return {true, false};
    }
}

void ReturnTo(data::Recordset &set, qint64 position)
{
    if (set.isEmpty())
        return;
    try {
        set.setBookmark(position);
    } catch (const data::EngineError &) {
        set.moveLast();
    }
}

bool StandsOnDeleted(const data::Recordset &set)
{
    if (!set.hasCurrent())
        return false;
    try {
        set.value(0);
        return false;
    } catch (const data::EngineError &e) {
        if (e.number() != data::jet::RecordDeleted)
            throw;
        return true;
    }
}

bool MoveToCard(data::Recordset &set, const QString &photoId)
{
    return MoveToKey(set, QStringLiteral("PhotoID"), photoId);
}

bool MoveToKey(data::Recordset &set, const QString &field, const QString &key, data::SeekOp op)
{
    if (standsOn(set, field, key))
        return true;
    if (set.kind() != data::RecordsetKind::Table) // an album's cards: look through them
        return set.findFirst([&](const data::Recordset &r) { return r.text(field) == key; });
    const QString index = set.index();
    set.setIndex(field);
    set.seek(op, {key});
    const bool found = !set.noMatch();
    const data::Bookmark mark = found ? set.bookmark() : 0;
    set.setIndex(index);
    if (found)
        set.setBookmark(mark);
    return found;
}

} // namespace snv::photocard

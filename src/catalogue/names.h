// Every write to the Occasion and People libraries, announced through Changes after it committed. Each command runs in one transaction: it is
// applied whole or, when it throws, not at all. Names are always bound, never put into SQL text.
#pragma once

#include "librarykind.h"

#include <QList>
#include <QString>
#include <optional>

namespace snv::catalogue {

struct NamedId {
    int id = 0;
    QString name;
};

// The names in identifier order; where the kind says so, rows without a name or an identifier
// are deleted instead of read. With `byName`, a library that keeps every row reads them in the
// order of its name index (as the engine compares names); the caller checks that order.
QList<NamedId> readNames(const LibraryKind &kind, bool byName = false);
// The name stored under `id`; empty when there is none.
QString nameOf(const LibraryKind &kind, int id);
// Issues an identifier, appends the row and returns the identifier as a number.
int appendName(const LibraryKind &kind, const QString &name);
// The name's identifier (names compare as the engine compares them); the name is appended first
// when the library does not hold it yet.
int findOrAppendName(const LibraryKind &kind, const QString &name);

struct Usage {
    qint64 photoCards = 0;
    qint64 albumCards = 0;
};
Usage usageOf(const LibraryKind &kind, int id);

// Points every reference of each merged name at `target`, drops the merged rows and hands their
// identifiers back. A card that already refers to the target keeps its one link.
void mergeNames(const LibraryKind &kind, int target, const QList<int> &merged);
// Renames the rows named `oldName` (compared as the engine compares names) and returns their
// identifiers; nothing is changed and nullopt returned when `newName` is taken already.
std::optional<QList<int>> renameName(const LibraryKind &kind, const QString &oldName, const QString &newName);
// Blanks (occasions) or removes (people) the references, deletes the row, hands the id back.
void deleteName(const LibraryKind &kind, int id);

} // namespace snv::catalogue

// The people rows of a card or an album (PhotoPeople, SelectionPeople): one writer for both.
#pragma once

#include <QList>
#include <QString>

namespace snv::catalogue {

enum class PeopleLinks { OfCard, OfAlbum };

// PeopleIDs linked to `key` in link order; links to people who no longer exist are skipped.
QList<int> readPeopleLinks(PeopleLinks links, const QString &key);
// Within the caller's transaction: replaces the links of `key`, keeping people that exist, each
// once, in the order given.
void writePeopleLinks(PeopleLinks links, const QString &key, const QList<int> &people);

} // namespace snv::catalogue

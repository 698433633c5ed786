// Catalogue rows for tests, written into the open data set: occasions, people, cards, albums,
// tabs and people links, and a table that refuses changes. Identifiers are six-digit texts; the
// functions without an identifier let the data set issue the next one and return it.
// Names without an identifier are appended by the catalogue itself. Everything else is the only
// place where tests write catalogue rows directly: rows are stored exactly as a test gives them
// (chosen identifiers, Null names, wrong sizes, links to nobody), which the catalogue would tidy.
#pragma once

#include <QStringList>
#include <QVariant>

namespace snv::test {

QString idText(int id);

QString addOccasion(const QString &name);
void addOccasion(int id, const QVariant &name); // a Null name too
QString addPerson(const QString &name);
void addPerson(int id, const QString &name);
// A card (Photo row) with these fields, linked to `people` in the order given.
QString addCard(const QVariantMap &fields = {}, const QStringList &people = {});
void addCard(int id, const QVariantMap &fields = {});
// An album (Selection row) listing `cards` (repeats kept); its size is stored as given, not
// counted, so a test can start from a wrong one.
QString addAlbum(const QVariant &name, const QVariant &size, const QVariant &tabId, const QStringList &cards = {});
void addAlbum(int id, const QVariantMap &fields = {});
QString addTab(const QString &name); // the next number after the tabs there are
void addTab(int id, const QString &name);

enum class LinkOf { Card, Album };
// A PhotoPeople or SelectionPeople row; neither side needs to exist.
void linkPerson(LinkOf owner, const QString &ownerId, const QString &personId);
void linkPerson(LinkOf owner, int ownerId, int personId);

// Makes NextID(kind) issue `next` (with an empty free list).
void setNextId(const QString &kind, int next);
// Puts `id` on the list of identifiers NextID(kind) issues again.
void handBackId(const QString &kind, int id);
// Every following `event` (INSERT, UPDATE, DELETE) on `table` fails like a disk error, until
// stopFailing(table): to see that a change is applied whole or not at all.
void failOn(const QString &table, const QString &event);
void stopFailing(const QString &table);

// Rows for the album windows' tests, by identifier text: a divider, an album on it (its size
// stored as given), a card for a file, a card listed in an album and counted in its size.
void addDivider(const QString &tabId, const QVariant &name = {});
// `size` is stored as given (Null, "-3" and "x" are what old data sets hold).
QString addAlbumOnDivider(const QString &tabId, const QString &name, const QVariant &size = QStringLiteral("0"),
                          const QVariant &image = {});
// Adds a card for `fileName` in `folderName` (both Null when empty) and returns its PhotoID.
QString addPhoto(const QString &fileName = {}, const QString &folderName = {});
// Lists the card in the album and counts it in AlbumSize.
void putInAlbum(const QString &selectionId, const QString &photoId);
void addAlbumPerson(const QString &selectionId, const QString &peopleId);
qint64 rowCount(const QString &sql, const QVariantList &params = {});

} // namespace snv::test

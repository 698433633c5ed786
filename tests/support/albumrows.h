// Album, divider and card rows written straight into the open data set, for album tests.
#pragma once

#include "failon.h"

#include <QString>
#include <QVariant>

namespace snv::test {

void addDivider(const QString &tabId, const QVariant &name = {});
// Adds the album; `size` is stored as given (Null, "-3" and "x" are what old data sets hold).
QString addAlbum(const QString &tabId, const QString &name, const QVariant &size = QStringLiteral("0"),
                 const QVariant &image = {});
// Adds a card for `fileName` in `folderName` (both Null when empty) and returns its PhotoID.
QString addPhoto(const QString &fileName = {}, const QString &folderName = {});
// Lists the card in the album and counts it in AlbumSize.
void putInAlbum(const QString &selectionId, const QString &photoId);
void addAlbumPerson(const QString &selectionId, const QString &peopleId);
qint64 rowCount(const QString &sql, const QVariantList &params = {});

} // namespace snv::test

// The content fingerprints of the cards' images (table Fingerprint: size, modification time and
// SHA-256 of the file a card linked when it was read), and relinking cards to files found by
// their content. A fingerprint belongs to the link it was taken of: once a card names another
// file, its old fingerprint no longer counts for it.
#pragma once

#include "app/filefingerprint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace snv::catalogue {

struct CardLink {
    QString photoId;
    QString folder;
    QString file;
};

struct FingerprintedCard {
    CardLink link;
    FileFingerprint fingerprint; // isKnown() only when taken of the card's current link
};

// False for a data set made before fingerprints were kept (not upgraded yet).
bool fingerprintsKept();

// Cards that link an image but have no fingerprint of that link, in stored order.
QList<CardLink> cardsWithoutFingerprint();
// The links of `photoIds` that have no fingerprint of that link (cards gone are left out).
QList<CardLink> withoutFingerprint(const QStringList &photoIds);
// Every card that links an image, with the fingerprint of its link where there is one.
QList<FingerprintedCard> fingerprintedCards();
// The fingerprint of the card's current link, if taken.
std::optional<FileFingerprint> fingerprintOf(const QString &photoId);

// Keeps `fingerprint` as the card's fingerprint of the link `folder`/`file`, replacing any
// earlier one; nothing is kept when the card names another file by now.
void storeFingerprint(const CardLink &link, const FileFingerprint &fingerprint);

struct Relink {
    CardLink from;  // the card and the lost link it holds
    QString folder; // where the card's image is now
    QString file;
    qint64 modified = 0; // the found file's modification time; 0 when its content was not read
};
// Points every card at its file found elsewhere, in one transaction. A fingerprint found by
// content goes with the card to the new link. Cards whose link works again or that name
// another file by now are left alone. Returns the cards relinked; windows hear of them as
// changed.
QStringList relinkCards(const QList<Relink> &relinks);

} // namespace snv::catalogue

// Every write to PhotoCards and their people links. Each command runs in one transaction and is
// announced through Changes only after it committed; album tabs hear of changed albums then too.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace snv::catalogue {

// One stored PhotoCard. Text fields are keyed by their Photo field name; a missing or empty
// text is stored as Null.
struct Card {
    QString photoId;             // empty for a card not stored yet
    std::optional<int> occasion; // OccasionID as a number
    QHash<QString, QString> fields;
    QList<int> people; // PeopleIDs in the order of the card's list

    QString field(const QString &name) const { return fields.value(name); }
};

// The card as stored, with its people in link order (links to missing people are skipped);
// nullopt when the card is gone.
std::optional<Card> readCard(const QString &photoId);

// Stores the card with its people links: a card without an identifier is added under a new one.
// People that no longer exist are left out and each person is linked once. Returns the card's
// identifier. Throws EngineError 3167 when the card to change was deleted meanwhile.
QString saveCard(const Card &card);

// The albums (SelectionID, one per SelectionPhoto row) that hold the card.
QStringList albumsOfCard(const QString &photoId);

// Deletes the card with its album and people links; every album that held it is counted again
// and announced as changed.
void deleteCard(const QString &photoId);

// Takes the card out of one album; the album is counted again and announced as changed.
void removeCardFromAlbum(const QString &selectionId, const QString &photoId);

// Cards that show one image file. Names compare as the platform compares file names (exactly on
// Linux); names in the internal image store without regard to case.
qint64 countCardsOfImage(const QString &fileName, const QString &folderName);
QStringList cardsOfImage(const QString &fileName, const QString &folderName);
// How many of `photoIds` hold no occasion (no number above 0 in the field). Reads only.
qint64 countWithoutOccasion(const QStringList &photoIds);
QString firstCardOfImage(const QString &fileName, const QString &folderName);
// A new card for an image file, with the date and time it was taken when they are known.
QString addCardForImage(const QString &fileName, const QString &folderName, const QString &date = {},
                        const QString &time = {});
// The image file was renamed or moved: its cards follow it.
void renameImageOfCards(const QString &oldFile, const QString &oldFolder, const QString &newFile,
                        const QString &newFolder);
// The image file went to the trash: its cards keep its name and folder, so they show a lost link
// that can be recovered; windows showing them hear that they changed.
void announceImageGone(const QString &fileName, const QString &folderName);

// Lost-link recovery: the card now names the file found; cards of its old folder whose files
// were moved with it may follow.
void relinkCard(const QString &photoId, const QString &fileName, const QString &folderName);
struct CardImage {
    QString photoId;
    QString fileName;
};
// The cards of a folder (compared as above), in stored order.
QList<CardImage> cardsInFolder(const QString &folder);
void moveCardsToFolder(const QStringList &photoIds, const QString &newFolder);

} // namespace snv::catalogue

// Every write to AlbumCards (Selection) with their photo and people rows. An album's AlbumSize
// is counted from its SelectionPhoto rows in the same transaction as every change to them.
#pragma once

#include "albumsearch.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>

namespace snv::app {
class TaskControl;
}
namespace snv::data {
class Statement;
class Transaction;
} // namespace snv::data

namespace snv::catalogue {

inline constexpr int AlbumNameLength = 50;
// The first AlbumNameLength characters of `name`, a character outside the basic plane counted as one.
QString cutAlbumName(const QString &name);

// One stored AlbumCard.
struct Album {
    QString selectionId; // empty for an album not stored yet
    QString name;
    AlbumCriteria criteria; // the selector and its ticks are not stored
    qint64 size = 0;        // photos in its list
    QString image;          // the icon's picture file
    QString tabId;
};

// The album as stored, with its people in link order (links to missing people are skipped);
// nullopt when it is gone.
std::optional<Album> readAlbum(const QString &selectionId);

// Stores the album's name (cut to AlbumNameLength) and criteria with its people: an album
// without an identifier is added under a new one on the tab whose name sorts first. Returns its
// identifier. Throws EngineError 3167 when the album to change was deleted meanwhile.
QString saveAlbum(const Album &album);

// Deletes the album with its people and photo links, in one transaction.
void deleteAlbum(const QString &selectionId);
// The album's rows only, for a caller that deletes it inside its own transaction and tells the
// windows once that has committed.
void deleteAlbumRows(const QString &selectionId);

// What Build Album does with its matches: add the ones not listed yet, or replace the list.
enum class BuildAnswer { Add, Overwrite };
// Writes the build's answer a slice at a time, all in one transaction, so that a window can
// answer events between slices: the album changes only when finish() commits, and a writer
// dropped before that leaves it as it was. The constructor throws EngineError 3167 when the
// album was deleted meanwhile.
class BuildWriter {
public:
    BuildWriter(const QString &selectionId, CardMatches matches, BuildAnswer answer);
    ~BuildWriter();
    BuildWriter(const BuildWriter &) = delete;
    BuildWriter &operator=(const BuildWriter &) = delete;

    // Writes for a few tens of milliseconds at most, reporting to `control` (which may cancel);
    // true once everything is written.
    bool step(app::TaskControl &control);
    // Commits, counts the album and tells the windows; returns the album's new size.
    qint64 finish();

private:
    bool removeListed();
    bool readListed();
    bool insertMatches();
    bool logSynced();

    QString m_selectionId;
    CardMatches m_matches;
    BuildAnswer m_answer;
    std::unique_ptr<data::Transaction> m_tx;
    std::unique_ptr<data::Statement> m_listed; // Add: the album's list, read across slices
    std::vector<bool> m_listedNumbers;         // Add: six-digit ids listed, by number
    QSet<QString> m_listedOthers;              // Add: any other ids listed
    // Sync: the log written so far goes to disk on another thread, so that the commit has
    // little left to wait for.
    enum class Phase { Remove, ReadListed, Insert, Sync, Done } m_phase;
    std::future<void> m_sync;
    qint64 m_removed = 0, m_inserted = 0, m_next = 0;
    qint64 m_existing = 0; // rows listed when the build began
};

// The same in one go, for callers with little to write. Returns the album's new size.
qint64 storeBuild(const QString &selectionId, const QStringList &matches, BuildAnswer answer);

// An album as the card's membership list shows it.
struct Membership {
    QString selectionId;
    QString name; // "(NO NAME)" for an album without a name
    QString tabId;
    bool member = false;
};
// Every album in name order, telling which hold the card.
QList<Membership> membershipsOfCard(const QString &photoId);
// Makes the card a member of exactly `selectionIds` (each once), in one transaction; the albums
// it joined or left are announced as changed.
void setMembershipsOfCard(const QString &photoId, const QStringList &selectionIds);

// Within the caller's transaction: sets each album's AlbumSize to its number of photo rows.
void recountAlbums(const QStringList &selectionIds);

} // namespace snv::catalogue

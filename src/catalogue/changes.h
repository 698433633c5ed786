// What the catalogue core announces after each committed change, so that every open window can
// bring its own state up to date: a viewing window re-reads the record it shows, a window being
// edited maps the user's unsaved input through the change.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

namespace snv::catalogue {

enum class NameTable { Occasion, People };

// One library command's effect on the names. Identifiers are numbers, as list items carry them.
struct NameChange {
    NameTable table = NameTable::Occasion;
    QList<int> added;
    QHash<int, int> merged; // from -> to
    QList<int> renamed;
    QList<int> deleted;

    // Where a reference to `id` points now: the merge target, -1 for a deleted name, else itself.
    int follow(int id) const;
};

class Changes : public QObject {
    Q_OBJECT
public:
    // The run's notifier (held by the process-wide context, so a reset starts without listeners).
    static Changes &instance();

    void announceCards(const QStringList &added, const QStringList &changed, const QStringList &deleted);
    void announceNames(const NameChange &change);
    // Albums whose card (criteria, name) or list of photos changed, and albums deleted.
    void announceAlbums(const QStringList &changed, const QStringList &deleted);

Q_SIGNALS:
    void cardsAdded(const QStringList &photoIds);
    void cardsChanged(const QStringList &photoIds);
    void cardsDeleted(const QStringList &photoIds);
    void namesChanged(const snv::catalogue::NameChange &change);
    // Albums (SelectionIDs) renamed, moved or re-pictured; albums deleted.
    void albumsChanged(const QStringList &selectionIds);
    void albumsDeleted(const QStringList &selectionIds);
};

inline Changes &changes()
{
    return Changes::instance();
}

} // namespace snv::catalogue

Q_DECLARE_METATYPE(snv::catalogue::NameChange)

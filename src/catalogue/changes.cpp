/*
 * Delivers the catalogue's after-commit notices to listeners. Each announce method turns its
 * non-empty lists into signals. The notifier itself lives in the application context.
 */
#include "changes.h"

#include "app/appcontext.h"

namespace snv::catalogue {

int NameChange::follow(int id) const
{
    // A deleted id wins over a merge entry. With merged {7→5}, follow(7) gives 5 and follow(3)
    // gives 3.
    if (deleted.contains(id))
        return -1;
    return merged.value(id, id);
}

Changes &Changes::instance()
{
    std::shared_ptr<QObject> &held = app::ctx().catalogueChanges;
    if (!held)
        held = std::make_shared<Changes>();
    return static_cast<Changes &>(*held);
}

void Changes::announceCards(const QStringList &added, const QStringList &changed, const QStringList &deleted)
{
    if (!added.isEmpty())
        Q_EMIT cardsAdded(added);
    if (!changed.isEmpty())
        Q_EMIT cardsChanged(changed);
    if (!deleted.isEmpty())
        Q_EMIT cardsDeleted(deleted);
}

void Changes::announceNames(const NameChange &change)
{
    Q_EMIT namesChanged(change);
}

void Changes::announceAlbums(const QStringList &changed, const QStringList &deleted)
{
    if (!changed.isEmpty())
        Q_EMIT albumsChanged(changed);
    if (!deleted.isEmpty())
        Q_EMIT albumsDeleted(deleted);
}

} // namespace snv::catalogue

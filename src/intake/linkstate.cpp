// The link-state rule of the new-photo search.
#include "linkstate.h"

#include "catalogue/cards.h"

namespace snv::intake {

QStringList namesByLinkState(const QString &folderName, const QStringList &names, LinkState state)
{
    if (state == LinkState::All)
        return names;
    QStringList listed;
    for (const QString &name : names) {
        // Each name costs one catalogue lookup. A name is kept when "has at least one card"
        // matches the wish for Linked, so NotLinked keeps the names with no card.
        if ((catalogue::countCardsOfImage(name, folderName) > 0) == (state == LinkState::Linked))
            listed << name;
    }
    return listed;
}

} // namespace snv::intake

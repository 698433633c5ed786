// Which image files of a folder are linked to a PhotoCard: one seek per file on the Photo
// table's "FolderFile" index.
#pragma once

#include <QString>
#include <QStringList>

namespace snv::data {
class Recordset;
}

namespace snv::intake {

enum class LinkState { NotLinked = 0, All = 1, Linked = 2 };

// The names of `names` (files of `folderName`, in the form stored with a PhotoCard) that belong
// in a list of `state`, in their order. `photo` is the Photo table; its index and position are
// put back afterwards.
QStringList namesByLinkState(data::Recordset &photo, const QString &folderName, const QStringList &names,
                             LinkState state);
// The same over the shared Photo recordset, or over a table of its own while the shared one
// holds an album (an album's cards cannot be sought by index).
QStringList namesByLinkState(const QString &folderName, const QStringList &names, LinkState state);

} // namespace snv::intake

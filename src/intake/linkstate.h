// Which image files of a folder are linked to a PhotoCard, asked of the catalogue file by file.
#pragma once

#include <QString>
#include <QStringList>

namespace snv::intake {

enum class LinkState { NotLinked = 0, All = 1, Linked = 2 };

// The names of `names` (files of `folderName`, in the form stored with a PhotoCard) that belong
// in a list of `state`, in their order.
QStringList namesByLinkState(const QString &folderName, const QStringList &names, LinkState state);

} // namespace snv::intake

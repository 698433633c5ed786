// Opening web and mail links with the desktop's handler, and the links the main window offers.
#pragma once

#include <QString>

namespace snv::shell {

enum class LinkKind { Browser, Mail };

// Opens `link`; on failure tells the user as the kind requires. Returns success.
bool openLink(const QString &link, LinkKind kind);
// The recommendation mail of "Tell A Friend".
QString tellAFriendLink();

inline const QString HomePage = QStringLiteral("https://snapvale.org/");

} // namespace snv::shell

/*
 * Hands a link to the desktop's default handler and tells the user only when that fails, with a
 * message chosen by the link's kind; it also builds the recommendation mail link that the main
 * window's Mail menu sends.
 */
#include "links.h"

#include "app/dialogs.h"

#include <QDesktopServices>
#include <QUrl>

namespace snv::shell {

bool openLink(const QString &link, LinkKind kind)
{
    // Tolerant parsing accepts a link that still holds unencoded characters; a true return ends
    // the call with no message.
    if (QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode)))
        return true;
    // The message's line breaks are carriage returns.
    const QString cr(QLatin1Char('\r'));
    QString text;
    if (kind == LinkKind::Mail) {
        text = QStringLiteral("Could not load your Mail System!");
    } else {
        text = QStringLiteral("Could not run your Internet browser!") + cr + cr;
        // The blank page is what the browser command itself asks for, so the user is not told to
        // type it.
        if (link != QLatin1String("about:blank"))
            text += QStringLiteral("Load it your self and type '") + link + QLatin1Char('\'');
    }
    app::inform(QStringLiteral("Error"), text, app::Icon::Information);
    return false;
}

QString tellAFriendLink()
{
    // No recipient follows the scheme, so the mail program opens with only the subject and body
    // filled in; spaces and line breaks are percent-encoded.
    return QStringLiteral("mailto:")
        + QStringLiteral("?subject=Software%20Recommendation%20For%20Your%20Image%20Collection")
        + QStringLiteral("&body=")
        + QStringLiteral("%0dPhoto%20Album%20with%20a%20built%20in%20Image%20Enhancer,%20Image%20Printing%20and%"
                         "20Image%20Explorer%20with%20Internal%20Imaging%20System%20that%20can%20stores%20and%"
                         "20maintain%20images%20in%20a%20secured%20password%20protected%20imaging%20files.")
        + QStringLiteral("%0d") + QStringLiteral("%0dFind%20out%20more%20at%20https://snapvale.org/")
        + QStringLiteral("%0d") + QStringLiteral("%0d") + QStringLiteral("%0dSender's%20comments:")
        + QStringLiteral("%0d------------------------");
}

} // namespace snv::shell

/*
 * Plans how a moved folder's links would be rewritten without changing anything. Both folders are
 * cleaned first, and the plan stays empty when either is blank or the two are the same. Each disk
 * card under the old folder is then sorted by asking the file system: its link still works, its
 * file is at the new place (a Relink with modified time 0), or neither. Virtual-folder cards are
 * never counted.
 */
#include "folderprefix.h"

#include "app/filehelpers.h"

#include <QDir>
#include <optional>

namespace snv::intake {

namespace {

QString withoutTrailingSeparator(const QString &folder)
{
    // cleanPath drops a trailing separator, so "/old/Pictures/" becomes "/old/Pictures"; a blank
    // input cleans to ".", which counts as no folder.
    QString clean = QDir::cleanPath(folder.trimmed());
    return clean == QStringLiteral(".") ? QString() : clean;
}

// The rest of `folder` below `prefix` ("" for the prefix itself), or none when it is not there.
std::optional<QString> below(const QString &folder, const QString &prefix)
{
    if (folder == prefix)
        return QString();
    const QString withSeparator = prefix.endsWith(QLatin1Char('/')) ? prefix : prefix + QLatin1Char('/');
    if (folder.startsWith(withSeparator))
        return folder.mid(withSeparator.size() - 1);
    return std::nullopt;
}

} // namespace

PrefixRewrite planPrefixRewrite(const QList<catalogue::CardLink> &cards, const QString &oldPrefix,
                                const QString &newPrefix)
{
    PrefixRewrite plan;
    const QString from = withoutTrailingSeparator(oldPrefix), to = withoutTrailingSeparator(newPrefix);
    if (from.isEmpty() || to.isEmpty() || from == to)
        return plan;
    for (const catalogue::CardLink &card : cards) {
        const auto rest = IsVirtualFolder(card.folder) ? std::nullopt : below(card.folder, from);
        if (!rest)
            continue;
        ++plan.under;
        // For the root "/", the rest already starts with "/", so "/" + "/2020" would double the
        // separator; the rest alone is used. With rest "/2020", "/media/disk" gives
        // "/media/disk/2020".
        const QString folder = to == QStringLiteral("/") && !rest->isEmpty() ? *rest : to + *rest;
        if (FileExists(JoinPath(card.folder, card.file)))
            ++plan.working;
        else if (FileExists(JoinPath(folder, card.file)))
            plan.relinks.append({card, folder, card.file, 0});
        else
            ++plan.notFound;
    }
    return plan;
}

} // namespace snv::intake

/*
 * Looks for the files of missing cards by their content. Only cards whose fingerprint is known
 * contribute a wanted size. The tree is walked once, and each file of a wanted size is hashed and
 * filed under that size. decideRelink then chooses, for every card in the order given, among the
 * files of that card's size.
 */
#include "contentsearch.h"

#include "app/taskcontrol.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>

namespace snv::intake {

ContentSearch findByContent(const QString &root, const QList<MissingCard> &missing, TaskControl &control)
{
    QHash<qint64, QList<FoundFile>> sameSize; // wanted sizes -> files of that size, hashed
    for (const MissingCard &card : missing)
        if (card.fingerprint.isKnown())
            sameSize.insert(card.fingerprint.size, {});
    ContentSearch search;
    QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        control.progress(++search.filesSeen, 0);
        // The size check comes before any hashing, so files of other sizes are never read.
        const auto wanted = sameSize.find(walk.fileInfo().size());
        if (wanted == sameSize.end())
            continue;
        const FingerprintReading reading = fingerprintFile(path, &control);
        ++search.filesHashed;
        if (reading.status == FingerprintStatus::Read)
            wanted->append({path, reading.fingerprint});
        else
            search.unreadable << path + QStringLiteral(": ") + reading.error;
    }
    for (const MissingCard &card : missing)
        search.cards.append({card, decideRelink(false, card.fingerprint, sameSize.value(card.fingerprint.size))});
    return search;
}

} // namespace snv::intake

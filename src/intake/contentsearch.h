// "Find missing images": one walk over a folder tree the user chose, looking for the files of
// cards whose link is lost. Only files of a size some missing card has are hashed, each once.
// Runs on a worker thread; reads files only.
#pragma once

#include "relinkrule.h"

#include <QList>
#include <QString>

namespace snv {
class TaskControl;
}

namespace snv::intake {

struct MissingCard {
    QString photoId;
    QString path; // where the card says its file is
    FileFingerprint fingerprint;
};

struct CardSearchResult {
    MissingCard card;
    RelinkDecision decision;
};

struct ContentSearch {
    QList<CardSearchResult> cards; // in the order given
    qint64 filesSeen = 0;
    qint64 filesHashed = 0;
    QStringList unreadable; // files of a wanted size that could not be read, with the reason
};

// Walks `root` (symbolic links are not followed, so nothing is found twice or for ever) and
// decides for each of `missing`. Reports progress as files seen; throws TaskCancelled.
ContentSearch findByContent(const QString &root, const QList<MissingCard> &missing, TaskControl &control);

} // namespace snv::intake

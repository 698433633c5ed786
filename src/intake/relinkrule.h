// When a card may be pointed at another file: only at a file with exactly its content (size,
// then SHA-256), only when exactly one such file was found, and never while its own link works.
// A file's name plays no part, so a renamed or moved photo is found and another photo under the
// old name is not taken for it.
#pragma once

#include "app/filefingerprint.h"

#include <QList>
#include <QString>

namespace snv::intake {

struct FoundFile {
    QString path;
    FileFingerprint fingerprint;
};

enum class RelinkOutcome {
    KeepLink,      // the card's file is where the card says: left alone
    NoFingerprint, // the card's content was never read, so nothing can be matched to it
    NoMatch,
    Relink, // exactly one file matches: the card follows it
    Choose, // several files match: the user chooses
};

struct RelinkDecision {
    RelinkOutcome outcome = RelinkOutcome::NoMatch;
    QList<FoundFile> matches; // in the order found
};

RelinkDecision decideRelink(bool linkWorks, const FileFingerprint &kept, const QList<FoundFile> &found);

} // namespace snv::intake

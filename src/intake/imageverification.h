// "Verify all images": every card's image read again and compared with its fingerprint. Reads
// only, so it runs on a worker thread.
#pragma once

#include "catalogue/fingerprints.h"

namespace snv {
class TaskControl;
}

namespace snv::intake {

enum class Finding {
    Missing,       // no file (or stored image) where the card says
    Changed,       // a file at the card's place, with other content than was fingerprinted
    Unreadable,    // there, but it cannot be read (permissions, a device error, still being written)
    StoredChanged, // a stored image whose bytes no longer match its fingerprint
};

struct ImageProblem {
    catalogue::CardLink link;
    Finding finding = Finding::Missing;
    QString detail;
};

struct Verification {
    QList<ImageProblem> problems;
    qint64 checked = 0;
    qint64 withoutFingerprint = 0; // read, but with nothing to compare to yet
};

// Progress counts cards; throws TaskCancelled.
Verification verifyImages(const QList<catalogue::FingerprintedCard> &cards, TaskControl &control);

// "Missing", "Changed", ... as the list shows a finding.
QString findingText(Finding finding);

} // namespace snv::intake

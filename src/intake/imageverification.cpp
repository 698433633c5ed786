/*
 * Checks each card's image against the fingerprint kept for it and collects what differs.
 * verifyImages goes through the cards in order and hands each one to check. check reads the image
 * again, as a stored image when the card's folder is virtual and otherwise as a plain file at the
 * joined path. check sets compared only from whether the card already has a known fingerprint, so
 * a card without one is counted in withoutFingerprint even when its file is also missing or
 * unreadable. findingText gives the list label for each finding.
 */
#include "imageverification.h"

#include "app/filehelpers.h"
#include "app/taskcontrol.h"
#include "data/storedimagefingerprint.h"

#include <optional>

namespace snv::intake {

namespace {

// A size difference is reported on its own; only equal sizes bring in the hashes, each cut to 12
// characters with the current one first, as in "Same size, other content (SHA-256 <now>, was
// <kept>)".
QString contentChange(const FileFingerprint &kept, const FileFingerprint &now)
{
    if (kept.size != now.size)
        return QStringLiteral("Size was %1 bytes, is %2 bytes").arg(kept.size).arg(now.size);
    return QStringLiteral("Same size, other content (SHA-256 %1, was %2)")
        .arg(now.sha256.left(12), kept.sha256.left(12));
}

std::optional<ImageProblem> check(const catalogue::FingerprintedCard &card, const TaskControl &control, bool &compared)
{
    const catalogue::CardLink &link = card.link;
    const bool stored = IsVirtualFolder(link.folder);
    const FingerprintReading now = stored ? data::fingerprintStoredImage(link.folder, link.file, &control)
                                          : fingerprintFile(JoinPath(link.folder, link.file), &control);
    // Set before the status switch, so the caller counts a card without a known fingerprint even
    // when it returns Missing or Unreadable.
    compared = card.fingerprint.isKnown();
    switch (now.status) {
    case FingerprintStatus::Missing:
        return ImageProblem{link, Finding::Missing, now.error};
    case FingerprintStatus::Unreadable:
    // A file still changing while it is read is reported as Unreadable, not as Changed.
    case FingerprintStatus::Changing:
        return ImageProblem{link, Finding::Unreadable, now.error};
    case FingerprintStatus::Read:
        break;
    }
    // With no known fingerprint there is nothing to compare, so a file that reads is not a
    // problem.
    if (!compared || now.fingerprint.sameContent(card.fingerprint))
        return std::nullopt;
    // Changed bytes of a stored image get their own finding, separate from a changed plain file.
    return ImageProblem{link, stored ? Finding::StoredChanged : Finding::Changed,
                        contentChange(card.fingerprint, now.fingerprint)};
}

} // namespace

Verification verifyImages(const QList<catalogue::FingerprintedCard> &cards, TaskControl &control)
{
    Verification result;
    for (const catalogue::FingerprintedCard &card : cards) {
        // Progress is reported before each card with the number done so far, and once more after
        // the loop so the last card shows as done.
        control.progress(result.checked, cards.size());
        bool compared = false;
        if (auto problem = check(card, control, compared))
            result.problems.append(*problem);
        if (!compared)
            ++result.withoutFingerprint;
        ++result.checked;
    }
    control.progress(result.checked, cards.size());
    return result;
}

QString findingText(Finding finding)
{
    switch (finding) {
    case Finding::Missing:
        return QStringLiteral("Missing");
    case Finding::Changed:
        return QStringLiteral("Changed");
    case Finding::Unreadable:
        return QStringLiteral("Unreadable");
    case Finding::StoredChanged:
        return QStringLiteral("Stored image damaged");
    }
    // Reached only for a value outside the enum, which gives an empty label.
    return {};
}

} // namespace snv::intake

/*
 * Turns a card's link state, its kept fingerprint and the files found into one relink decision,
 * collecting the found files whose content matches the kept fingerprint.
 */
#include "relinkrule.h"

namespace snv::intake {

RelinkDecision decideRelink(bool linkWorks, const FileFingerprint &kept, const QList<FoundFile> &found)
{
    if (linkWorks)
        return {RelinkOutcome::KeepLink, {}};
    if (!kept.isKnown())
        return {RelinkOutcome::NoFingerprint, {}};
    RelinkDecision decision;
    // Matches keep the order of `found`, so Choose lists them as they were found.
    for (const FoundFile &file : found)
        if (file.fingerprint.sameContent(kept))
            decision.matches.append(file);
    decision.outcome = decision.matches.isEmpty() ? RelinkOutcome::NoMatch
        : decision.matches.size() == 1            ? RelinkOutcome::Relink
                                                  : RelinkOutcome::Choose;
    return decision;
}

} // namespace snv::intake

// "Everything under /old/Pictures is now under /media/disk/Pictures": which cards such a
// rewrite would relink, counted before anything is changed. Only lost links move; a card whose
// file is still where it says stays, and so does one whose file is not at the new place either.
#pragma once

#include "catalogue/fingerprints.h"

namespace snv::intake {

struct PrefixRewrite {
    int under = 0;    // cards linked under the old folder
    int working = 0;  // of those, links that still work
    int notFound = 0; // lost links whose file is not under the new folder either
    QList<catalogue::Relink> relinks;
};

PrefixRewrite planPrefixRewrite(const QList<catalogue::CardLink> &cards, const QString &oldPrefix,
                                const QString &newPrefix);

} // namespace snv::intake

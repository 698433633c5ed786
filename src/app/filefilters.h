// Filter texts for file dialogs, in the "Description|*.a;*.b|" form the dialogs accept.
#pragma once

#include <QString>

namespace snv::app {

// `flags` holds up to nine positions; a "Y" at position i appends image filter entry i.
QString ImageFilterByFlags(const QString &flags);
// Appends, in a fixed order, the entry of every keyword that `keywords` contains (ignoring case):
// graphic, all, gif, bmp, jpg, ico, cur, wmf, emf, txt, rtf.
QString FilterByKeywords(const QString &keywords);

} // namespace snv::app

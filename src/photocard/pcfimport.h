// PCF import: a file chosen by the user becomes a new card of the data set, its occasion and
// people mapped by name, its image kept in the internal image store or saved as a file.
#pragma once

#include <QString>

class QWidget;

namespace snv::photocard {

// Runs the whole import. Returns the new card's PhotoID; empty when no card was added (cancelled,
// a wrong or empty password, a damaged file).
QString ImportPCF();

} // namespace snv::photocard

// A program folder whose template goes one step beyond the build's: what a later version of
// Snapvale would bring, so that tests can upgrade the kept data sets to it.
#pragma once

#include <QString>

namespace snv::test {

// Copies the build's program files into `folder` and adds to its template a table
// "Fingerprint" (fields PhotoID and Sha256, index PhotoID), a field "Place" of Photo with an
// index "Place", and an index "Town" of Photo. Returns the folder with a trailing separator, or
// empty text when it could not be made.
QString makeNextProgramFolder(const QString &folder);

// The data sets kept from earlier templates (tests/data/fixtures), oldest first.
QStringList keptDataSets();

} // namespace snv::test

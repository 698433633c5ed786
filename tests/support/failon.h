// Failures injected into the open data set, to test that a change rolls back whole.
#pragma once

#include <QString>

namespace snv::test {

// A statement on `table` that fails from now on (an SQLite trigger on `event`: "INSERT",
// "UPDATE" or "DELETE"), to test rollbacks.
void failOn(const QString &table, const QString &event);

} // namespace snv::test

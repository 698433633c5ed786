/*
 * Adds an SQLite trigger that aborts every chosen statement on a table with "disk trouble", named
 * fail_<table>_<event>.
 */
#include "failon.h"

#include "data/dataset.h"
#include "data/engine/database.h"

namespace snv::test {

void failOn(const QString &table, const QString &event)
{
    data::currentDataSet().db().execute(
        QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END").arg(table, event));
}

} // namespace snv::test

// For the library tests: what the tables and lists hold afterwards, and selecting list rows.
#pragma once

#include "catalogueseed.h"
#include "requirechild.h"

#include <QStringList>
#include <QVariant>

class QListWidget;
class QWidget;

namespace snv::test {

// The first column of every row of `sql`, as texts.
QStringList column(const QString &sql, const QVariantList &params = {});
QStringList entries(const QListWidget *list);
QList<int> ids(const QListWidget *list);
// Selects these rows of `list` (extended selection) and makes `current` the current row.
void selectRows(QListWidget *list, const QList<int> &rows, int current);

} // namespace snv::test

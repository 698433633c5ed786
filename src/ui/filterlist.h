// Turns the program's "Description|*.a;*.b|Other|*.c|" filter texts into Qt's name filters.
#pragma once

#include <QStringList>

namespace snv::ui {

// One "Description (*.a *.b)" entry per description/pattern pair. A description that already
// ends in a bracketed pattern list has that list replaced by the real patterns.
QStringList qtNameFilters(const QString &filter);

} // namespace snv::ui

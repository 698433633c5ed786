// Fills an occasion drop-down list from the Occasion recordset, keeping or choosing its selection.
#pragma once

class QComboBox;

namespace snv::data {
class Recordset;
}

namespace snv::library {

// Refills `list` from `occasions` (text Occasion, Qt::UserRole the numeric OccasionID) and
// selects the occasion of `record`'s current row, or, without a record, the entry that was
// selected before. Nothing is selected when that occasion is not in the list. `list` keeps the
// item model a QComboBox comes with; it is sized by a number of characters, not by its names.
void FillOccasionList(QComboBox *list, data::Recordset &occasions, data::Recordset *record = nullptr);

} // namespace snv::library

// What sets the Occasion library and the People library apart: the table they keep, the card
// tables that refer to it, and the title of their delete question. All else is shared.
#pragma once

#include <QString>

namespace snv::data {
class DataSet;
class Recordset;
} // namespace snv::data

namespace snv::catalogue {

struct ReferenceTable {
    QString table;
    // Empty: the reference is a field of the card row itself (blanked on delete). Otherwise the
    // table holds link rows of the card named by this field (removed on delete).
    QString ownerField;
};

struct LibraryKind {
    QString table;   // "Occasion" / "People"
    QString idField; // also the name of the free-identifier table and of the NextID kind
    QString nameField;
    ReferenceTable photoCards, albumCards;
    data::Recordset &(data::DataSet::*shared)(); // the shared table recordset
    bool dropIncompleteOnLoad;                   // rows with a Null name or identifier
    QString deleteTitle;
    QString windowCaption; // names the area of an error report

    data::Recordset &recordset() const;
};

const LibraryKind &occasionKind();
const LibraryKind &peopleKind();

inline const QString MergeTitle = QStringLiteral("Merge Names");

} // namespace snv::catalogue

/*
 * Builds the two fixed LibraryKind descriptions, each once on first call. It also reaches a kind's
 * shared recordset on whichever data set is current.
 */
#include "librarykind.h"

#include "data/dataset.h"

namespace snv::catalogue {

data::Recordset &LibraryKind::recordset() const
{
    // Calls the kind's member-function pointer on the current data set, so the recordset follows a
    // switch of data set.
    return (data::currentDataSet().*shared)();
}

const LibraryKind &occasionKind()
{
    // Occasion references are fields of the Photo and Selection rows, so ownerField stays empty.
    // People use link tables keyed by PhotoID and SelectionID.
    static const LibraryKind kind{
        .table = QStringLiteral("Occasion"),
        .idField = QStringLiteral("OccasionID"),
        .nameField = QStringLiteral("Occasion"),
        .photoCards = {QStringLiteral("Photo"), {}},
        .albumCards = {QStringLiteral("Selection"), {}},
        .shared = &data::DataSet::occasion,
        .dropIncompleteOnLoad = true,
        .deleteTitle = QStringLiteral("Occasion"),
        .windowCaption = QStringLiteral("Occasion Library"),
    };
    return kind;
}

const LibraryKind &peopleKind()
{
    static const LibraryKind kind{
        .table = QStringLiteral("People"),
        .idField = QStringLiteral("PeopleID"),
        .nameField = QStringLiteral("Name"),
        .photoCards = {QStringLiteral("PhotoPeople"), QStringLiteral("PhotoID")},
        .albumCards = {QStringLiteral("SelectionPeople"), QStringLiteral("SelectionID")},
        .shared = &data::DataSet::people,
        .dropIncompleteOnLoad = false,
        .deleteTitle = QStringLiteral("Delete Name"),
        .windowCaption = QStringLiteral("Content Names Library"),
    };
    return kind;
}

} // namespace snv::catalogue

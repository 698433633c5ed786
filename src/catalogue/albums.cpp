#include "albums.h"

#include "data/dataset.h"
#include "data/engine/database.h"

namespace snv::catalogue {

void deleteAlbum(const QString &selectionId)
{
    data::Database &db = data::currentDataSet().db();
    data::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Selection WHERE SelectionID = ?1"), {selectionId});
    db.execute(QStringLiteral("DELETE FROM SelectionPeople WHERE SelectionID = ?1"), {selectionId});
    db.execute(QStringLiteral("DELETE FROM SelectionPhoto WHERE SelectionID = ?1"), {selectionId});
    tx.commit();
}

} // namespace snv::catalogue

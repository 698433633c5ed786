#include "libraryfixture.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

#include <QItemSelectionModel>
#include <QListWidget>

namespace snv::test {

namespace {
data::Database &db() { return data::currentDataSet().db(); }
QVariant idText(int id) { return data::FormatID(id); }
QVariant optionalId(const QVariant &id) { return id.typeId() == QMetaType::Int ? idText(id.toInt()) : id; }
} // namespace

void addOccasion(int id, const QVariant &name)
{
    db().execute(QStringLiteral("INSERT INTO Occasion (OccasionID, Occasion) VALUES (?1, ?2)"), {idText(id), name});
}

void addPerson(int id, const QString &name)
{
    db().execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"), {idText(id), name});
}

void addPhoto(int id, const QVariant &occasionId)
{
    db().execute(QStringLiteral("INSERT INTO Photo (PhotoID, OccasionID) VALUES (?1, ?2)"),
                 {idText(id), optionalId(occasionId)});
}

void addAlbum(int id, const QVariant &occasionId)
{
    db().execute(QStringLiteral("INSERT INTO Selection (SelectionID, OccasionID) VALUES (?1, ?2)"),
                 {idText(id), optionalId(occasionId)});
}

void linkPhoto(int photoId, int personId)
{
    db().execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                 {idText(photoId), idText(personId)});
}

void linkAlbum(int albumId, int personId)
{
    db().execute(QStringLiteral("INSERT INTO SelectionPeople (SelectionID, PeopleID) VALUES (?1, ?2)"),
                 {idText(albumId), idText(personId)});
}

void setNextId(const QString &kind, int next)
{
    db().execute(QStringLiteral("DELETE FROM %1").arg(kind));
    db().execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?1)").arg(kind), {idText(next)});
}

QStringList column(const QString &sql, const QVariantList &params)
{
    QStringList values;
    auto rows = db().openQuery(sql, params);
    for (; !rows->eof(); rows->moveNext())
        values << (rows->value(0).isNull() ? QStringLiteral("<null>") : rows->text(0));
    return values;
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QList<int> ids(const QListWidget *list)
{
    QList<int> values;
    for (int row = 0; row < list->count(); ++row)
        values << list->item(row)->data(Qt::UserRole).toInt();
    return values;
}

void selectRows(QListWidget *list, const QList<int> &rows, int current)
{
    list->clearSelection();
    list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    for (int row : rows)
        list->item(row)->setSelected(true);
}

} // namespace snv::test

// Bringing a database file up to the current template: every table, field and index the
// template has and the file lacks is added, in one transaction. A data set records the version
// of the template it was last brought up to in the database header's user version, where every
// copy of the file (backups, compaction) keeps it and the Parameter table's numbering stays as
// it was.
#pragma once

#include "engine/tabledef.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace snv::data {

class Database;
class Workspace;

// The template version this program makes and upgrades to: raise it with every change to
// resources/template, and keep a fixture of the old version in tests/data/fixtures.
constexpr int CurrentSchemaVersion = 2;

// What the template has and a database file lacks.
struct SchemaGap {
    QList<TableDef> tables;
    QList<std::pair<QString, FieldDef>> fields;  // table, field
    QList<std::pair<QString, IndexDef>> indexes; // table, index (of a table that exists)
    bool isEmpty() const { return tables.isEmpty() && fields.isEmpty() && indexes.isEmpty(); }
    // "table Place", "field Photo.PlaceID", "index Photo.PlaceID".
    QStringList describe() const;
};

// Compares `db` with the template rows of `databaseKey` in the program's template.
SchemaGap FindSchemaGap(Workspace &workspace, Database &db, const QString &databaseKey);
// Adds what is missing; the caller runs it inside its transaction.
void CloseSchemaGap(Database &db, const SchemaGap &gap);

// The version a data set records; 0 for data sets made before versions were recorded.
int SchemaVersionOf(Database &db);
void SetSchemaVersion(Database &db, int version);

// Brings the open data set up to the template, after a checked backup copy of it when anything
// is added. A data set of a newer version is left as it is; when it lacks something this
// version needs it is refused (EngineError, a setup problem naming its version).
void UpgradeDataSet(Workspace &workspace, Database &db);

} // namespace snv::data

// New database files start as a copy of the empty "Template.cfg" and get their tables, fields
// and indexes from the rows of the template tables in "Template1.cfg".
#pragma once

#include "engine/tabledef.h"

#include <QString>

namespace snv::data {

class Workspace;

// DAO type code for a template type name ("dbText" -> 10); 0 for an unknown name.
int TemplateTypeCode(const QString &typeName);
// The template key that selects the rows for a database file name.
QString TemplateKeyFor(const QString &fileName);

// Creates folder + fileName from the template unless it exists (an existing file is never
// touched). Empty folder = the data path. Throws EngineError, with the error report's area set,
// and leaves no half-built file behind.
void CreateDatabaseFromTemplate(Workspace &workspace, const QString &fileName, const QString &folder = {});
// The tables of `databaseKey` as the program's template defines them; throws EngineError.
QList<TableDef> TemplateTables(Workspace &workspace, const QString &databaseKey);
// True when `path` is a file the template build left unfinished: empty, or short of tables
// while every table it has is empty (so it holds nothing and may be made again).
bool LeftUnfinished(Workspace &workspace, const QString &path);
// Makes `targetPath` (replaced if it exists) a copy of the template with the tables of
// `databaseKey`, in place and without any message; throws EngineError.
void BuildFromTemplate(Workspace &workspace, const QString &targetPath, const QString &databaseKey);

inline const QString TemplateFileName = QStringLiteral("Template.cfg");
inline const QString TemplateRowsFileName = QStringLiteral("Template1.cfg");

} // namespace snv::data

// Identifiers issued by the program (six-digit texts, long integers for stored images) and the
// numbered parameters kept with the data set.
#pragma once

#include <QString>
#include <optional>

namespace snv::data {

class Database;
class Recordset;

// A fresh identifier of "PhotoID", "OccasionID", "PeopleID" or "SelectionID", lowest handed-back
// one first; empty text for any other kind.
QString NextID(const QString &kind);
QString FormatID(int n);
// The same scheme over an image identifier table (field "ImageID", first value 1).
qint64 NextImageID(Recordset &ids);

// Reads parameter `number` when no value is given, writes it otherwise (empty is stored as "-").
// Throws EngineError when the value cannot be read or written: a lost write is never reported
// as done, and an unreadable parameter is never taken for an empty one.
QString ParameterValue(Database &db, int number, const std::optional<QString> &value = std::nullopt);

inline const QString ParameterNotPassed = QStringLiteral("PARAMETER VALUE IS NOT HAS BEEN PASSED");

namespace parameter {
constexpr int ContentProtection = 9;
constexpr int ContentPassword = 10;
constexpr int CopyToFolder = 71;
constexpr int MoveToFolder = 72;
constexpr int PcfKey = 239;
constexpr int AlbumImageTop = 811;
constexpr int AlbumImageLeft = 812;
} // namespace parameter

} // namespace snv::data

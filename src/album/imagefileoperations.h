// Renaming, copying and moving image files for the album thumbnails. Each returns empty text
// when it succeeded, else the system's description of the failure; a failure leaves the files
// as they were. The caller has asked before any of them replaces an existing file.
#pragma once

#include <QString>

namespace snv::album {

// Refuses to replace an existing `to`, even one that appears while it runs.
QString renameImageFile(const QString &from, const QString &to);
// Replaces `to` in one step (it is either the old file or the complete copy).
QString copyImageFile(const QString &from, const QString &to);
// Replaces `to` in one step; across file systems by a copy that is complete before `from` goes.
QString moveImageFile(const QString &from, const QString &to);

} // namespace snv::album

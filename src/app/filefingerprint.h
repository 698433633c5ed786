// What identifies a file's content: its size, modification time and SHA-256. The file is read
// once, front to back in large blocks; a file that changes while it is read is told apart from
// one that cannot be read.
#pragma once

#include <QString>

namespace snv {

class TaskControl;

struct FileFingerprint {
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch (UTC)
    QString sha256;      // 64 lower-case hex digits; empty when unknown

    bool isKnown() const { return size >= 0 && !sha256.isEmpty(); }
    bool sameContent(const FileFingerprint &other) const { return size == other.size && sha256 == other.sha256; }
};

enum class FingerprintStatus { Read, Missing, Unreadable, Changing };

struct FingerprintReading {
    FingerprintStatus status = FingerprintStatus::Missing;
    FileFingerprint fingerprint;
    QString error; // why a file could not be read, in the system's words
};

// Hashes `path` (a regular file; links followed). A file that changed while it was read is read
// again, and told as Changing when it keeps changing. `control` (optional) is checked between
// blocks and throws TaskCancelled.
FingerprintReading fingerprintFile(const QString &path, const TaskControl *control = nullptr);

// Size and modification time only (no hash); a missing or unreadable file has size -1.
FileFingerprint fileStamp(const QString &path);

} // namespace snv

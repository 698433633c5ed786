/*
 * Low-level file steps built on POSIX calls so that a change survives a crash. A file is written
 * under a ".building" name, fsync'd, renamed over its final name with rename(2), and then the
 * folder is fsync'd so the new entry is on disk as well. CopyFileDurably chains these steps, and
 * RemoveUnfinishedBuilds clears whatever a build cut short left behind. Failed calls become
 * EngineError DiskIo carrying the strerror text.
 */
#include "durablefile.h"

#include "engine/engineerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace snv::data {

namespace {

// Reads errno when it is called, so it must come straight after the failing call, before anything
// else can change errno.
[[noreturn]] void diskFailure(const QString &what, const QString &path)
{
    throw EngineError(jet::DiskIo,
                      QStringLiteral("%1 '%2': %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

QString BuildingNameFor(const QString &path)
{
    return path + QStringLiteral(".building");
}

void FlushToDisk(const QString &path)
{
    // Opening read-only works on folders too, which is how a folder's entries get synced after a
    // rename.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        diskFailure(QStringLiteral("Could not open"), path);
    // The descriptor is closed before rc is checked, so a failed fsync does not leak it.
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        diskFailure(QStringLiteral("Could not write to disk"), path);
}

void ReplaceFile(const QString &from, const QString &to)
{
    // rename(2) replaces `to` in one step within a filesystem. Flushing the folder afterwards
    // makes the new name survive a power cut.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        diskFailure(QStringLiteral("Could not rename '%1' to").arg(from), to);
    FlushToDisk(QFileInfo(to).absolutePath());
}

bool RemoveDatabaseFile(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    // Returns true both when the file was already absent and when its removal succeeds. The side
    // files go first, so no leftover journal remains for the next file of that name.
    return !QFile::exists(path) || QFile::remove(path);
}

void RemoveUnfinishedBuilds(const QString &folder)
{
    const QDir dir(folder);
    // Hidden and System are included so that no leftover build escapes the listing.
    for (const QString &name : dir.entryList({QStringLiteral("*.building")}, QDir::Files | QDir::Hidden | QDir::System))
        RemoveDatabaseFile(dir.filePath(name));
    // A journal whose file is gone already.
    for (const QString &name : dir.entryList({QStringLiteral("*.building-journal"), QStringLiteral("*.building-wal"),
                                              QStringLiteral("*.building-shm")},
                                             QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

void CopyFileDurably(const QString &from, const QString &to)
{
    const QString building = BuildingNameFor(to);
    // A stale building file from an earlier cut-short copy has to go first, because QFile::copy
    // fails when its target exists.
    QFile::remove(building);
    QFile source(from);
    if (!source.copy(building))
        throw EngineError(jet::DiskIo,
                          QStringLiteral("Could not copy '%1' to '%2': %3").arg(from, to, source.errorString()));
    // Copies of read-only installed files must be writable in the data set.
    QFile::setPermissions(building, QFile::permissions(building) | QFileDevice::WriteOwner);
    // The contents are flushed before the rename. In the other order, a crash could leave the
    // final name pointing at data that was never written.
    FlushToDisk(building);
    ReplaceFile(building, to);
}

} // namespace snv::data

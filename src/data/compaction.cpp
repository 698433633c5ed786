#include "compaction.h"

#include "app/appcontext.h"
#include "credentials.h"
#include "dataset.h"
#include "engine/engineerror.h"
#include "engine/workspace.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace snv::data {

namespace {

// The compacted copy must be on disk before it replaces the original.
void flushToDisk(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw EngineError(jet::DiskIo, QStringLiteral("Could not write '%1' to disk.").arg(path));
    }
    ::close(fd);
    const QByteArray folder = QFile::encodeName(ctx().dataPath);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#else
    Q_UNUSED(path)
#endif
}

} // namespace

void CompactDataSetFile()
{
    const QString source = ctx().dataPath + DataSetFileName;
    const QString target = ctx().dataPath + CompactedFileName;

    if (QFile::exists(target) && !QFile::remove(target))
        throw EngineError(jet::DiskIo, QStringLiteral("Could not delete '%1'.").arg(target));
    const auto workspace = LogOnWorkspace();
    try {
        workspace->compactDatabase(source, target, engineCredentials().connectText());
        flushToDisk(target);
    } catch (const EngineError &) {
        QFile::remove(target);
        throw;
    }
    // A log left beside the original would be replayed into the new file: never swap then.
    if (QFile::exists(source + QStringLiteral("-wal")))
        throw EngineError(jet::DiskIo, QStringLiteral("'%1' is still in use.").arg(source));
    // One rename replaces the data set: at every moment one complete "Snapvale.cfg" exists.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(target).constData(), QFile::encodeName(source).constData(), error);
    if (error)
        throw EngineError(jet::DiskIo, QStringLiteral("Could not replace '%1': %2").arg(source, QString::fromStdString(error.message())));
    flushToDisk(source);
}

} // namespace snv::data

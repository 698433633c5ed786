/*
 * Takes paths apart and joins them, with both '/' and '\' counted as separators, since virtual
 * store paths keep backslashes everywhere. The splitting helpers share lastSeparator and
 * extensionDot, so a dot in a folder name never counts as an extension. Also opens a path only
 * when it is a regular file, and picks the case rule for comparing names.
 */
#include "filehelpers.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace snv::app {

namespace {

qsizetype lastSeparator(const QString &path)
{
    // lastIndexOf gives -1 when a separator is absent, so the result is -1 only when neither
    // occurs.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The last "." that belongs to the file name, not to a folder of the path; -1 when none.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.b/c" has its dot at 1 before the separator at 3, so it has no extension; "c.tar.gz" gives
    // the dot before "gz".
    return dot > lastSeparator(name) ? dot : -1;
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

} // namespace

std::unique_ptr<QFile> OpenRegularFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would wait for a writer), then checked on the open file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Once the file is known to be regular, O_NONBLOCK is cleared so reads through QFile wait
    // normally. On any failure the descriptor is closed here, because QFile has not taken it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
#else
    // Elsewhere the regular-file check and the open are two separate steps; isFile follows links.
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
        return nullptr;
#endif
    return file;
}

bool FileExists(const QString &path)
{
    // Blank or whitespace-only paths are refused before any lookup, and a folder counts as not
    // existing.
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool IsVirtualFolder(const QString &folder)
{
    return folder.startsWith(QLatin1String("@:"));
}

Qt::CaseSensitivity PathCase(const QString &folder)
{
    // Virtual folders compare without regard to case on every platform.
    if (IsVirtualFolder(folder))
        return Qt::CaseInsensitive;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool SameImagePath(const QString &folderA, const QString &fileA, const QString &folderB, const QString &fileB)
{
    const Qt::CaseSensitivity rule = PathCase(folderA);
    // One rule, taken from folderA alone, governs both the folder and the file-name comparison.
    return folderA.compare(folderB, rule) == 0 && fileA.compare(fileB, rule) == 0;
}

QString JoinPath(const QString &folder, const QString &name)
{
    // An empty folder gives the bare name. "C:\img" with "a.jpg" gives "C:\img\a.jpg", and
    // "/home/x" gives "/home/x/a.jpg".
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder + name;
    const bool backslash = IsVirtualFolder(folder) || folder.contains(QLatin1Char('\\'));
    return folder + (backslash ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

QString FolderOf(const QString &path)
{
    const qsizetype at = lastSeparator(path);
    // A trailing separator is cut off: "a/b/" gives "a/b", and FileNameOf then gives empty text.
    return at < 0 ? path : path.left(at);
}

QString FileNameOf(const QString &path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? path : path.mid(at + 1);
}

QString NameWithoutExtension(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString ExtensionOf(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString WithTrailingSeparator(const QString &folder)
{
    // A '/' is added only when neither separator already ends the folder.
    return endsWithSeparator(folder) ? folder : folder + QLatin1Char('/');
}

} // namespace snv::app

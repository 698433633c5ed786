#include "filehelpers.h"

#include <QFileInfo>

namespace snv {

namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The last "." that belongs to the file name, not to a folder of the path; -1 when none.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > lastSeparator(name) ? dot : -1;
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

} // namespace

bool FileExists(const QString &path)
{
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
    return folderA.compare(folderB, rule) == 0 && fileA.compare(fileB, rule) == 0;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder + name;
    const bool backslash = IsVirtualFolder(folder) || folder.contains(QLatin1Char('\\'));
    return folder + (backslash ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

QString FolderOf(const QString &path)
{
    const qsizetype at = lastSeparator(path);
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
    return endsWithSeparator(folder) ? folder : folder + QLatin1Char('/');
}

} // namespace snv

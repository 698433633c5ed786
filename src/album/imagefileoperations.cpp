/*
 * Renames, copies and moves image files. Each operation returns an empty string on success and
 * otherwise a message for the user built from errno, Qt's file error text or a fixed sentence. A
 * move first tries a plain rename and, across file systems, falls back to a copy followed by
 * removing the source.
 */
#include "imagefileoperations.h"

#include "app/filehelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace snv::album {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool samePath(const QString &a, const QString &b)
{
    // Absolute paths are compared, so "a/../b" and "b" match; symbolic links are not followed.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

QString renameImageFile(const QString &from, const QString &to)
{
    // Renaming a file to its own name succeeds with nothing done, whereas copy and move refuse it.
    if (samePath(from, to))
        return {};
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The refusal must be part of the rename itself: a file that appears at `to` after a check
    // would otherwise be overwritten.
    int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) { // a file system without RENAME_NOREPLACE: a hard link refuses as well
        // link fails with EEXIST when the target exists, giving the same refusal as
        // RENAME_NOREPLACE.
        result = ::link(source.constData(), target.constData());
        if (result == 0)
            ::unlink(source.constData());
    }
    if (result == 0)
        return {};
    if (errno == EEXIST)
        return QStringLiteral("A file named '%1' already exists.").arg(QFileInfo(to).fileName());
    return systemError(errno);
}

QString copyImageFile(const QString &from, const QString &to)
{
    if (samePath(from, to))
        return QStringLiteral("A file cannot be copied onto itself.");
    const std::unique_ptr<QFile> source = app::OpenRegularFile(from);
    if (!source)
        return QFileInfo::exists(from) ? QStringLiteral("It is not a regular file.") : systemError(ENOENT);
    QFile &in = *source;
    // QSaveFile writes to a temporary file and puts it at `to` only on commit, so an early return
    // leaves any existing `to` untouched.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    // A read error returns -1 and ends the loop just as end of file does; the error check below
    // tells the two apart.
    for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;)
        if (out.write(buffer.constData(), n) != n)
            return out.errorString();
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    if (!out.commit())
        return out.errorString();
    return {};
}

QString moveImageFile(const QString &from, const QString &to)
{
    if (samePath(from, to))
        return QStringLiteral("A file cannot be moved onto itself.");
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    // EXDEV means the two paths lie on different file systems, where rename cannot work, so the
    // move becomes a copy followed by a removal.
    if (errno != EXDEV)
        return systemError(errno);
    if (const QString failure = copyImageFile(from, to); !failure.isEmpty())
        return failure;
    QFile source(from);
    if (!source.remove())
        return source.errorString(); // the copy is complete; the original stays too
    return {};
}

} // namespace snv::album

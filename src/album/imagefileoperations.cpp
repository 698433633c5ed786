#include "imagefileoperations.h"

#include "app/filehelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace snv::album {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

QString renameImageFile(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) && !samePath(from, to))
        return QStringLiteral("A file named '%1' already exists.").arg(QFileInfo(to).fileName());
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemError(errno);
    return {};
}

QString copyImageFile(const QString &from, const QString &to)
{
    if (samePath(from, to))
        return QStringLiteral("A file cannot be copied onto itself.");
    const std::unique_ptr<QFile> source = app::OpenRegularFile(from);
    if (!source)
        return QFileInfo::exists(from) ? QStringLiteral("It is not a regular file.") : systemError(ENOENT);
    QFile &in = *source;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QByteArray buffer(1 << 20, Qt::Uninitialized);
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

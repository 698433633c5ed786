// Image files of a folder.
#include "imagefiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QImageReader>
#include <QSet>

namespace snv::shell {

QFileInfoList imageFilesIn(const QString &folder)
{
    // QDir takes empty text for the working folder, which nobody asked for.
    if (folder.trimmed().isEmpty())
        return {};
    // One look-up a file: matching each name against every format's pattern cost more than
    // the listing itself in a folder of thousands.
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            set.insert(QString::fromLatin1(format).toLower());
        return set;
    }();
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    files.removeIf([](const QFileInfo &file) { return !suffixes.contains(file.suffix().toLower()); });
    return files;
}

QString storedFolderName(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    return QDir::toNativeSeparators(path);
}

QString joinPath(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

bool moveToTrash(const QString &path, QString &failure)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Where the home trash cannot be made, QFile::moveToTrash (Qt 6.4) moves the file into a
    // "files" folder of the current directory and reports success: make sure it exists first.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (!QFileInfo(trash).isDir()) {
        if (!QDir().mkpath(trash)) {
            failure = QStringLiteral("There is no trash folder (%1).").arg(QDir::toNativeSeparators(trash));
            return false;
        }
        QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
#endif
    QFile file(path);
    if (file.moveToTrash())
        return true;
    failure = file.errorString();
    return false;
}

} // namespace snv::shell

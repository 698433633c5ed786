// Image files of a folder.
#include "imagefiles.h"

#include <QDir>
#include <QImageReader>

namespace snv::shell {

QStringList imageNameFilters()
{
    static const QStringList filters = [] {
        QStringList list;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            list << QStringLiteral("*.") + QString::fromLatin1(format);
        return list;
    }();
    return filters;
}

QFileInfoList imageFilesIn(const QString &folder)
{
    // QDir takes empty text for the working folder, which nobody asked for.
    if (folder.trimmed().isEmpty())
        return {};
    QDir dir(folder);
    return dir.entryInfoList(imageNameFilters(), QDir::Files | QDir::Readable,
                             QDir::Name | QDir::IgnoreCase);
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

} // namespace snv::shell

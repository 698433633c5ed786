// EXIF date reading through Exiv2.
#include "photodate.h"

#include "app/filehelpers.h"

#include <exiv2/exiv2.hpp>

namespace snv::components {

namespace {
QDateTime parseExifDate(const std::string &text)
{
    return QDateTime::fromString(QString::fromStdString(text).trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}
} // namespace

QDateTime dateTaken(const QString &path)
{
    return exifDate(path, {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime"});
}

QDateTime exifDate(const QString &path, std::initializer_list<const char *> keys)
{
    // Exiv2 opens by name: it is given the regular file this process has open, never the name,
    // which may lead to a FIFO that would block the reader for ever.
    const std::unique_ptr<QFile> file = app::OpenRegularFile(path);
    if (!file)
        return {};
#ifdef Q_OS_LINUX
    const QString opened = QStringLiteral("/proc/self/fd/%1").arg(file->handle());
#else
    const QString opened = path;
#endif
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(opened).toStdString());
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        for (const char *key : keys) {
            const auto it = exif.findKey(Exiv2::ExifKey(key));
            if (it != exif.end()) {
                const QDateTime date = parseExifDate(it->toString());
                if (date.isValid())
                    return date;
            }
        }
    } catch (const Exiv2::Error &) {
        // Not an image Exiv2 knows, or unreadable: no date.
    } catch (const std::exception &) {
        // A damaged file can make the parser fail in other ways (allocation, ranges): no date.
    }
    return {};
}

} // namespace snv::components

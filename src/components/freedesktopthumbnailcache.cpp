// The shared thumbnail cache: lookup with staleness checks, and atomic writes.
#include "freedesktopthumbnailcache.h"
#include "thumbnaildecoder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <sys/stat.h>

namespace snv::components {

namespace {

// Text keys written into each thumbnail PNG and checked on reading; Size is optional when reading.
const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString SizeKey = QStringLiteral("Thumb::Size");
const QString NormalFolder = QStringLiteral("normal");
const QString LargeFolder = QStringLiteral("large");

// Whole seconds, so a stored value matches only a file modified in the same second.
QString mtimeText(const QFileInfo &file)
{
    return QString::number(file.lastModified().toSecsSinceEpoch());
}

// Cache folders are private to the user, as file managers make them.
bool makePrivateFolder(const QString &path)
{
    // Walks up to the nearest existing folder, then creates each missing level with mode 0700 on
    // the way back down; the recursion ends at "/", which exists.
    if (QFileInfo(path).isDir())
        return true;
    const bool parentMade = makePrivateFolder(QFileInfo(path).path());
    // A mkdir that fails because another process made the folder meanwhile still counts as
    // success, since the folder is checked again.
    return parentMade && (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir());
}

// A thumbnail kept in `folder` is current when it names this file and this version of it.
QImage readCurrent(const QString &folder, const QString &fileName, const QFileInfo &file, const QString &uri, int side)
{
    QImageReader reader(QDir(folder).filePath(fileName), "png");
    const QImage image = reader.read();
    // An image larger than its folder's side is rejected, so an oversized file in "normal" is not
    // served as a normal thumbnail.
    if (image.isNull() || image.width() > side || image.height() > side)
        return {};
    // A thumbnail naming another URI, or an earlier modification time of this file, counts as
    // missing.
    if (image.text(UriKey) != uri || image.text(MTimeKey) != mtimeText(file))
        return {};
    const QString size = image.text(SizeKey);
    // Checked only when the thumbnail's writer recorded a size.
    if (!size.isEmpty() && size != QString::number(file.size()))
        return {};
    return image;
}

QString thumbnailName(const QString &uri)
{
    // Lower-case hex MD5 of the UTF-8 URI plus ".png", so every program that hashes the same URI
    // finds the same file.
    return QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

} // namespace

FreedesktopThumbnailCache::FreedesktopThumbnailCache(const QString &root)
    : m_root(root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                     + QStringLiteral("/thumbnails")
                            : root)
{}

QString FreedesktopThumbnailCache::uriOf(const QString &path)
{
    // Made absolute first, so a relative path and its absolute form give the same URI and
    // thumbnail name.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

QString FreedesktopThumbnailCache::normalPath(const QString &path) const
{
    return QDir(m_root + QLatin1Char('/') + NormalFolder).filePath(thumbnailName(uriOf(path)));
}

QImage FreedesktopThumbnailCache::find(const QFileInfo &file) const
{
    const QString uri = uriOf(file.absoluteFilePath());
    const QString name = thumbnailName(uri);
    // "normal" is tried first; "large", with sides up to 256 px, only when "normal" holds nothing
    // current.
    QImage image = readCurrent(m_root + QLatin1Char('/') + NormalFolder, name, file, uri, NormalSide);
    if (image.isNull())
        image = readCurrent(m_root + QLatin1Char('/') + LargeFolder, name, file, uri, 2 * NormalSide);
    return image;
}

bool FreedesktopThumbnailCache::store(const QFileInfo &file, const QImage &thumbnail) const
{
    const QString folder = m_root + QLatin1Char('/') + NormalFolder;
    // A null thumbnail is not written and reports false.
    if (thumbnail.isNull() || !makePrivateFolder(folder))
        return false;
    // The tags go on a copy, leaving the caller's image untouched.
    QImage tagged = thumbnail;
    const QString uri = uriOf(file.absoluteFilePath());
    tagged.setText(UriKey, uri);
    tagged.setText(MTimeKey, mtimeText(file));
    tagged.setText(SizeKey, QString::number(file.size()));
    tagged.setText(QStringLiteral("Software"), QStringLiteral("Snapvale"));
    // Written beside its place and renamed over it: another program never reads half a file.
    QTemporaryFile partial(folder + QStringLiteral("/snapvale-XXXXXX.png"));
    // The flush writes the buffered PNG data to the file before it is renamed.
    if (!partial.open() || !tagged.save(&partial, "PNG") || !partial.flush())
        return false;
    const QString target = QDir(folder).filePath(thumbnailName(uri));
    // On any failure up to here `partial` keeps auto-removal and is deleted when it goes out of
    // scope.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // After the rename the temporary name no longer exists, so nothing is to be removed on
    // destruction.
    partial.setAutoRemove(false);
    return true;
}

QImage cachedThumbnail(const FreedesktopThumbnailCache &cache, const QString &path, QSize box)
{
    const QFileInfo file(path);
    // Files inside the cache itself are not cached, so no thumbnail is made of a thumbnail.
    const bool cacheable = file.isFile() && !file.absoluteFilePath().startsWith(cache.root() + QLatin1Char('/'));
    // The cache keeps normal-size thumbnails: a larger picture (the card's preview) is decoded.
    const bool fits =
        box.width() <= FreedesktopThumbnailCache::NormalSide && box.height() <= FreedesktopThumbnailCache::NormalSide;
    // These cases are decoded straight to the asked box and never stored.
    if (!cacheable || !fits)
        return decodeThumbnail(path, box);
    QImage thumbnail = cache.find(file);
    if (thumbnail.isNull()) {
        // A miss is decoded at the full normal size rather than at the box, so the stored
        // thumbnail serves any smaller box later.
        thumbnail =
            decodeThumbnail(path, {FreedesktopThumbnailCache::NormalSide, FreedesktopThumbnailCache::NormalSide});
        // A failed store is ignored; the decoded image is still returned.
        cache.store(file, thumbnail);
    }
    // Only shrinks: a thumbnail already inside the box is returned at its own size.
    if (thumbnail.width() > box.width() || thumbnail.height() > box.height())
        // The fitted size keeps the shape; keeping it again would round a pixel off.
        thumbnail = thumbnail.scaled(fitSize(thumbnail.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return thumbnail;
}

} // namespace snv::components

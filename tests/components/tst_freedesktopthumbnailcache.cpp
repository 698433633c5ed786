// The shared thumbnail cache: file names and tags as file managers write them, hits, stale
// entries, atomic writes, an unwritable cache, and the thumbnail control filling it.
#include "testenvironment.h"
#include "waits.h"
#include "testimages.h"

#include "app/appcontext.h"
#include "components/freedesktopthumbnailcache.h"
#include "components/thumbnailframe.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::components;

namespace {
// The size of a normal thumbnail, asked for by every lookup here.
const QSize Box(128, 96);

// A thumbnail no decoder would make from the test images: a hit returns exactly this.
QImage marker(QSize size = {128, 96})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

bool isMarker(const QImage &image)
{
    // Only the center pixel is tested; the generated photos are gradients of another colour, so a
    // decoded thumbnail never matches.
    return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
}
} // namespace

class TestFreedesktopThumbnailCache : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    QString photo(const QString &name = QStringLiteral("photo.jpg"))
    {
        const QString path = m_env->root() + QLatin1Char('/') + name;
        // qFatal is used because the helper returns a path, not a test result.
        if (!test::writeTestImage(path, {800, 600}, Qt::darkBlue))
            qFatal("cannot write test image");
        return path;
    }
    FreedesktopThumbnailCache cache() const { return FreedesktopThumbnailCache(m_env->thumbnailFolder()); }

private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void namesFilesAsFileManagersDo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        // Each row pairs a path with the URI it must map to.
        QTest::newRow("plain") << "/home/ann/Pictures/a.jpg"
                               << "file:///home/ann/Pictures/a.jpg";
        // A blank becomes %20 and # becomes %23.
        QTest::newRow("blank and hash") << "/home/ann/My photos/#1.jpg"
                                        << "file:///home/ann/My%20photos/%231.jpg";
        // The Ä is written as its UTF-8 bytes, %C3%84.
        QTest::newRow("accent") << "/home/ann/Ärzte.png"
                                << "file:///home/ann/%C3%84rzte.png";
    }
    void namesFilesAsFileManagersDo()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(FreedesktopThumbnailCache::uriOf(path), uri);
        // The expected file name is the hex MD5 of the URI's UTF-8 bytes, with .png, under
        // normal/.
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
        QCOMPARE(cache().normalPath(path),
                 m_env->thumbnailFolder() + QStringLiteral("/normal/") + md5 + QStringLiteral(".png"));
    }

    void aMissDecodesAndKeepsATaggedThumbnail()
    {
        const QString path = photo();
        // On a miss the 800 by 600 photo is decoded down to 128 by 96, which keeps its 4:3 shape.
        const QImage thumb = cachedThumbnail(cache(), path, Box);
        QCOMPARE(thumb.size(), QSize(128, 96));
        QImageReader kept(cache().normalPath(path));
        QCOMPARE(kept.format(), QByteArray("png"));
        const QImage stored = kept.read();
        QCOMPARE(stored.size(), QSize(128, 96));
        QCOMPARE(stored.text(QStringLiteral("Thumb::URI")), FreedesktopThumbnailCache::uriOf(path));
        // The tag holds the file's modification time in whole seconds since the epoch.
        QCOMPARE(stored.text(QStringLiteral("Thumb::MTime")),
                 QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
        // Private to the user, and nothing half-written left beside it.
        QCOMPARE(QFileInfo(m_env->thumbnailFolder() + QStringLiteral("/normal")).permissions() & 0x0077,
                 QFileDevice::Permissions());
        // Only the finished thumbnail is in the folder.
        QCOMPARE(QDir(m_env->thumbnailFolder() + QStringLiteral("/normal")).entryList(QDir::Files).size(), 1);
    }

    void aCurrentThumbnailIsUsedWithoutDecoding_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("normal") << "normal" << QSize(128, 96) << QSize(128, 96);
        // A 256 by 192 thumbnail from the large folder is used too, scaled down to the 128 by 96
        // box.
        QTest::newRow("large, made smaller") << "large" << QSize(256, 192) << QSize(128, 96);
    }
    void aCurrentThumbnailIsUsedWithoutDecoding()
    {
        QFETCH(QString, folder);
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        const QString path = photo();
        const QFileInfo file(path);
        QImage kept = marker(size);
        kept.setText(QStringLiteral("Thumb::URI"), FreedesktopThumbnailCache::uriOf(path));
        kept.setText(QStringLiteral("Thumb::MTime"), QString::number(file.lastModified().toSecsSinceEpoch()));
        const QString where = m_env->thumbnailFolder() + QLatin1Char('/') + folder;
        QVERIFY(QDir().mkpath(where));
        // The file name is the same in normal/ and large/; only the folder changes.
        QVERIFY(kept.save(where + QLatin1Char('/') + QFileInfo(cache().normalPath(path)).fileName(), "PNG"));
        const QImage thumb = cachedThumbnail(cache(), path, Box);
        QVERIFY(isMarker(thumb));
        QCOMPARE(thumb.size(), shown);
    }

    void aStaleThumbnailIsNeverShown_data()
    {
        QTest::addColumn<int>("mtimeShift");
        QTest::addColumn<bool>("otherUri");
        QTest::addColumn<qint64>("sizeShift");
        // A positive shift writes an MTime earlier than the file's and a negative one a later
        // time. Either must make the thumbnail stale, as must a URI for another path or a size one
        // byte off.
        QTest::newRow("file changed since") << 60 << false << qint64(0);
        QTest::newRow("file changed before (restored backup)") << -3600 << false << qint64(0);
        QTest::newRow("made for another file") << 0 << true << qint64(0);
        QTest::newRow("same time, other size") << 0 << false << qint64(1);
    }
    void aStaleThumbnailIsNeverShown()
    {
        QFETCH(int, mtimeShift);
        QFETCH(bool, otherUri);
        QFETCH(qint64, sizeShift);
        const QString path = photo();
        const QFileInfo file(path);
        QImage kept = marker();
        kept.setText(QStringLiteral("Thumb::URI"),
                     FreedesktopThumbnailCache::uriOf(otherUri ? path + QStringLiteral("x") : path));
        kept.setText(QStringLiteral("Thumb::MTime"),
                     QString::number(file.lastModified().toSecsSinceEpoch() - mtimeShift));
        kept.setText(QStringLiteral("Thumb::Size"), QString::number(file.size() + sizeShift));
        QVERIFY(QDir().mkpath(m_env->thumbnailFolder() + QStringLiteral("/normal")));
        QVERIFY(kept.save(cache().normalPath(path), "PNG"));

        // find must reject the stale entry, so cachedThumbnail decodes the photo again.
        QVERIFY(cache().find(file).isNull());
        const QImage thumb = cachedThumbnail(cache(), path, Box);
        QCOMPARE(thumb.size(), QSize(128, 96));
        QVERIFY(!isMarker(thumb));
        // The stale one is replaced by one of this version.
        QVERIFY(!isMarker(cache().find(file)));
        QVERIFY(!cache().find(file).isNull());
    }

    void anUnwritableCacheStillShowsThumbnails_data()
    {
        QTest::addColumn<QString>("blocked");
        // An empty suffix puts a plain file where the cache folder itself should be; "/normal"
        // does it for the normal subfolder only.
        QTest::newRow("cache folder is a file") << "";
        QTest::newRow("normal folder is a file") << "/normal";
    }
    void anUnwritableCacheStillShowsThumbnails()
    {
        QFETCH(QString, blocked);
        QDir().mkpath(m_env->thumbnailFolder());
        // The directory just made is removed when it is the one to be blocked, so the file can
        // take its place.
        QDir().rmdir(m_env->thumbnailFolder() + blocked);
        QFile block(m_env->thumbnailFolder() + blocked);
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        const QString path = photo();
        // Storing into the blocked cache must report failure.
        QVERIFY(!cache().store(QFileInfo(path), marker()));
        QCOMPARE(cachedThumbnail(cache(), path, Box).size(), QSize(128, 96));
        // Asked again with nothing cached, it still gives a thumbnail of full size.
        QCOMPARE(cachedThumbnail(cache(), path, Box).size(), QSize(128, 96));
    }

    void theThumbnailControlFillsTheCache()
    {
        const QString kept = photo(QStringLiteral("kept.jpg"));
        const QString temporary = photo(QStringLiteral("copy.jpg"));
        ThumbnailFrame frame;
        QSignalSpy finished(&frame, &ThumbnailFrame::loadingFinished);
        frame.showFile(frame.prepare(kept, QStringLiteral("kept.jpg"), m_env->root()), kept);
        frame.showFile(frame.prepare(temporary, QStringLiteral("copy.jpg"), m_env->root()), temporary,
                       ThumbnailFrame::FileUse::Temporary);
        // Waits for both pictures to finish loading before looking in the cache.
        QVERIFY(finished.wait(test::PictureTimeoutMs));
        QVERIFY(QFileInfo::exists(cache().normalPath(kept)));
        // A temporary copy's URI names nothing worth remembering.
        QVERIFY(!QFileInfo::exists(cache().normalPath(temporary)));
        // The app context has to point at the environment's cache folder, which the checks above
        // relied on.
        QCOMPARE(app::ctx().thumbnailCacheFolder, m_env->thumbnailFolder());
    }
};

// QTEST_MAIN rather than the GUI-less main, because these tests create widgets.
QTEST_MAIN(TestFreedesktopThumbnailCache)
#include "tst_freedesktopthumbnailcache.moc"

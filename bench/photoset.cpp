/*
 * Makes photograph-like test JPEGs. photoLike smoothly scales an 8x6 field of random colours up to
 * the wanted size and adds small per-pixel noise. photoSet names the files, makes in parallel only
 * those not yet on disk, and returns every name.
 */
#include "photoset.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtConcurrent>
#include <cstdio>

namespace snv::bench {

QImage photoLike(quint32 seed, QSize size)
{
    QRandomGenerator random(seed);
    QImage field(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            field.setPixel(x, y, random.generate() | 0xff000000u);
    QImage photo = field.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Forcing the low bit keeps the xorshift state nonzero; a zero state would stay zero.
    quint32 state = seed | 1u;
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Produces an offset from -8 to 8, which is added to all three channels and clamped to
            // 0..255.
            const int n = int(state % 17) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return photo;
}

QStringList photoSet(const QString &folder, int count, QSize size)
{
    QDir().mkpath(folder);
    // Names use at least three digits: 1000 photos are photo000 to photo999, while 5000 photos
    // need four digits.
    const int digits = qMax(3, int(QString::number(count - 1).size()));
    QStringList files, missing;
    for (int i = 0; i < count; ++i)
        files << QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, digits, 10, QLatin1Char('0')));
    for (const QString &file : files)
        if (!QFile::exists(file))
            missing << file;
    if (!missing.isEmpty()) {
        std::printf("making %lld photos of %dx%d in %s (once)...\n", qlonglong(missing.size()), size.width(),
                    size.height(), qPrintable(folder));
        std::fflush(stdout);
        QtConcurrent::blockingMap(missing, [size](const QString &file) {
            // Saving under a .part name and renaming afterwards keeps an interrupted run from
            // leaving a half-written file that the next run would count as made.
            const QString partial = file + QStringLiteral(".part");
            // The seed comes from the file path, so different files get different pictures.
            if (photoLike(quint32(qHash(file)), size).save(partial, "JPG", 90))
                QFile::rename(partial, file);
        });
    }
    return files;
}

} // namespace snv::bench

// Makes a folder of mixed image files with ImageMagick: JPEG (baseline, progressive, grey, with
// a large EXIF block), PNG, GIF and BMP, from thumbnails to camera-sized pictures.
#include "imagecorpus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace snv::bench {
namespace {

// One picture to make. name chooses both the file name and, through extensionFor, the file type.
// size is a WxH geometry passed to -resize, and options are extra convert arguments.
struct Original {
    const char *name;
    const char *size;
    QStringList options;
};

// Builds a fixed 14-byte head, then three little-endian 32-bit values (length, 26, 0), then length
// filler bytes, all after the six-byte Exif marker. For 30000 the payload is 6 + 14 + 12 + 30000 =
// 30032 bytes.
QByteArray exifPayload(int length)
{
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x0E\x01\x02\0", 14);
    // The inner loop writes the low byte first, so 26 becomes 1A 00 00 00.
    for (std::uint32_t value : {std::uint32_t(length), std::uint32_t(26), std::uint32_t(0)})
        for (int shift = 0; shift < 32; shift += 8)
            tiff.append(char((value >> shift) & 0xFF));
    return QByteArray("Exif\0\0", 6) + tiff + QByteArray(length, 'D');
}

// There are 32 originals in all. Fifteen are JPEGs (three kinds at five sizes), two are grey
// JPEGs, and fifteen come from five PNG, GIF and BMP kinds at three sizes.
QList<Original> originals(const QString &exifFile)
{
    const QStringList exif = {"-profile", "APP1:" + exifFile};
    QList<Original> list;
    for (const char *size : {"160x120", "640x480", "1024x768", "1600x1200", "2400x1600"}) {
        list.append({"base", size, {"-quality", "90"}});
        list.append({"prog", size, {"-quality", "85", "-interlace", "Plane"}});
        list.append({"exif", size, QStringList{"-quality", "80"} + exif});
    }
    for (const char *size : {"300x200", "1200x900"})
        list.append({"grey", size, {"-colorspace", "Gray", "-quality", "90"}});
    for (const char *size : {"48x48", "320x240", "800x600"}) {
        list.append({"rgb", size, {"-define", "png:color-type=2"}});
        list.append({"rgba", size, {"-alpha", "set", "-define", "png:color-type=6"}});
        list.append({"pal", size, {"-colors", "64", "-define", "png:color-type=3"}});
        list.append({"gif", size, {"-colors", "128"}});
        list.append({"bmp", size, {"-type", "TrueColor"}});
    }
    return list;
}

// Any name not listed, including base, prog, exif and grey, gives a JPEG.
QString extensionFor(const Original &original)
{
    const QString kind = original.name;
    if (kind == "rgb" || kind == "rgba" || kind == "pal")
        return "png";
    if (kind == "gif")
        return "gif";
    if (kind == "bmp")
        return "bmp";
    return "jpg";
}

// Runs in folder, so relative names such as source.miff resolve there. It waits at most five
// minutes, and a run counts as good only when it exits with 0 and the target file exists. On
// failure it prints the arguments and the error text to stderr.
bool runConvert(const QString &folder, const QStringList &args, const QString &target)
{
    QProcess convert;
    convert.setWorkingDirectory(folder);
    convert.start("convert", args);
    if (convert.waitForFinished(300000) && convert.exitCode() == 0 && QFileInfo::exists(target))
        return true;
    std::fprintf(stderr, "convert %s failed: %s\n", qPrintable(args.join(' ')),
                 qPrintable(convert.errorString() + convert.readAllStandardError()));
    return false;
}

// Every original is cut down from one noisy picture, which compresses like a photograph rather
// than like a flat gradient.
bool makeOriginal(const QString &folder, const Original &original, const QString &target)
{
    // The ! after the geometry forces the exact size and ignores the source's aspect ratio.
    const QStringList args =
        QStringList{"source.miff", "-resize", QString(original.size) + "!"} + original.options + QStringList{target};
    return runConvert(folder, args, target);
}

} // namespace

ImageCorpus makeImageCorpus(const QString &folder, int count)
{
    const QDir dir(folder);
    const QString exifFile = dir.filePath("exif.bin");
    QFile exif(exifFile);
    // exif.bin is written afresh on every call, even when the JPEGs that embed it already exist.
    if (!exif.open(QIODevice::WriteOnly) || exif.write(exifPayload(30000)) < 0)
        return {};
    exif.close();

    const QString source = dir.filePath("source.miff");
    // The fixed seed 7 gives the same source each time, and an existing source.miff is reused.
    if (!QFileInfo::exists(source)
        && !runConvert(folder, {"-size", "2400x1600", "-seed", "7", "plasma:fractal", "-blur", "0x1", source}, source))
        return {};
    QStringList made;
    for (const Original &original : originals(exifFile)) {
        const QString target =
            dir.filePath(QString("orig_%1_%2.%3").arg(original.name, original.size, extensionFor(original)));
        // Only missing originals are made. A failure returns an empty corpus and leaves the files
        // made so far on disk.
        if (!QFileInfo::exists(target) && !makeOriginal(folder, original, target))
            return {};
        made.append(target);
    }
    ImageCorpus corpus;
    corpus.originals = int(made.size());
    for (int i = 0; i < count; ++i) {
        // Copies cycle through the originals: with 32 originals, img_0032 is a copy of the first
        // one again.
        const QString &source = made[i % made.size()];
        const QString target =
            dir.filePath(QString("img_%1.%2").arg(i, 4, 10, QChar('0')).arg(QFileInfo(source).suffix()));
        if (!QFileInfo::exists(target) && !QFile::copy(source, target))
            return {};
        corpus.files.append(target);
        // totalBytes counts every listed file, including those kept from an earlier run.
        corpus.totalBytes += QFileInfo(target).size();
    }
    return corpus;
}

} // namespace snv::bench

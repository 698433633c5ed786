// CImageInfo on hand-made headers: every rule, its limits, malformed and truncated input.
#include "headerbytes.h"
#include "intake/imageinfo.h"

#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using snv::intake::CImageInfo;
using namespace snv::test;

namespace {

// The rows below expect a frame marker that starts at kLimit - 1 to be found, and one that starts
// at kLimit to be missed.
constexpr int kLimit = 65525; // neither the JPEG start nor a frame marker is looked for here

// What a read should leave behind: the type code, width, height and depth. The rows use 0 for no
// picture found, 1 for GIF, 2 for JPEG, 3 for PNG and 4 for BMP.
struct Expected {
    int type, width, height, depth;
};

// The literal's bytes, zeros included.
template <std::size_t N> QByteArray bytesOf(const char (&text)[N])
{
    // N - 1 drops the literal's closing zero. Building the array from the pointer alone would stop
    // at the first embedded zero, and the JPEG byte strings below contain zeros.
    return QByteArray(text, N - 1);
}

// Puts `tail` so that it starts at `position`, after an APP1 segment filled with 'x'.
QByteArray jpegWithFrameAt(int position, const QByteArray &tail)
{
    // Six bytes come before the filler: the two of the start marker, then the APP1 marker and its
    // length. So position - 6 bytes of 'x' place `tail` exactly at `position`.
    const QByteArray filler = jpegSegment(0xE1, QByteArray(position - 6, 'x'));
    return jpegStart() + filler + tail;
}

// `bytes` placed at `position` in zeros, the whole cut to `size`.
QByteArray withBytesAt(qsizetype position, const QByteArray &bytes, qsizetype size)
{
    // The trailing run of `size` zeros makes the sum at least `size` long, so left() returns
    // exactly `size` bytes. Any part of `bytes` that runs past `size` is cut off.
    return (QByteArray(position, '\0') + bytes + QByteArray(size, '\0')).left(size);
}

std::span<const std::uint8_t> asBytes(const QByteArray &bytes)
{
    // The span is a view over the array's own storage, so the QByteArray must outlive every read
    // made through it.
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

void compareInfo(const CImageInfo &info, const Expected &expected)
{
    QCOMPARE(info.ImageType(), expected.type);
    QCOMPARE(info.Width(), expected.width);
    QCOMPARE(info.Height(), expected.height);
    QCOMPARE(int(info.Depth()), expected.depth);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A failing QVERIFY or QCOMPARE returns from this helper only. The calling test runs on, and
    // its reads then show the failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

// Needed so that QTest::addColumn<Expected> and QFETCH can carry the struct through QVariant.
Q_DECLARE_METATYPE(Expected)

class TestImageInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesHeaders_data();
    void decodesHeaders();
    void recognisesEveryFrameMarker_data();
    void recognisesEveryFrameMarker();
    void truncatedHeadersNeverReadPastTheirEnd();
    void startsAtZeroAndResetsEveryRead();
    void readsFiles_data();
    void readsFiles();
    void failsOnWhatCannotBeRead();
    void readsOnlyTheFirst64KiBOfAHugeFile();
#ifdef Q_OS_UNIX
    void doesNotBlockOnAFifo();
#endif
};

void TestImageInfo::decodesHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Expected>("expected");
    // Marker 0xC0 with height 480, width 640 and three components, which the reader reports as 640
    // by 480 at 24 bits.
    const QByteArray sof0 = jpegFrame(0xC0, 480, 640, 3);

    QTest::newRow("empty") << QByteArray() << Expected{0, 0, 0, 0};
    QTest::newRow("text") << bytesOf("hello, world") << Expected{0, 0, 0, 0};

    // Only the eight-byte signature is given: the type is known, and the missing IHDR fields read
    // as zero.
    QTest::newRow("png signature alone") << pngHeader(0, 0, 0, 0).left(8) << Expected{3, 0, 0, 0};
    QTest::newRow("png grey 1-bit") << pngHeader(640, 480, 1, 0) << Expected{3, 640, 480, 1};
    // Depth is bit depth times samples per pixel, so RGB at 16 bits is 16 × 3 = 48 and grey with
    // alpha at 8 bits is 8 × 2 = 16. A palette picture counts 8 whatever its index size.
    QTest::newRow("png rgb 16-bit") << pngHeader(640, 480, 16, 2) << Expected{3, 640, 480, 48};
    QTest::newRow("png palette 4-bit") << pngHeader(7, 9, 4, 3) << Expected{3, 7, 9, 8};
    QTest::newRow("png grey alpha 8-bit") << pngHeader(7, 9, 8, 4) << Expected{3, 7, 9, 16};
    QTest::newRow("png rgba 16-bit") << pngHeader(7, 9, 16, 6) << Expected{3, 7, 9, 64};
    // Width and height keep only their low 16 bits: 65636 − 65536 = 100, 0x12345678 becomes 0x5678
    // and 0xFFFFFFFF becomes 0xFFFF.
    QTest::newRow("png width 65536 + 100") << pngHeader(65636, 3, 8, 2) << Expected{3, 100, 3, 24};
    QTest::newRow("png width 0x12345678") << pngHeader(0x12345678, 0xFFFFFFFF, 8, 2) << Expected{3, 0x5678, 0xFFFF, 24};
    // Colour types 5 and 7 are not PNG types, so the PNG result is dropped. In the next row the
    // reader goes on to find the JPEG that follows in the same bytes.
    QTest::newRow("png unknown colour type") << pngHeader(7, 9, 8, 5) << Expected{0, 0, 0, 0};
    QTest::newRow("png unknown colour type, jpeg inside")
        << pngHeader(7, 9, 8, 7) + jpegStart() + sof0 << Expected{2, 640, 480, 24};
    // 200 × 4 samples = 800 does not fit the depth field. The depth stops at 255 rather than
    // wrapping to 800's low byte, which would be 32.
    QTest::newRow("png absurd bit depth") << pngHeader(7, 9, 200, 6) << Expected{3, 7, 9, 255};
    // Nineteen bytes end inside the width field at offsets 16–19. The bytes 00 00 12 are present
    // and the missing fourth reads as zero, so the low 16 bits give 0x1200 and the height is 0.
    QTest::newRow("png cut inside IHDR") << pngHeader(0x1234, 0x5678, 8, 2).left(19) << Expected{3, 0x1200, 0, 0};

    // GIF depth is the low three bits of the flags byte plus one: 0xF7 gives 8, 0x75 gives 6 and
    // 0x80 gives 1. A bare signature has its flags read as zero, so its depth is 1.
    QTest::newRow("gif signature alone") << bytesOf("GIF") << Expected{1, 0, 0, 1};
    QTest::newRow("gif global table of 256") << gifHeader(320, 200, 0xF7) << Expected{1, 320, 200, 8};
    QTest::newRow("gif no global table") << gifHeader(320, 200, 0x75) << Expected{1, 320, 200, 6};
    QTest::newRow("gif 65535 wide") << gifHeader(65535, 1, 0x80) << Expected{1, 65535, 1, 1};

    QTest::newRow("bmp signature alone") << bytesOf("BM") << Expected{4, 0, 0, 0};
    QTest::newRow("bmp bottom-up 24-bit") << bmpHeader(640, 480, 24) << Expected{4, 640, 480, 24};
    // A negative (top-down) height keeps its low 16 bits as an unsigned number, so −30 becomes
    // 65506. In the next row a width of 70000 becomes 4464.
    QTest::newRow("bmp top-down") << bmpHeader(640, -30, 32) << Expected{4, 640, 65536 - 30, 32};
    QTest::newRow("bmp 70000 wide") << bmpHeader(70000, 1, 1) << Expected{4, 70000 - 65536, 1, 1};

    QTest::newRow("jpeg baseline") << jpegStart() + jpegSegment(0xE0, "JFIF") + sof0 << Expected{2, 640, 480, 24};
    // Frame fields come height first, then width, so jpegFrame(0xC0, 5, 6, 1) reads as 6 wide and
    // 5 high. Depth is 8 bits per component.
    QTest::newRow("jpeg grey") << jpegStart() + jpegFrame(0xC0, 5, 6, 1) << Expected{2, 6, 5, 8};
    QTest::newRow("jpeg cmyk") << jpegStart() + jpegFrame(0xC2, 5, 6, 4) << Expected{2, 6, 5, 32};
    // 40 components × 8 = 320, which is held at 255.
    QTest::newRow("jpeg 40 components") << jpegStart() + jpegFrame(0xC0, 5, 6, 40) << Expected{2, 6, 5, 255};
    // sof0.mid(1) drops the frame's own first 0xFF, so the three fill bytes lead straight into C0.
    // A run of 0xFF bytes before a marker code is passed over.
    QTest::newRow("jpeg fill bytes before marker")
        << jpegStart() + bytesOf("\xFF\xFF\xFF") + sof0.mid(1) << Expected{2, 640, 480, 24};
    // The start marker is searched for; it does not have to sit at offset 0.
    QTest::newRow("jpeg after junk") << QByteArray(100, 'j') + jpegStart() + sof0 << Expected{2, 640, 480, 24};
    // FF D8 followed by a byte other than 0xFF is not taken as a start, and the search moves on to
    // the real one.
    QTest::newRow("jpeg start without marker, real one later")
        << bytesOf("\xFF\xD8\x00") + jpegStart() + sof0 << Expected{2, 640, 480, 24};
    // The frame inside the APP1 payload is not read, because the whole segment is skipped by its
    // length.
    QTest::newRow("jpeg frame marker inside a segment is skipped")
        << jpegStart() + jpegSegment(0xE1, jpegFrame(0xC0, 1, 1, 1)) + sof0 << Expected{2, 640, 480, 24};
    // Without a frame marker the type stays 0, even though a start marker was found.
    QTest::newRow("jpeg start alone") << jpegStart() << Expected{0, 0, 0, 0};
    QTest::newRow("jpeg start and marker only") << bytesOf("\xFF\xD8\xFF") << Expected{0, 0, 0, 0};
    // A frame marker alone sets type 2. Of its fields only the height's high byte, 01, is present,
    // so the height is 0x100 and everything else is 0.
    QTest::newRow("jpeg frame header cut short")
        << bytesOf("\xFF\xD8\xFF\xC0\x00\x11\x08\x01") << Expected{2, 0, 0x100, 0};
    // Lengths 0 and 1 are shorter than the two bytes of the length field itself. The reader must
    // still get past such segments and reach the frame.
    QTest::newRow("jpeg zero-length segments")
        << jpegStart() + bytesOf("\xFF\xE0") + QByteArray(2, '\0') + bytesOf("\xFF\xE0") + QByteArray(2, '\0') + sof0
        << Expected{2, 640, 480, 24};
    QTest::newRow("jpeg one-length segments")
        << jpegStart() + bytesOf("\xFF\xE0\x00\x01\xFF\xE0\x00\x01") + sof0 << Expected{2, 640, 480, 24};
    // 80000 bytes of repeated start markers and 70000 bytes of 0xFF: the scan ends at its limit
    // with nothing found.
    QTest::newRow("jpeg repeated start markers") << QByteArray("\xFF\xD8", 2).repeated(40000) << Expected{0, 0, 0, 0};
    QTest::newRow("jpeg all 0xFF") << QByteArray(70000, '\xFF') << Expected{0, 0, 0, 0};
    // A length of 0xFFFF carries the skip past the frame and past the end of the data.
    QTest::newRow("jpeg segment length jumps over the frame")
        << jpegStart() + bytesOf("\xFF\xE1\xFF\xFF") + sof0 << Expected{0, 0, 0, 0};
    // kLimit - 1 is the last position where a frame marker is still found; one byte further, it is
    // not.
    QTest::newRow("jpeg frame marker at last scanned position")
        << jpegWithFrameAt(kLimit - 1, sof0) << Expected{2, 640, 480, 24};
    QTest::newRow("jpeg frame marker just past the limit") << jpegWithFrameAt(kLimit, sof0) << Expected{0, 0, 0, 0};
    // A start marker at 65524 puts the frame marker at 65526, which is past the limit.
    QTest::newRow("jpeg start at last scanned position")
        << withBytesAt(kLimit - 1, jpegStart() + sof0, 65536) << Expected{0, 0, 0, 0};
    // A start marker at 65520 puts the frame marker at 65522, and its ten header bytes end at
    // 65532, still inside the 65536 bytes.
    QTest::newRow("jpeg frame header near the buffer end")
        << withBytesAt(kLimit - 5, jpegStart() + sof0, 65536) << Expected{2, 640, 480, 24};
    // Only the first 65536 bytes are looked at.
    QTest::newRow("jpeg beyond the first 64 KiB")
        << QByteArray(65536, '\0') + jpegStart() + sof0 << Expected{0, 0, 0, 0};
}

void TestImageInfo::decodesHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Expected, expected);
    CImageInfo info;
    info.ReadImageInfoFromBytes(asBytes(bytes));
    compareInfo(info, expected);
}

void TestImageInfo::recognisesEveryFrameMarker_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("isFrame");
    for (int code = 0xC0; code <= 0xCF; ++code) {
        // Within C0–CF, the codes C4, C8 and CC are not frames; the other 13 codes are.
        const bool isFrame = code != 0xC4 && code != 0xC8 && code != 0xCC;
        QTest::addRow("FF%X", code) << code << isFrame;
    }
    // Markers outside the C0–CF range, all expected to be skipped by their length.
    for (int code : {0x01, 0xD0, 0xDA, 0xDB, 0xE0, 0xE1, 0xEE, 0xFE})
        QTest::addRow("FF%X", code) << code << false;
}

// A frame marker is read at once; any other marker is skipped by its length to the real frame.
void TestImageInfo::recognisesEveryFrameMarker()
{
    QFETCH(int, code);
    QFETCH(bool, isFrame);
    // The probed marker carries 11 by 22 with one component, and the real frame after it carries
    // 33 by 44 with three. The result therefore shows which of the two was read.
    const QByteArray bytes = jpegStart() + jpegFrame(code, 11, 22, 1) + jpegFrame(0xC0, 33, 44, 3);
    CImageInfo info;
    info.ReadImageInfoFromBytes(asBytes(bytes));
    compareInfo(info, isFrame ? Expected{2, 22, 11, 8} : Expected{2, 44, 33, 24});
}

// Each header cut at every length: the reader sees zeros past the end, never stale bytes.
void TestImageInfo::truncatedHeadersNeverReadPastTheirEnd()
{
    const QList<QByteArray> headers = {pngHeader(300, 200, 8, 6), gifHeader(300, 200, 0xF7), bmpHeader(300, 200, 24),
                                       jpegStart() + jpegFrame(0xC0, 200, 300, 3)};
    // 70000 bytes of 0xFF fill any buffer the reader keeps. Reading them first means stale bytes
    // would show up in the next, shorter read.
    const QByteArray stale(70000, '\xFF');
    CImageInfo info;
    for (const QByteArray &header : headers) {
        for (qsizetype length = 0; length <= header.size(); ++length) {
            const QByteArray cut = header.left(length);
            info.ReadImageInfoFromBytes(asBytes(stale));
            info.ReadImageInfoFromBytes(asBytes(cut));
            CImageInfo fresh;
            // The reference is the same head padded with zeros to 65536 bytes and read by a new
            // object.
            fresh.ReadImageInfoFromBytes(asBytes(cut + QByteArray(65536 - length, '\0')));
            QCOMPARE(info.ImageType(), fresh.ImageType());
            QCOMPARE(info.Width(), fresh.Width());
            QCOMPARE(info.Height(), fresh.Height());
            QCOMPARE(info.Depth(), fresh.Depth());
        }
    }
}

void TestImageInfo::startsAtZeroAndResetsEveryRead()
{
    CImageInfo info;
    // A new object reports all zeros before any read.
    compareInfo(info, {0, 0, 0, 0});
    const QByteArray png = pngHeader(640, 480, 8, 2);
    info.ReadImageInfoFromBytes(asBytes(png));
    compareInfo(info, {3, 640, 480, 24});
    const QByteArray text = bytesOf("plain text");
    // A read that finds nothing also clears the earlier PNG result.
    info.ReadImageInfoFromBytes(asBytes(text));
    compareInfo(info, {0, 0, 0, 0});
}

void TestImageInfo::readsFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Expected>("expected");
    // An empty file still counts as read: ReadImageInfo succeeds and reports type 0.
    QTest::newRow("empty file") << "empty.jpg" << QByteArray() << Expected{0, 0, 0, 0};
    QTest::newRow("gif") << "a.gif" << gifHeader(320, 200, 0xF3) << Expected{1, 320, 200, 4};
    // The name holds ä and € in UTF-8, so the path must reach the file system intact.
    QTest::newRow("non-ASCII name") << QString::fromUtf8("Bild-\xC3\xA4\xE2\x82\xAC.png") << pngHeader(9, 8, 8, 0)
                                    << Expected{3, 9, 8, 8};
    QTest::newRow("space in name") << "my photo.jpeg" << jpegStart() + jpegFrame(0xC0, 5, 6, 3)
                                   << Expected{2, 6, 5, 24};
}

void TestImageInfo::readsFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(Expected, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    writeFile(path, bytes);
    CImageInfo info;
    QVERIFY(info.ReadImageInfo(path));
    compareInfo(info, expected);
}

void TestImageInfo::failsOnWhatCannotBeRead()
{
    QTemporaryDir dir;
    const QString png = dir.filePath("a.png");
    writeFile(png, pngHeader(640, 480, 8, 2));
    CImageInfo info;
    QVERIFY(info.ReadImageInfo(png));
    // A failed read returns false and also clears the earlier result.
    QVERIFY(!info.ReadImageInfo(dir.filePath("missing.png")));
    compareInfo(info, {0, 0, 0, 0});
    QVERIFY(info.ReadImageInfo(png));
    // A directory path fails as well. The successful PNG read just before it shows that the reset
    // comes from this call.
    QVERIFY(!info.ReadImageInfo(dir.path()));
    compareInfo(info, {0, 0, 0, 0});
    // An empty path fails.
    QVERIFY(!info.ReadImageInfo(QString()));
}

// A sparse file of 4 GiB: only its head is read, and a frame past 64 KiB does not count.
void TestImageInfo::readsOnlyTheFirst64KiBOfAHugeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.jpg");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An APP1 payload of 65533 bytes puts the frame marker at 2 + 4 + 65533 = 65539, beyond
        // the scanned head.
        file.write(jpegStart() + jpegSegment(0xE1, QByteArray(65533, 'x')));
        file.write(jpegFrame(0xC0, 480, 640, 3));
        // resize() extends the file with zeros to 4 GiB. A reader that loaded the whole file would
        // need all 4 GiB.
        QVERIFY(file.resize(qint64(4) << 30));
    }
    CImageInfo info;
    QVERIFY(info.ReadImageInfo(path));
    compareInfo(info, {0, 0, 0, 0});
    {
        QFile file(path);
        // ReadWrite keeps the file's length, so the BMP header overwrites only the start of the
        // file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(bmpHeader(4000, 3000, 24));
    }
    QVERIFY(info.ReadImageInfo(path));
    compareInfo(info, {4, 4000, 3000, 24});
}

#ifdef Q_OS_UNIX
void TestImageInfo::doesNotBlockOnAFifo()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("pipe"));
    // No writer ever opens the pipe, so an open or read that waited for one would hang the test.
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    CImageInfo info;
    QVERIFY(info.ReadImageInfo(path.constData()));
    compareInfo(info, {0, 0, 0, 0});
}
#endif

QTEST_GUILESS_MAIN(TestImageInfo)
#include "tst_imageinfo.moc"

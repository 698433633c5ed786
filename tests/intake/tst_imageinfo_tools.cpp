// CImageInfo on real files made at test time by ImageMagick and giflib, checked against what
// those tools report about the same files.
#include "headerbytes.h"
#include "imagetools.h"
#include "intake/imageinfo.h"

#include <QTemporaryDir>
#include <QtTest>

using snv::intake::CImageInfo;
using snv::intake::ImageHeader;
using namespace snv::test;

namespace {

// makeJpegFixtures places frame markers at kFrameLimit - 1 and at kFrameLimit, to check both sides
// of the limit.
constexpr int kFrameLimit = 65525; // a frame marker at or past this position is not found

// PNG colour type and bit depth for each PNG fixture, written as "p<type>_<depth>.png".
const QList<QPair<int, int>> kPngKinds = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

QString pngName(int colourType, int bitDepth)
{
    // The colour type and depth go into the name, so each pair in kPngKinds gets its own file and
    // the data rows can find it again.
    return QString("p%1_%2.png").arg(colourType).arg(bitDepth);
}

// convert arguments that give a PNG of exactly this colour type and bit depth.
QStringList pngArguments(int colourType, int bitDepth)
{
    QStringList args;
    // Grey types 0 and 4 are turned grey first; the png: defines at the end then ask for the exact
    // type and depth.
    if (colourType == 0 || colourType == 4)
        args << "-colorspace"
             << "Gray";
    // A palette gets at most 2^depth colours, held to 200: depth 1 gives 2 colours, depth 4 gives
    // 16 and depth 8 gives 200.
    if (colourType == 3)
        args << "-colors" << QString::number(std::min(1 << bitDepth, 200));
    // The base picture has alpha, so types 0 and 2, which have no alpha channel, turn it off.
    if (colourType == 0 || colourType == 2)
        args << "-alpha"
             << "off";
    return args << "-depth" << QString::number(bitDepth) << "-define" << QString("png:color-type=%1").arg(colourType)
                << "-define" << QString("png:bit-depth=%1").arg(bitDepth);
}

// A giflib description of a picture whose colour table belongs to the image, not the screen.
QByteArray gifWithoutGlobalTable()
{
    // Screen colours 16 with no screen map, so the only colour table is the two-entry map under
    // image # 1.
    return "screen width 300\nscreen height 2\nscreen colors 16\nscreen background 0\n"
           "pixel aspect byte 0\n\nimage # 1\nimage left 0\nimage top 0\nimage map\n"
           "\trgb 255 000 000 is a\n\trgb 000 000 255 is b\nend\nimage bits 3 by 2\naba\nbab\n";
}

} // namespace

// Checks the reader against external tools on fixtures that initTestCase makes once, in one
// temporary folder, for all tests.
class TestImageInfoTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void jpegMatchesIdentify_data();
    void jpegMatchesIdentify();
    void jpegFramePastTheLimitIsUnknown_data();
    void jpegFramePastTheLimitIsUnknown();
    void pngMatchesIdentify_data();
    void pngMatchesIdentify();
    void pngWiderThan65535KeepsLow16Bits();
    void gifMatchesGiflib_data();
    void gifMatchesGiflib();
    void bmpMatchesIdentify_data();
    void bmpMatchesIdentify();
    void realFilesCutShort_data();
    void realFilesCutShort();

private:
    // Every fixture lives in m_dir, so names alone are passed between helpers.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void convert(const QString &name, const QStringList &arguments, const QString &source = "base.miff");
    void makeJpegFixtures();
    void makeWidePng();
    void makeJpegWithFrameAt(const QString &name, int framePosition);
    void writeFixture(const QString &name, const QByteArray &bytes);
    ImageHeader read(const QString &name);
    QStringList identified(const QString &name, const QString &format);

    // Lives as long as the test object, so fixtures made in initTestCase stay for every test;
    // QTemporaryDir removes the folder when destroyed.
    QTemporaryDir m_dir;
};

void TestImageInfoTools::convert(const QString &name, const QStringList &arguments, const QString &source)
{
    // convert reads `source` (base.miff unless given), applies `arguments` and writes `name`.
    // initTestCase must make base.miff before any call.
    const ToolRun run = runTool("convert", QStringList{path(source)} + arguments + QStringList{path(name)});
    QVERIFY2(run.ok, qPrintable(run.error));
}

void TestImageInfoTools::writeFixture(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the reader reports for the fixture, as plain values.
ImageHeader TestImageInfoTools::read(const QString &name)
{
    CImageInfo info;
    // A failed read only warns, and the zeros returned then fail the caller's comparisons with the
    // tool.
    if (!info.ReadImageInfo(path(name)))
        qWarning("cannot read %s", qPrintable(name));
    // ImageHeader is filled in the order width, height, depth, type.
    return {info.Width(), info.Height(), info.Depth(), info.ImageType()};
}

// identify's words for the first frame; empty when identify failed.
QStringList TestImageInfoTools::identified(const QString &name, const QString &format)
{
    const ToolRun run = identify(path(name), format);
    if (!run.ok)
        qWarning("%s", qPrintable(run.error));
    // The formats ask for words separated by spaces. On failure, the empty list fails the callers'
    // size checks.
    return run.ok ? QString::fromUtf8(run.output).split(' ') : QStringList();
}

void TestImageInfoTools::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The 97 × 61 base with 60% alpha that every convert call starts from; fixtures that must not
    // carry alpha pass -alpha off.
    const ToolRun base = runTool("convert",
                                 {"-size", "97x61", "gradient:red-blue", "-alpha", "set", "-channel", "A", "-evaluate",
                                  "set", "60%", "+channel", path("base.miff")});
    QVERIFY2(base.ok, qPrintable(base.error));
    makeJpegFixtures();
    for (const auto &[colourType, bitDepth] : kPngKinds)
        convert(pngName(colourType, bitDepth), pngArguments(colourType, bitDepth));
    makeWidePng();

    convert("two.gif", {"-alpha", "off", "-colors", "2"});
    convert("sixteen.gif", {"-alpha", "off", "-colors", "16"});
    convert("many.gif", {"-alpha", "off", "-colors", "200"});
    // gifbuild turns the text description into a GIF on standard output, which is then written to
    // nomap.gif.
    writeFixture("nomap.txt", gifWithoutGlobalTable());
    const ToolRun noMap = runTool("gifbuild", {path("nomap.txt")});
    QVERIFY2(noMap.ok, qPrintable(noMap.error));
    writeFixture("nomap.gif", noMap.output);

    convert("b24.bmp", {"-alpha", "off", "-type", "TrueColor"});
    convert("b32.bmp", {"-type", "TrueColorAlpha"});
    convert("b8.bmp", {"-alpha", "off", "-colors", "100", "-type", "Palette"});
    convert("b4.bmp", {"-alpha", "off", "-colors", "16", "-type", "Palette"});
    convert("b1.bmp", {"-alpha", "off", "-monochrome"});
    // topdown.bmp is b24.bmp with its rows stored top-down, so identify should see the same
    // pixels.
    QFile bottomUp(path("b24.bmp"));
    QVERIFY(bottomUp.open(QIODevice::ReadOnly));
    writeFixture("topdown.bmp", toTopDownBmp(bottomUp.readAll()));
}

// ImageMagick's policy caps widths at 16K pixels, so netpbm makes the over-wide PNG.
void TestImageInfoTools::makeWidePng()
{
    // A 1-bit white bitmap, 65636 wide and 2 high, that pbmmake writes to standard output.
    const ToolRun bitmap = runTool("pbmmake", {"-white", "65636", "2"});
    QVERIFY2(bitmap.ok, qPrintable(bitmap.error));
    writeFixture("wide.pbm", bitmap.output);
    const ToolRun png = runTool("pnmtopng", {path("wide.pbm")});
    QVERIFY2(png.ok, qPrintable(png.error));
    writeFixture("wide.png", png.output);
}

void TestImageInfoTools::makeJpegFixtures()
{
    // Shared by all opaque JPEG fixtures. makeJpegWithFrameAt uses the same settings, so its files
    // match baseline.jpg apart from the added segment.
    const QStringList opaque = {"-alpha", "off", "-quality", "85"};
    convert("baseline.jpg", opaque);
    convert("progressive.jpg", opaque + QStringList{"-interlace", "Plane"});
    convert("grey.jpg", opaque + QStringList{"-colorspace", "Gray"});
    convert("cmyk.jpg", opaque + QStringList{"-colorspace", "CMYK"});
    // The ! makes ImageMagick use exactly 1603 × 1201, ignoring the base's aspect ratio.
    convert("large.jpg", opaque + QStringList{"-resize", "1603x1201!"});
    // The comment, XMP and EXIF fixtures move the frame marker some 30000–40000 bytes in, still
    // before the limit.
    convert("comment.jpg", opaque + QStringList{"-set", "comment", QString(30000, 'c')});
    writeFixture("big.xmp",
                 "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" + QByteArray(30000, 'x')
                     + "</x:xmpmeta><?xpacket end=\"w\"?>");
    convert("xmp.jpg", opaque + QStringList{"-profile", path("big.xmp")});
    writeFixture("big.exif", exifPayload(40000));
    convert("exif.jpg", opaque + QStringList{"-profile", "APP1:" + path("big.exif")});
    // 40000 bytes of EXIF plus a 40000-byte comment are meant to push the frame past the limit;
    // the later test expects the reader to report nothing.
    convert("exif-and-comment.jpg",
            opaque + QStringList{"-profile", "APP1:" + path("big.exif"), "-set", "comment", QString(40000, 'c')});
    // Frame markers one byte either side of the limit.
    makeJpegWithFrameAt("frame-at-limit.jpg", kFrameLimit - 1);
    makeJpegWithFrameAt("frame-past-limit.jpg", kFrameLimit);
}

// An EXIF segment sized so that the frame marker of baseline.jpg moves to `framePosition`.
void TestImageInfoTools::makeJpegWithFrameAt(const QString &name, int framePosition)
{
    QFile plain(path("baseline.jpg"));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    // Offset of the frame marker in the plain baseline file; the EXIF segment is added before it.
    const qsizetype plainFrame = plain.readAll().indexOf("\xFF\xC0");
    QVERIFY(plainFrame > 0);
    const QByteArray exifHeader = exifPayload(0);
    // The segment adds four bytes of marker and length plus its payload, and the payload's fixed
    // part is exifPayload(0).size(). For example, with the plain frame at 200, a fixed part of 30
    // and a target of 65524, the description is 65524 − 200 − 4 − 30 = 65290 bytes.
    const int descriptionLength = int(framePosition - plainFrame - 4 - exifHeader.size());
    writeFixture(name + ".exif", exifPayload(descriptionLength));
    convert(name, {"-alpha", "off", "-quality", "85", "-profile", "APP1:" + path(name + ".exif")});
    QFile made(path(name));
    QVERIFY(made.open(QIODevice::ReadOnly));
    // Confirms the arithmetic, which relies on convert keeping everything else as in baseline.jpg.
    QCOMPARE(made.readAll().indexOf("\xFF\xC0"), framePosition);
}

void TestImageInfoTools::jpegMatchesIdentify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interlace");
    for (const char *name : {"baseline.jpg", "grey.jpg", "cmyk.jpg", "large.jpg", "comment.jpg", "xmp.jpg", "exif.jpg",
                             "frame-at-limit.jpg"})
        QTest::newRow(name) << name << "None";
    QTest::newRow("progressive.jpg") << "progressive.jpg"
                                     << "JPEG";
}

void TestImageInfoTools::jpegMatchesIdentify()
{
    QFETCH(QString, name);
    QFETCH(QString, interlace);
    // Five words: width, height, channel names, interlace and format.
    const QStringList tool = identified(name, "%w %h %[channels] %[interlace] %m");
    QCOMPARE(tool.size(), 5);
    // Proves each fixture is baseline or progressive as named before the reader is compared.
    QCOMPARE(tool[3], interlace);
    QCOMPARE(tool[4], "JPEG");
    const ImageHeader info = read(name);
    QCOMPARE(info.type, 2);
    QCOMPARE(info.width, tool[0].toInt());
    QCOMPARE(info.height, tool[1].toInt());
    // Eight bits per channel, so grey gives 8, sRGB 24 and CMYK 32.
    QCOMPARE(int(info.depth), 8 * channelCount(tool[2]));
}

void TestImageInfoTools::jpegFramePastTheLimitIsUnknown_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("frame marker at the limit") << "frame-past-limit.jpg";
    QTest::newRow("exif and a long comment") << "exif-and-comment.jpg";
}

// identify reads these pictures; the reader gives up on a frame header that far in.
void TestImageInfoTools::jpegFramePastTheLimitIsUnknown()
{
    QFETCH(QString, name);
    // identify still gets 97 × 61 from these files, so the zero result comes from the reader's
    // limit, not from a bad file.
    QCOMPARE(identified(name, "%w %h %m"), QStringList({"97", "61", "JPEG"}));
    const ImageHeader info = read(name);
    QCOMPARE(info.type, 0);
    QCOMPARE(info.width, 0);
    QCOMPARE(info.height, 0);
    QCOMPARE(int(info.depth), 0);
}

void TestImageInfoTools::pngMatchesIdentify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");
    for (const auto &[colourType, bitDepth] : kPngKinds)
        QTest::addRow("colour type %d, %d-bit", colourType, bitDepth)
            << pngName(colourType, bitDepth) << colourType << bitDepth;
}

// Bits per pixel is the bit depth times the samples of the colour type; a palette index counts 8.
void TestImageInfoTools::pngMatchesIdentify()
{
    QFETCH(QString, name);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    // The -orig properties give the IHDR values as written; they are checked against the intended
    // kind first.
    const QStringList tool = identified(name, "%w %h %[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]");
    QCOMPARE(tool.size(), 4);
    QCOMPARE(tool[2].toInt(), colourType);
    QCOMPARE(tool[3].toInt(), bitDepth);
    // Samples per pixel, indexed by colour type: 0 grey 1, 2 RGB 3, 4 grey plus alpha 2, 6 RGBA 4.
    // Type 3 is handled apart, and the zeros fill the unused slots. For example, {4, 16} gives 32.
    const int samples[] = {1, 0, 3, 0, 2, 0, 4};
    const ImageHeader info = read(name);
    QCOMPARE(info.type, 3);
    // Masked to 16 bits as the reader keeps only that many; at 97 × 61 this changes nothing.
    QCOMPARE(info.width, tool[0].toInt() & 0xFFFF);
    QCOMPARE(info.height, tool[1].toInt() & 0xFFFF);
    QCOMPARE(int(info.depth), colourType == 3 ? 8 : bitDepth * samples[colourType]);
}

// netpbm reads the PNG back as a 1-bit bitmap ("P4", width, height).
void TestImageInfoTools::pngWiderThan65535KeepsLow16Bits()
{
    const ToolRun bitmap = runTool("pngtopam", {path("wide.png")});
    QVERIFY2(bitmap.ok, qPrintable(bitmap.error));
    // simplified() turns the header's newlines into spaces, so split gives the magic, the width
    // and the height as the first three words.
    const QList<QByteArray> words = bitmap.output.left(20).simplified().split(' ');
    QVERIFY(words.size() >= 3);
    QCOMPARE(words[0], "P4");
    const ImageHeader info = read("wide.png");
    QCOMPARE(info.type, 3);
    // The reader keeps the low 16 bits: 65636 − 65536 = 100.
    QCOMPARE(info.width, words[1].toInt() - 65536);
    QCOMPARE(info.height, words[2].toInt());
    QCOMPARE(int(info.depth), 1);
}

void TestImageInfoTools::gifMatchesGiflib_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("globalTable");
    QTest::newRow("2 colours") << "two.gif" << true;
    QTest::newRow("16 colours") << "sixteen.gif" << true;
    QTest::newRow("many colours") << "many.gif" << true;
    QTest::newRow("no global colour table") << "nomap.gif" << false;
}

// The screen size is what identify calls the page size. giftext shows the table's size only when
// there is a global table; without one giflib writes the size field as 7 (8 bits).
void TestImageInfoTools::gifMatchesGiflib()
{
    QFETCH(QString, name);
    QFETCH(bool, globalTable);
    // %W and %H are the page size, which for a GIF is the screen size the reader reports.
    const QStringList tool = identified(name, "%W %H %m");
    QCOMPARE(tool.size(), 3);
    QCOMPARE(tool[2], "GIF");
    const ToolRun text = runTool("giftext", {path(name)});
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.output.contains("Has Global Color Map"), globalTable);
    // giftext's BitsPerPixel line gives the colour resolution that the reader's depth must match
    // when a global table exists.
    const QRegularExpressionMatch bits = QRegularExpression("BitsPerPixel = (\\d+)").match(text.output);
    QVERIFY(bits.hasMatch());
    const ImageHeader info = read(name);
    QCOMPARE(info.type, 1);
    QCOMPARE(info.width, tool[0].toInt());
    QCOMPARE(info.height, tool[1].toInt());
    QCOMPARE(int(info.depth), globalTable ? bits.captured(1).toInt() : 8);
}

void TestImageInfoTools::bmpMatchesIdentify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("topDown");
    for (const char *name : {"b24.bmp", "b32.bmp", "b8.bmp", "b4.bmp", "b1.bmp"})
        QTest::newRow(name) << name << false;
    QTest::newRow("topdown.bmp") << "topdown.bmp" << true;
}

// A palette picture's depth is its index size; a direct-colour one has depth per sample times
// samples. A top-down height is negative: its low 16 bits read as a number.
void TestImageInfoTools::bmpMatchesIdentify()
{
    QFETCH(QString, name);
    QFETCH(bool, topDown);
    // %z is depth per sample, %r the class words, %[channels] the channel names and %# a pixel
    // signature. %r can be several words, so there may be more than six words and the channels are
    // taken from the second-last one.
    const QStringList tool = identified(name, "%w %h %z %r %[channels] %#");
    QVERIFY(tool.size() >= 6);
    if (topDown)
        QCOMPARE(tool.last(), identified("b24.bmp", "%#").constFirst());
    const bool palette = tool[3] == "PseudoClass";
    const ImageHeader info = read(name);
    QCOMPARE(info.type, 4);
    QCOMPARE(info.width, tool[0].toInt());
    // The stored height is negative, and its low 16 bits read as 65536 − h; for example, 61 gives
    // 65475.
    QCOMPARE(info.height, topDown ? 65536 - tool[1].toInt() : tool[1].toInt());
    // PseudoClass means a palette, whose depth is %z alone; otherwise %z is multiplied by the
    // channel count, as in 8 × 3 = 24.
    QCOMPARE(int(info.depth), tool[2].toInt() * (palette ? 1 : channelCount(tool[tool.size() - 2])));
}

void TestImageInfoTools::realFilesCutShort_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"baseline.jpg", "progressive.jpg", "exif.jpg", "p6_16.png", "p3_4.png", "two.gif",
                             "nomap.gif", "b24.bmp", "topdown.bmp"})
        QTest::newRow(name) << name;
}

// Any head of a real file reads without harm; once the header is whole the result is final.
void TestImageInfoTools::realFilesCutShort()
{
    QFETCH(QString, name);
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const ImageHeader full = read(name);
    // Each fixture must read whole first, or the cut reads would prove nothing.
    QVERIFY(full.type != 0);
    const qsizetype frame = whole.indexOf("\xFF\xC0");
    // For JPEG the header ends ten bytes past the frame marker: marker, length, precision, height,
    // width and component count. C2 is searched for as well, for progressive.jpg. The other
    // formats are complete within 30 bytes.
    const qsizetype headerEnd = full.type == 2 ? std::max(frame, whole.indexOf("\xFF\xC2")) + 10 : 30;
    // With neither C0 nor C2 found, max(−1, −1) + 10 = 9, and this check fails.
    QVERIFY(headerEnd > 10);
    CImageInfo reader;
    // Steps of one byte up to twice the header length, then steps of 997 to keep the run short on
    // the large files.
    for (qsizetype length = 0; length <= whole.size(); length += length < 2 * headerEnd ? 1 : 997) {
        const QByteArray head = whole.left(length);
        reader.ReadImageInfoFromBytes({reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(length)});
        // A head may read as unknown, but never as another type.
        QVERIFY(reader.ImageType() == 0 || reader.ImageType() == full.type);
        if (length >= headerEnd) {
            QCOMPARE(reader.ImageType(), full.type);
            QCOMPARE(reader.Width(), full.width);
            QCOMPARE(reader.Height(), full.height);
            QCOMPARE(reader.Depth(), full.depth);
        }
    }
}

QTEST_GUILESS_MAIN(TestImageInfoTools)
#include "tst_imageinfo_tools.moc"

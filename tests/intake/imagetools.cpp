// Runs the image tools that make and measure real fixture files.
#include "imagetools.h"

#include "headerbytes.h"

#include <QProcess>

namespace snv::test {
namespace {

// Bytes are read from at+3 down to at, so the byte at `at` ends up lowest: 01 00 00 00 gives 1.
std::uint32_t readLittleEndian32(const QByteArray &bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

} // namespace

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // If the tool cannot start or runs past two minutes, ok stays false, the error carries Qt's
    // reason, and the output is left empty.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        run.error = program + ": " + process.errorString();
        return run;
    }
    run.output = process.readAllStandardOutput();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The argument list is cut to 200 characters in the message, so long command lines stay
    // readable in test output.
    if (!run.ok)
        run.error = program + " " + arguments.join(' ').left(200) + ": "
            + QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

ToolRun identify(const QString &path, const QString &format)
{
    // The "[0]" suffix selects the first frame of multi-frame files.
    return runTool("identify", {"-format", format, path + "[0]"});
}

int channelCount(const QString &channels)
{
    const QString base = channels.trimmed().toLower();
    const bool alpha = base.endsWith('a');
    const QString colour = alpha ? base.chopped(1) : base;
    // Any colour base other than "gray" or "cmyk" counts as three samples, so "srgba" becomes
    // "srgb" plus alpha, which is 4.
    const int samples = colour == "gray" ? 1 : colour == "cmyk" ? 4 : 3;
    return samples + (alpha ? 1 : 0);
}

QByteArray exifPayload(int length)
{
    const QByteArray description(length, 'D');
    // Offsets count from the "II*\0" header. The directory starts at 8 and holds one entry of type
    // 2 (ASCII) with count `length`. Its value sits at 26 = 8 + 2 (entry count) + 12 (one entry) +
    // 4 (zero next-directory offset), which is where the description bytes are appended.
    return QByteArray("Exif\0\0II*\0", 10) + littleEndian32(8) + littleEndian16(1) + littleEndian16(0x010E)
        + littleEndian16(2) + littleEndian32(std::uint32_t(length)) + littleEndian32(26) + littleEndian32(0)
        + description;
}

QByteArray toTopDownBmp(const QByteArray &bottomUp)
{
    const qsizetype pixels = readLittleEndian32(bottomUp, 10);
    const auto width = qint32(readLittleEndian32(bottomUp, 18));
    const auto height = qint32(readLittleEndian32(bottomUp, 22));
    const int bitCount = std::uint8_t(bottomUp[28]) | std::uint8_t(bottomUp[29]) << 8;
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, which is 12 bytes.
    const qsizetype stride = (qsizetype(width) * bitCount + 31) / 32 * 4;
    QByteArray topDown = bottomUp.left(pixels);
    // The headers are kept unchanged except for the height, whose negation marks the rows as
    // stored top-down.
    topDown.replace(22, 4, littleEndian32(std::uint32_t(-height)));
    for (qint32 row = height - 1; row >= 0; --row)
        topDown += bottomUp.mid(pixels + row * stride, stride);
    // Rows are copied last to first, and any bytes after the pixel rows are appended unchanged.
    return topDown + bottomUp.mid(pixels + height * stride);
}

} // namespace snv::test

/*
 * Reads a scrambled PCF file in a fixed order. readHead finds the size line and checks every
 * length against the file's size, readCard reads the card texts, people names and note, and
 * readImage copies out the image. readHead must run first because it fills m_layout and
 * m_password, and readCard sets m_imageStart, which readImage seeks to. Every read goes through
 * readBytes, which refuses any length beyond the bytes left, so a claimed length never leads to a
 * read past the end. layoutAfter is tried for each candidate end of the size line, and it accepts
 * only lengths that fill the rest of the file exactly.
 */
#include "pcfreader.h"

#include "cp1252.h"

#include <QIODevice>

namespace snv::pcf {

namespace {

// Every structural mismatch is thrown as PcfError Corrupted, which keeps a bad file apart from a
// device failure (ReadFailed).
[[noreturn]] void corrupted(const char *why)
{
    throw PcfError(PcfError::Corrupted, QString::fromLatin1(why));
}

// A size line longer than this cannot come from a writer (its zeros are bounded by the key).
constexpr qint64 LongestSizeLine = 65536;
// Fifteen numbers take far less; a candidate size line claiming more is not the real one.
constexpr qint64 LongestHeader = 4096;

} // namespace

PcfReader::PcfReader(QIODevice &in, QByteArray key) : m_in(in), m_key(std::move(key)) {}

qint64 PcfReader::remaining() const
{
    // Bytes from the current position to the end: the bound every claimed length is checked
    // against.
    return m_in.size() - m_in.pos();
}

void PcfReader::seekTo(qint64 position)
{
    if (!m_in.seek(position))
        throw PcfError(PcfError::ReadFailed, m_in.errorString());
}

QByteArray PcfReader::readBytes(qint64 length)
{
    // Checked before reading, so a huge claimed length is refused before the device is asked for
    // that many bytes.
    if (length > remaining())
        corrupted("a length runs past the end of the file");
    QByteArray bytes = m_in.read(length);
    // The bound check already passed, so a short read here is a device failure and not corruption.
    if (bytes.size() != length)
        throw PcfError(PcfError::ReadFailed, m_in.errorString());
    return bytes;
}

std::optional<PcfReader::Layout> PcfReader::layoutAfter(const QByteArray &line, qint64 lineEnd)
{
    // A size line holds exactly three comma-separated numbers: the password, header and image
    // lengths. Any other count means this candidate end is wrong.
    const QList<QByteArray> sizes = scrambled(line, m_key).split(',');
    if (sizes.size() != 3)
        return std::nullopt;
    // left is the budget of bytes after the line that no piece has claimed yet. Each length is
    // parsed against it and then taken off it.
    qint64 left = m_in.size() - lineEnd;
    Layout l;
    const auto password = parseLength(sizes[0], left);
    // The header is also capped at LongestHeader, so a false candidate cannot make the reader pull
    // a large block in as header text. Each parse runs only when the one before it succeeded.
    const auto header = password ? parseLength(sizes[1], std::min(left - *password, LongestHeader)) : std::nullopt;
    // Example: with 1000 bytes left, a password of 5 and a header of 40, the image may claim at
    // most 955.
    const auto image = header ? parseLength(sizes[2], left - *password - *header) : std::nullopt;
    if (!image)
        return std::nullopt;
    l.passwordStart = lineEnd;
    l.passwordLength = *password;
    l.imageLength = *image;
    // left now has to be filled by the lengths the header lists: the card texts, the people length
    // list and the note.
    left -= *password + *header + *image;
    seekTo(lineEnd + *password);
    // When the header length is 0, every entry of lengths stays zero, so every card text reads as
    // empty.
    if (*header > 0) {
        const QList<QByteArray> numbers = readText(*header).split(',');
        if (numbers.size() != HeaderCount)
            return std::nullopt;
        for (int i = 0; i < HeaderCount; ++i) {
            const auto length = parseLength(numbers[i], left);
            if (!length)
                return std::nullopt;
            l.lengths[i] = *length;
            left -= *length;
        }
    }
    // readText advanced the position past the header, so the card begins here.
    l.cardStart = m_in.pos();
    // The people length list gives the lengths of the names that follow it.
    qint64 listStart = l.cardStart;
    // The first CardTextCount lengths are skipped to reach the people length list, which sits in
    // slot CardTextCount.
    for (int p = 0; p < CardTextCount; ++p)
        listStart += l.lengths[p];
    seekTo(listStart);
    const QByteArray list = readText(l.lengths[CardTextCount]);
    // Each name length ends with a comma, the last one included. An empty list means there are no
    // people.
    if (!list.isEmpty() && !list.endsWith(','))
        return std::nullopt;
    // mid(0, count(',')) drops the empty piece after the final comma. For example, "3,7," splits
    // into "3", "7" and "", has 2 commas, and keeps "3" and "7".
    for (const QByteArray &number : list.split(',').mid(0, list.count(','))) {
        const auto length = parseLength(number, left);
        if (!length)
            return std::nullopt;
        l.nameLengths << *length;
        left -= *length;
    }
    // The pieces must fill the file exactly. This is what singles out the real end of the line
    // among several candidates.
    if (left != 0)
        return std::nullopt;
    return l;
}

void PcfReader::readHead()
{
    // The first three bytes are version digits, and the rest must equal SignatureName.
    const QByteArray signature = readText(SignatureSize);
    if (signature.mid(3) != SignatureName)
        corrupted("the signature does not match");
    // Digits are read until the first byte that is not a digit. For example, "12x" gives 12, and a
    // first byte that is not a digit leaves 0.
    for (const char digit : signature.left(3)) {
        if (digit < '0' || digit > '9')
            break;
        m_version = m_version * 10 + (digit - '0');
    }
    const qint64 lineStart = m_in.pos();
    // Candidate ends are searched only within the first LongestSizeLine bytes after the signature.
    const QByteArray head = readBytes(std::min(remaining(), LongestSizeLine));
    std::optional<Layout> found;
    // Every SizeLineEnd byte is tried as the end, because that byte can also occur inside the
    // scrambled line. The layout starts one byte after it.
    for (qsizetype end = head.indexOf(SizeLineEnd); end >= 0; end = head.indexOf(SizeLineEnd, end + 1)) {
        auto layout = layoutAfter(head.left(end), lineStart + end + 1);
        if (!layout)
            continue;
        // Two fitting ends are refused instead of picking one.
        if (found)
            corrupted("more than one end of the size line fits the file");
        found = std::move(layout);
    }
    if (!found)
        corrupted("no end of the size line gives lengths that fit the file");
    m_layout = std::move(*found);
    // layoutAfter moved the device while it probed, so this seeks back to the recorded password
    // start.
    seekTo(m_layout.passwordStart);
    m_password = fromCp1252(readText(m_layout.passwordLength));
}

bool PcfReader::passwordMatches(const QString &typed) const
{
    return typed == m_password;
}

PcfCard PcfReader::readCard()
{
    PcfCard card;
    // Seeking to cardStart makes readCard independent of where readHead left the device.
    seekTo(m_layout.cardStart);
    for (int p = 0; p < CardTextCount; ++p)
        card.texts[p] = fromCp1252(readText(m_layout.lengths[p]));
    // The bytes are consumed only to move past them; their values are already in nameLengths.
    readBytes(m_layout.lengths[CardTextCount]); // the people length list, read by readHead()
    for (qint64 length : m_layout.nameLengths)
        card.people << fromCp1252(readText(length));
    // The note was scrambled as one text, whatever its length.
    card.note = fromCp1252(readText(m_layout.lengths[CardTextCount + 1]));
    // The image follows the note. Its start is recorded here for readImage.
    m_imageStart = m_in.pos();
    return card;
}

void PcfReader::readImage(QIODevice &out, const Progress &progress)
{
    // The seek happens on every call, so readImage can be repeated from the image's first byte.
    if (!m_in.seek(m_imageStart))
        throw PcfError(PcfError::ReadFailed, m_in.errorString());
    // The length is checked against what is left at the image's start before any piece is copied.
    if (m_layout.imageLength > remaining())
        corrupted("the image runs past the end of the file");
    // Writers up to version 118 wrote raw byte pieces, newer ones text pieces: the same bytes.
    copyImagePieces(m_in, out, m_layout.imageLength, m_key, progress);
}

} // namespace snv::pcf

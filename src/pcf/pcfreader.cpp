#include "pcfreader.h"

#include "cp1252.h"

#include <QIODevice>

namespace snv::pcf {

namespace {

[[noreturn]] void corrupted(const char *why)
{
    throw PcfError(PcfError::Corrupted, QString::fromLatin1(why));
}

// A size line longer than this cannot come from a writer (its zeros are bounded by the key).
constexpr qint64 LongestSizeLine = 65536;

} // namespace

PcfReader::PcfReader(QIODevice &in, QByteArray key) : m_in(in), m_key(std::move(key)) {}

qint64 PcfReader::remaining() const { return m_in.size() - m_in.pos(); }

QByteArray PcfReader::readBytes(qint64 length)
{
    if (length > remaining())
        corrupted("a length runs past the end of the file");
    QByteArray bytes = m_in.read(length);
    if (bytes.size() != length)
        throw PcfError(PcfError::ReadFailed, m_in.errorString());
    return bytes;
}

QByteArray PcfReader::readSizeLine()
{
    QByteArray line;
    char c = 0;
    while (m_in.getChar(&c)) {
        if (c == SizeLineEnd)
            return scrambled(line, m_key);
        if (line.size() == LongestSizeLine)
            break;
        line.append(c);
    }
    corrupted("the size line has no end");
}

void PcfReader::readHead()
{
    const QByteArray signature = readText(SignatureSize);
    if (signature.mid(3) != SignatureName)
        corrupted("the signature does not match");
    for (const char digit : signature.left(3)) {
        if (digit < '0' || digit > '9')
            break;
        m_version = m_version * 10 + (digit - '0');
    }
    const QList<QByteArray> sizes = readSizeLine().split(',');
    if (sizes.size() != 3)
        corrupted("the size line does not hold three numbers");
    const auto password = parseLength(sizes[0], remaining());
    const auto header = password ? parseLength(sizes[1], remaining() - *password) : std::nullopt;
    const auto image = header ? parseLength(sizes[2], remaining() - *password - *header) : std::nullopt;
    if (!image)
        corrupted("the size line's lengths do not fit the file");
    m_password = fromCp1252(readText(*password));
    m_headerLength = *header;
    m_imageLength = *image;
    if (m_headerLength > 0)
        parseHeader(readText(m_headerLength));
}

void PcfReader::parseHeader(const QByteArray &header)
{
    const QList<QByteArray> numbers = header.split(',');
    if (numbers.size() != HeaderCount)
        corrupted("the header does not hold 15 numbers");
    qint64 left = remaining() - m_imageLength;
    for (int i = 0; i < HeaderCount; ++i) {
        const auto length = parseLength(numbers[i], left);
        if (!length)
            corrupted("the header's lengths do not fit the file");
        m_lengths[i] = *length;
        left -= *length;
    }
}

bool PcfReader::passwordMatches(const QString &typed) const { return typed == m_password; }

PcfCard PcfReader::readCard()
{
    PcfCard card;
    for (int p = 0; p < CardTextCount; ++p)
        card.texts[p] = fromCp1252(readText(m_lengths[p]));
    const QByteArray list = readText(m_lengths[CardTextCount]);
    const qint64 noteLength = m_lengths[CardTextCount + 1];
    if (!list.isEmpty() && !list.endsWith(','))
        corrupted("the people length list does not end with a comma");
    QList<qint64> nameLengths;
    qint64 left = remaining() - noteLength - m_imageLength;
    for (const QByteArray &number : list.split(',').mid(0, list.count(','))) {
        const auto length = parseLength(number, left);
        if (!length)
            corrupted("the people lengths do not fit the file");
        nameLengths << *length;
        left -= *length;
    }
    for (qint64 length : nameLengths)
        card.people << fromCp1252(readText(length));
    // The note was scrambled as one text, whatever its length.
    card.note = fromCp1252(readText(noteLength));
    m_imageStart = m_in.pos();
    return card;
}

void PcfReader::readImage(QIODevice &out, const Progress &progress)
{
    if (!m_in.seek(m_imageStart))
        throw PcfError(PcfError::ReadFailed, m_in.errorString());
    if (m_imageLength > remaining())
        corrupted("the image runs past the end of the file");
    // Writers up to version 118 wrote raw byte pieces, newer ones text pieces: the same bytes.
    copyImagePieces(m_in, out, m_imageLength, m_key, progress);
}

} // namespace snv::pcf

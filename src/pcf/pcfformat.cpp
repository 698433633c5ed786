/*
 * Supplies the byte-level steps of writing and reading PCF files: XOR scrambling with the data
 * set's key, the version digits, a size line that must avoid its own end byte, comma-joined length
 * lists, piecewise image copying, bounded length parsing and the error type thrown on failure.
 * Each function stands alone; callers assemble the file from them.
 */
#include "pcfformat.h"

#include <QIODevice>

namespace snv::pcf {

void scramble(char *data, qsizetype size, QByteArrayView key, bool limited)
{
    const qsizetype n = limited ? std::min(size, ScrambledImageBytes) : size;
    const qsizetype keyLength = key.size();
    // An empty key is refused by throwing, before the modulo below could divide by zero.
    if (keyLength == 0)
        throw std::invalid_argument("empty PCF key");
    qsizetype k = 1 % keyLength; // (1 mod L) + 1, counted from 0
    for (qsizetype i = 0; i < n; ++i) {
        data[i] = char(data[i] ^ key[k]);
        if (++k == keyLength)
            k = 0;
    }
}

QByteArray scrambled(QByteArray bytes, QByteArrayView key, bool limited)
{
    scramble(bytes.data(), bytes.size(), key, limited);
    return bytes;
}

QByteArray versionDigits(const QString &version)
{
    QByteArray digits;
    for (const QString &part : version.split(QLatin1Char('.')).mid(0, 3))
        digits.append(part.isEmpty() ? '0' : part.at(0).toLatin1());
    // E.g. "1.2" gives "12" and is padded to "120"; an empty part, as in "1..3", gives '0', so
    // that yields "103".
    while (digits.size() < 3)
        digits.append('0');
    return digits;
}

std::optional<QByteArray> sizeLine(qint64 passwordLength, qint64 headerLength, qint64 imageLength, QByteArrayView key)
{
    const QByteArray rest = ',' + QByteArray::number(headerLength) + ',' + QByteArray::number(imageLength);
    const QByteArray password = QByteArray::number(passwordLength);
    // Each leading zero moves the line one key byte on; past the key's length the moves repeat.
    for (qsizetype zeros = 0; zeros <= key.size(); ++zeros) {
        QByteArray line = scrambled(QByteArray(zeros, '0') + password + rest, key);
        if (!line.contains(SizeLineEnd))
            return line.append(SizeLineEnd);
    }
    return std::nullopt;
}

QByteArray headerText(const std::array<qint64, HeaderCount> &lengths)
{
    QByteArray text;
    for (qint64 length : lengths) {
        if (!text.isEmpty())
            text.append(',');
        text.append(QByteArray::number(length));
    }
    return text;
}

QByteArray peopleLengthList(const QList<QByteArray> &names)
{
    QByteArray list;
    for (const QByteArray &name : names)
        list.append(QByteArray::number(name.size())).append(',');
    return list;
}

void copyImagePieces(QIODevice &in, QIODevice &out, qint64 length, QByteArrayView key, const Progress &progress)
{
    // E.g. 2,500,000 bytes go as 1,048,576, 1,048,576 and 402,848; a zero length copies nothing.
    QByteArray piece(std::min(length, ImagePieceSize), Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        const qint64 n = std::min(length - done, ImagePieceSize);
        if (in.read(piece.data(), n) != n)
            throw PcfError(PcfError::ReadFailed, in.errorString());
        scramble(piece.data(), n, key, true);
        if (out.write(piece.constData(), n) != n)
            throw PcfError(PcfError::WriteFailed, out.errorString());
        done += n;
        if (progress)
            progress(done, length);
    }
}

std::optional<qint64> parseLength(QByteArrayView digits, qint64 limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        // digit > limit keeps limit - digit from going negative, and value > (limit - digit) / 10
        // rejects a value whose next step would pass limit: with limit 255, "256" fails at 6 since
        // 25 > 24.
        if (digit < 0 || digit > 9 || digit > limit || value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

PcfError::PcfError(Kind kind, const QString &description)
    : std::runtime_error(description.toStdString()), m_kind(kind), m_description(description)
{}

} // namespace snv::pcf

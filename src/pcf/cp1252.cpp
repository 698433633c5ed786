#include "cp1252.h"

#include <array>

namespace snv::pcf {

namespace {

// Characters of bytes 0x80 to 0x9F. The unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their
// own code, as Windows converts them.
constexpr std::array<char16_t, 32> HighControls{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int NoByte = -1;

int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == c)
            return int(0x80 + i);
    return NoByte;
}

// Calls `put` with each character's byte (NoByte for one the code page lacks); a surrogate pair
// is one character.
template <typename Put> void forEachByte(QStringView text, Put put)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        put(c.isSurrogate() ? NoByte : byteOf(c.unicode()));
    }
}

} // namespace

bool fitsCp1252(QStringView text)
{
    bool fits = true;
    forEachByte(text, [&](int b) { fits = fits && b != NoByte; });
    return fits;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    forEachByte(text, [&](int b) { bytes.append(b == NoByte ? '?' : char(b)); });
    return bytes;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? HighControls[u - 0x80] : char16_t(u));
    }
    return text;
}

} // namespace snv::pcf

// Reading a PCF file. Every length the file claims is checked against the bytes that are left
// before anything of that size is read or allocated, and the pieces must fill the file exactly:
// a damaged or hostile file is refused as Corrupted, never trusted.
#pragma once

#include "pcfformat.h"

class QIODevice;

namespace snv::pcf {

class PcfReader {
public:
    // `in` is open for reading at the file's start; its size() is the file's length.
    PcfReader(QIODevice &in, QByteArray key);

    // Pieces 1 to 5: signature, size line, password and header, checked against the whole card
    // (the people's lengths too) and the file's length. Older writers could scramble a byte of
    // the size line into its end byte 0x7F: each 0x7F is tried as the end, and the one after
    // which every length fits the file exactly is taken. Throws PcfError Corrupted (wrong key,
    // damaged signature, no end or more than one end that fits) or ReadFailed.
    void readHead();
    // The number formed by the signature's three version digits (0 when they are not digits).
    int writerVersion() const { return m_version; }
    bool hasPassword() const { return !m_password.isEmpty(); }
    QString password() const { return m_password; }
    // Compares exactly: letter case and spaces count.
    bool passwordMatches(const QString &typed) const;
    qint64 imageLength() const { return m_layout.imageLength; }

    // Piece 6, after readHead(). Texts the header gives no length for are empty.
    PcfCard readCard();
    // Piece 7, after readCard(): the image's bytes, unscrambled, written to `out`. Each call
    // starts at the image's first byte again (a failed save may be tried elsewhere).
    void readImage(QIODevice &out, const Progress &progress = {});

private:
    // Where the pieces after a size line lie.
    struct Layout {
        qint64 passwordStart = 0, passwordLength = 0;
        qint64 imageLength = 0;
        qint64 cardStart = 0; // the first card text
        std::array<qint64, HeaderCount> lengths{};
        QList<qint64> nameLengths;
    };

    qint64 remaining() const;
    void seekTo(qint64 position);
    QByteArray readBytes(qint64 length);
    QByteArray readText(qint64 length) { return scrambled(readBytes(length), m_key); }
    // The layout when the size line `line` (scrambled) ends just before `lineEnd`; nullopt
    // when its lengths do not fill the file exactly.
    std::optional<Layout> layoutAfter(const QByteArray &line, qint64 lineEnd);

    QIODevice &m_in;
    QByteArray m_key;
    int m_version = 0;
    QString m_password;
    Layout m_layout;
    qint64 m_imageStart = 0;
};

} // namespace snv::pcf

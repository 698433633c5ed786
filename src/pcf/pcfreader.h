// Reading a PCF file. Every length the file claims is checked against the bytes that are left
// before anything of that size is read or allocated: a damaged or hostile file is refused as
// Corrupted, never trusted.
#pragma once

#include "pcfformat.h"

class QIODevice;

namespace snv::pcf {

class PcfReader {
public:
    // `in` is open for reading at the file's start; its size() is the file's length.
    PcfReader(QIODevice &in, QByteArray key);

    // Pieces 1 to 5: signature, size line, password and header. Throws PcfError Corrupted (wrong
    // key, damaged signature, size line or header, lengths past the end) or ReadFailed.
    void readHead();
    // The number formed by the signature's three version digits (0 when they are not digits).
    int writerVersion() const { return m_version; }
    bool hasPassword() const { return !m_password.isEmpty(); }
    QString password() const { return m_password; }
    // Compares exactly: letter case and spaces count.
    bool passwordMatches(const QString &typed) const;
    qint64 imageLength() const { return m_imageLength; }

    // Piece 6, after readHead(). Texts the header gives no length for are empty.
    PcfCard readCard();
    // Piece 7, after readCard(): the image's bytes, unscrambled, written to `out`. Each call
    // starts at the image's first byte again (a failed save may be tried elsewhere).
    void readImage(QIODevice &out, const Progress &progress = {});

private:
    qint64 remaining() const;
    QByteArray readBytes(qint64 length);
    QByteArray readText(qint64 length) { return scrambled(readBytes(length), m_key); }
    QByteArray readSizeLine();
    void parseHeader(const QByteArray &header);

    QIODevice &m_in;
    QByteArray m_key;
    int m_version = 0;
    QString m_password;
    qint64 m_headerLength = 0;
    qint64 m_imageLength = 0;
    qint64 m_imageStart = 0;
    std::array<qint64, HeaderCount> m_lengths{};
};

} // namespace snv::pcf

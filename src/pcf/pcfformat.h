// The PhotoCard Format (.pcf): one card, its image, or both, as a plain byte stream. In order: a
// scrambled signature, a scrambled size line ended by the plain byte 0x7F, the scrambled
// password, the scrambled header of 15 lengths, each card text scrambled by itself, and the
// image in pieces of 1 MiB whose first 1000 bytes are scrambled. Every piece is scrambled with
// the data set's PCF key, starting afresh. The bytes must stay exactly these: files travel
// between data sets of every version of the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

class QIODevice;

namespace snv::pcf {

constexpr qsizetype ImagePieceSize = 1048576;
constexpr qsizetype ScrambledImageBytes = 1000; // at the start of every image piece
constexpr char SizeLineEnd = 0x7F;
constexpr int SignatureSize = 11;
constexpr int HeaderCount = 15;
// Writers of this version and older stored image pieces as raw bytes; the bytes are the same.
constexpr int LastRawPieceVersion = 118;
inline const QByteArray SignatureName = QByteArrayLiteral("Snapvale");

// The card texts of header positions 1 to 13, in file order.
enum TextPosition {
    OccasionDate,
    OccasionTime,
    OccasionName,
    FilmRef,
    FilmPhotoRef,
    AlbumRef,
    AlbumPageRef,
    AlbumPhotoRef,
    Address,
    Town,
    Country,
    FileName,
    FolderName,
    CardTextCount
};

struct PcfCard {
    std::array<QString, CardTextCount> texts;
    QStringList people; // the content list, in order
    QString note;
};

// XOR with the key: byte i (counted from 1) takes key byte (i mod L) + 1, so the first byte uses
// the second key byte. `limited` stops after the first 1000 bytes. Scrambling twice restores.
void scramble(char *data, qsizetype size, QByteArrayView key, bool limited = false);
QByteArray scrambled(QByteArray bytes, QByteArrayView key, bool limited = false);

// "127" for version "1.2.7001": the first digit of the major, minor and revision numbers.
QByteArray versionDigits(const QString &version);

// The size line, scrambled, with its end byte. The plain line is "password,header,image"; when a
// scrambled byte would be 0x7F (and end the line early for every reader), the password length
// gets leading zeros until none is. Nullopt when no number of zeros helps (only keys made of a
// few characters can do that).
std::optional<QByteArray> sizeLine(qint64 passwordLength, qint64 headerLength, qint64 imageLength, QByteArrayView key);

// The header's 15 lengths joined by commas.
QByteArray headerText(const std::array<qint64, HeaderCount> &lengths);
// "5,3," for names of 5 and 3 bytes; empty for none.
QByteArray peopleLengthList(const QList<QByteArray> &names);

// Called after each image piece with the image bytes copied so far and the image's length.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Copies `length` image bytes from `in` to `out` in pieces of 1 MiB (and a last shorter one),
// each with its first 1000 bytes scrambled by itself: the same step writes and reads them.
// Throws PcfError ReadFailed or WriteFailed naming the device's error.
void copyImagePieces(QIODevice &in, QIODevice &out, qint64 length, QByteArrayView key, const Progress &progress = {});

// Digits only (leading zeros allowed, as older readers allow them), no more than `limit`.
std::optional<qint64> parseLength(QByteArrayView digits, qint64 limit);

class PcfError : public std::runtime_error {
public:
    enum Kind {
        Corrupted,     // not a PCF file, or lengths that do not fit the file
        ReadFailed,    // the device could not be read
        WriteFailed,   // the device could not be written
        Unscramblable, // no size line without 0x7F exists for this key (see sizeLine)
    };
    PcfError(Kind kind, const QString &description);
    Kind kind() const { return m_kind; }
    QString description() const { return m_description; }

private:
    Kind m_kind;
    QString m_description;
};

} // namespace snv::pcf

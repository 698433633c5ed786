/*
 * Writes a PCF file in the order the reader expects: the scrambled signature, the size line, the
 * password, the header, the card texts, and then the image copied in pieces. cardPiece builds the
 * card texts and the header lengths together, so the header describes exactly the bytes written
 * after it. The size line is built before anything is written, so a key that cannot encode these
 * lengths throws Unscramblable and nothing reaches out.
 */
#include "pcfwriter.h"

#include "cp1252.h"

#include <QIODevice>

namespace snv::pcf {

namespace {

void put(QIODevice &out, QByteArrayView bytes)
{
    // Empty pieces are skipped. A short write throws WriteFailed with the device's error text.
    if (!bytes.isEmpty() && out.write(bytes.data(), bytes.size()) != bytes.size())
        throw PcfError(PcfError::WriteFailed, out.errorString());
}

// The texts of piece 6 in file order, and the header that gives their lengths.
struct CardPiece {
    QList<QByteArray> texts;
    std::array<qint64, HeaderCount> lengths{};
};

CardPiece cardPiece(const PcfExport &what)
{
    CardPiece piece;
    const PcfCard &card = what.card;
    // Without card texts only the file name and folder name are added. All other lengths stay
    // zero, which the reader reads as empty texts, no people and no note.
    if (!what.cardTexts) {
        for (TextPosition p : {FileName, FolderName}) {
            piece.texts << toCp1252(card.texts[p]);
            piece.lengths[p] = piece.texts.last().size();
        }
        return piece;
    }
    for (int p = 0; p < CardTextCount; ++p) {
        piece.texts << toCp1252(card.texts[p]);
        piece.lengths[p] = piece.texts.last().size();
    }
    QList<QByteArray> names;
    for (const QString &name : card.people)
        names << toCp1252(name);
    // The people length list comes just before the names, and its length goes in slot
    // CardTextCount. The note's length goes in slot CardTextCount + 1.
    piece.texts << peopleLengthList(names);
    piece.lengths[CardTextCount] = piece.texts.last().size();
    piece.texts << names << toCp1252(card.note);
    piece.lengths[CardTextCount + 1] = piece.texts.last().size();
    return piece;
}

} // namespace

void writePcf(QIODevice &out, const PcfExport &what, QByteArrayView key, const QString &version,
              const Progress &progress)
{
    const QByteArray password = toCp1252(what.password);
    const CardPiece piece = cardPiece(what);
    const QByteArray header = headerText(piece.lengths);
    // The image length comes from the device's size. With no image it is 0.
    const qint64 imageLength = what.image ? what.image->size() : 0;
    const auto line = sizeLine(password.size(), header.size(), imageLength, key);
    if (!line)
        throw PcfError(PcfError::Unscramblable,
                       QStringLiteral("The data set's PCF key cannot write a file of these lengths."));
    put(out, scrambled(versionDigits(version) + SignatureName, key));
    // sizeLine returns the line ready to write, so it is not passed through scrambled here.
    put(out, *line);
    put(out, scrambled(password, key));
    put(out, scrambled(header, key));
    for (const QByteArray &text : piece.texts)
        put(out, scrambled(text, key));
    // The image is copied last. Its length is already recorded in the size line.
    if (what.image)
        copyImagePieces(*what.image, out, imageLength, key, progress);
}

} // namespace snv::pcf

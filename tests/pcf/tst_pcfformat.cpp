// The PhotoCard Format on bytes worked out by hand: scrambling, the signature, the size line
// and its 0x7F end, the header, texts in Windows-1252, image pieces, and damaged files.
#include "pcf/cp1252.h"
#include "pcf/pcfreader.h"
#include "pcf/pcfwriter.h"

#include <QBuffer>
#include <QtTest>

using namespace snv::pcf;

namespace {

// Key used by write and read unless a test passes its own; sizeLineAvoidsTheEndByte depends on its
// tenth byte.
const QByteArray DefaultKey = QByteArrayLiteral("Tavernix-K3917q-Wumbo-#-582!");
// Passed to writePcf; only three digits of it, "127", reach the signature.
const QString Version = QStringLiteral("1.2.7001");

// The rule written out the long way: byte i (from 1) with key byte (i mod L) + 1 (from 1).
QByteArray xorByHand(const QByteArray &plain, const QByteArray &key, qsizetype count)
{
    // Starting from a copy leaves bytes past count unscrambled. With key "xyz", byte 1 uses key
    // index 1 ('y') and byte 3 uses index 0 ('x'); the loop stops at the shorter of count and the
    // data, so a count of 1000 scrambles all of a 6-byte image.
    QByteArray out = plain;
    for (qsizetype i = 1; i <= std::min(count, plain.size()); ++i)
        out[i - 1] = char(plain[i - 1] ^ key[(i % key.size()) + 1 - 1]);
    return out;
}
// Scrambles every byte, as expected for the signature, size line, password, header and each text;
// each call starts again at the same key position.
QByteArray xorText(const QByteArray &plain, const QByteArray &key)
{
    return xorByHand(plain, key, plain.size());
}

// Image bytes that differ from piece to piece and inside each piece.
QByteArray imageBytes(qsizetype size)
{
    // Leaving the bytes uninitialized is harmless because the loop sets every one.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The image as the file holds it: each 1 MiB piece with its own first 1000 bytes scrambled.
QByteArray imagePiecesByHand(const QByteArray &image, const QByteArray &key)
{
    QByteArray out;
    // Each piece restarts the key, so the first byte of the second piece is scrambled with the
    // same key byte as the first byte of the image.
    for (qsizetype at = 0; at < image.size(); at += 1048576)
        out += xorByHand(image.mid(at, 1048576), key, 1000);
    return out;
}

QByteArray write(const PcfExport &what, const QByteArray &key = DefaultKey)
{
    // Writing into a memory buffer lets tests compare the whole file byte for byte.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writePcf(out, what, key, Version);
    return out.data();
}

// Collects what read gets from one file.
struct ReadBack {
    PcfCard card;
    QByteArray image;
    int version = 0;
    bool hasPassword = false;
    bool passwordOk = false;
};

// The reader is used in the order the file holds its parts: head, then card, then image. Any
// PcfError thrown propagates to the calling test.
ReadBack read(const QByteArray &file, const QString &password = {}, const QByteArray &key = DefaultKey)
{
    QBuffer in;
    in.setData(file);
    in.open(QIODevice::ReadOnly);
    PcfReader reader(in, key);
    reader.readHead();
    ReadBack back;
    back.version = reader.writerVersion();
    back.hasPassword = reader.hasPassword();
    back.passwordOk = reader.passwordMatches(password);
    back.card = reader.readCard();
    QBuffer image;
    image.open(QIODevice::WriteOnly);
    reader.readImage(image);
    back.image = image.data();
    return back;
}

// The file as writers before the leading zeros wrote it: the plain size line, whatever bytes
// its scrambling gives.
QByteArray withoutSizeLineZeros(const QByteArray &file, const QByteArray &key = DefaultKey)
{
    // The search starts past the 11-byte signature and takes the first 0x7F, which in a line from
    // the current writer is its end.
    const qsizetype end = file.indexOf('\x7F', 11);
    QList<QByteArray> sizes = xorText(file.mid(11, end - 11), key).split(',');
    // Reprinting the first number drops its leading zeros, so "00,29,1234" becomes "0,29,1234";
    // scrambled again from the key's start, the shorter line may contain 0x7F.
    sizes[0] = QByteArray::number(sizes[0].toLongLong());
    // Everything from the end byte on is kept, so header, texts and image stay as written.
    return file.left(11) + xorText(sizes.join(','), key) + file.mid(end);
}

// Its header in wholeFileByHand reads "10,5,9,0,0,2,0,0,0,6,0,8,7,5,5": byte lengths of each text,
// "Zürich" counting 6 in Windows-1252, then the people list "3,13," (5) and the note (5).
PcfCard sampleCard()
{
    PcfCard card;
    card.texts[OccasionDate] = QStringLiteral("24/12/1987");
    card.texts[OccasionTime] = QStringLiteral("18:30");
    card.texts[OccasionName] = QStringLiteral("Christmas");
    card.texts[AlbumRef] = QStringLiteral("A3");
    card.texts[Town] = QStringLiteral("Zürich");
    card.texts[FileName] = QStringLiteral("tree.jpg");
    card.texts[FolderName] = QStringLiteral("/photos");
    card.people = {QStringLiteral("Ann"), QStringLiteral("Bart \"B\" Smit")};
    card.note = QStringLiteral("Snow.");
    return card;
}

} // namespace

class TestPcfFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threeCharacterKey()
    {
        // 'A'^'y', 'B'^'z', 'C'^'x', 'D'^'y': key characters 2, 3, 1, 2.
        QCOMPARE(scrambled("ABCD", "xyz"), QByteArray("\x38\x38\x3B\x3D"));
        // XOR undoes itself, so the same key restores the text.
        QCOMPARE(scrambled(scrambled("ABCD", "xyz"), "xyz"), QByteArray("ABCD"));
    }

    void limitedScramblingStopsAfter1000Bytes()
    {
        const QByteArray plain(1001, 'a');
        // The third argument limits scrambling to the first 1000 bytes.
        const QByteArray limited = scrambled(plain, "xyz", true);
        QCOMPARE(limited.left(1000), scrambled(plain.left(1000), "xyz"));
        QCOMPARE(limited.at(1000), 'a');
        QCOMPARE(scrambled(plain, "xyz").at(1000), char('a' ^ 'z')); // 1001 mod 3 = 2: key byte 3
    }

    void signatureCarriesTheVersionDigits()
    {
        QCOMPARE(versionDigits(QStringLiteral("1.2.7001")), QByteArray("127"));
        QCOMPARE(versionDigits(QStringLiteral("1.1.8")), QByteArray("118"));
        const QByteArray file = write({});
        // "127Snapvale" with "Tavernix-K3": '1'^'a', '2'^'v', '7'^'e', 'S'^'r', ...
        QCOMPARE(file.left(11),
                 QByteArray::fromHex("5044522100080"
                                     "85B2A5F5C"));
        // The reader turns the signature digits back into the number 127.
        QCOMPARE(read(file).version, 127);
    }

    void wholeFileByHand()
    {
        PcfExport what;
        what.card = sampleCard();
        what.password = QStringLiteral("Pass word");
        const QByteArray key = "xyz";
        const QByteArray file = write(what, key);
        // Thirty characters, which is the middle number of the size line "9,30,0": password of 9
        // bytes, header of 30, no image.
        const QByteArray header = "10,5,9,0,0,2,0,0,0,6,0,8,7,5,5";
        // The 0x7F end is written unscrambled; every part after it is scrambled on its own from
        // the key's start.
        QByteArray expected = xorText("127Snapvale", key) + xorText("9,30,0", key) + '\x7F' + xorText("Pass word", key)
            + xorText(header, key);
        // The people list gives each name's length followed by a comma ("3,13,"), then the names
        // follow as separate texts; "ü" is the single byte 0xFC.
        for (const QByteArray &text :
             {QByteArray("24/12/1987"), QByteArray("18:30"), QByteArray("Christmas"), QByteArray("A3"),
              QByteArray("Z\xFCrich"), QByteArray("tree.jpg"), QByteArray("/photos"), QByteArray("3,13,"),
              QByteArray("Ann"), QByteArray("Bart \"B\" Smit"), QByteArray("Snow.")})
            expected += xorText(text, key);
        QCOMPARE(file, expected);
        const ReadBack back = read(file, QStringLiteral("Pass word"), key);
        QCOMPARE(back.card.texts, what.card.texts);
        QCOMPARE(back.card.people, what.card.people);
        QCOMPARE(back.card.note, what.card.note);
        QVERIFY(back.hasPassword);
        QVERIFY(back.passwordOk);
    }

    void passwordComparesExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Case, inner spaces and trailing spaces all count; only the exact password is accepted.
        QTest::newRow("exact") << "Open Sesame" << true;
        QTest::newRow("other case") << "open sesame" << false;
        QTest::newRow("no space") << "OpenSesame" << false;
        QTest::newRow("trailing space") << "Open Sesame " << false;
        // An empty attempt is refused when a password is set.
        QTest::newRow("empty") << "" << false;
    }
    void passwordComparesExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        PcfExport what;
        what.password = QStringLiteral("Open Sesame");
        QCOMPARE(read(write(what), typed).passwordOk, accepted);
    }

    void noPasswordWritesZeroAndNoPiece()
    {
        const QByteArray file = write({});
        const QByteArray line = xorText("0,29,0", DefaultKey); // a header of 15 zeros
        // The password length is 0 and no password bytes follow, so the header comes straight
        // after the end byte.
        QCOMPARE(file.mid(11, line.size() + 1), line + '\x7F');
        QVERIFY(!read(file).hasPassword);
    }

    void emptyPeopleListWritesZero()
    {
        PcfExport what;
        what.card.texts[Town] = QStringLiteral("Ely");
        const QByteArray file = write(what, "xyz");
        // Only the tenth number, for Town, is non-zero; an empty people list gives 0 in the
        // fourteenth place and writes no list text.
        const QByteArray header = "0,0,0,0,0,0,0,0,0,3,0,0,0,0,0";
        QCOMPARE(file,
                 xorText("127Snapvale", "xyz") + xorText("0,29,0", "xyz") + '\x7F' + xorText(header, "xyz")
                     + xorText("Ely", "xyz"));
        QVERIFY(read(file, {}, "xyz").card.people.isEmpty());
    }

    void imageOnlyFileHoldsNameAndFolder()
    {
        PcfExport what;
        what.card = sampleCard();
        // Without card texts only the file name and folder are written, the eighth and seventh
        // numbers from the end in the header.
        what.cardTexts = false;
        QBuffer image;
        image.setData("GIF89a");
        image.open(QIODevice::ReadOnly);
        what.image = &image;
        const QByteArray file = write(what, "xyz");
        QCOMPARE(file,
                 xorText("127Snapvale", "xyz") + xorText("0,29,6", "xyz") + '\x7F'
                     + xorText("0,0,0,0,0,0,0,0,0,0,0,8,7,0,0", "xyz") + xorText("tree.jpg", "xyz")
                     + xorText("/photos", "xyz") + xorByHand("GIF89a", "xyz", 1000));
        const ReadBack back = read(file, {}, "xyz");
        QCOMPARE(back.card.texts[FileName], QStringLiteral("tree.jpg"));
        QCOMPARE(back.card.texts[FolderName], QStringLiteral("/photos"));
        QCOMPARE(back.card.texts[Town], QString());
        QCOMPARE(back.image, QByteArray("GIF89a"));
    }

    void imagePieces_data()
    {
        QTest::addColumn<qsizetype>("size");
        // Sizes at the edges: empty, below, at and one past the 1000 scrambled bytes, exactly one
        // piece, one byte into a second piece, and two pieces and three bytes.
        for (qsizetype size : {0, 500, 1000, 1001, 1048576, 1048577, 2 * 1048576 + 3})
            QTest::addRow("%lld bytes", qlonglong(size)) << size;
    }
    void imagePieces()
    {
        QFETCH(qsizetype, size);
        const QByteArray bytes = imageBytes(size);
        QBuffer image;
        image.setData(bytes);
        image.open(QIODevice::ReadOnly);
        PcfExport what;
        what.cardTexts = false;
        what.image = &image;
        const QByteArray file = write(what);
        // The image comes last, so its pieces end the file.
        QVERIFY(file.endsWith(imagePiecesByHand(bytes, DefaultKey)));
        QCOMPARE(read(file).image, bytes);
    }

    void sizeLineAvoidsTheEndByte()
    {
        // Header of 29 characters and an image of 1234 bytes: the ninth character, '4', meets
        // key character 10, 'K', and 0x34 ^ 0x4B is 0x7F. One leading zero moves it on.
        QCOMPARE(char('4' ^ DefaultKey[9]), '\x7F');
        // sizeLine returns something empty when no padding works; here one leading zero on the
        // password length moves every later character one key position on.
        const QByteArray line = *sizeLine(0, 29, 1234, DefaultKey);
        QCOMPARE(line, xorText("00,29,1234", DefaultKey) + '\x7F');
        // The end byte is now the only 0x7F in the line.
        QCOMPARE(line.count('\x7F'), 1);

        PcfExport what;
        what.card.texts[OccasionDate] = QStringLiteral("1/1/2000"); // header "8,0,...": 29 characters
        const QByteArray bytes = imageBytes(1234);
        QBuffer image;
        image.setData(bytes);
        image.open(QIODevice::ReadOnly);
        what.image = &image;
        const QByteArray file = write(what);
        // The writer itself chose the padded line for this file.
        QCOMPARE(file.mid(11, line.size()), line);
        const ReadBack back = read(file);
        QCOMPARE(back.card.texts[OccasionDate], QStringLiteral("1/1/2000"));
        QCOMPARE(back.image, bytes);
    }

    // Older writers let a scrambled byte of the size line be 0x7F. Every such file of a sweep
    // of image lengths reads back whole: the end that makes the lengths fit the file is taken.
    void sizeLinesHoldingTheEndByteAreRescued_data()
    {
        QTest::addColumn<bool>("cardTexts");
        QTest::addColumn<QString>("password");
        QTest::newRow("image only") << false << "";
        QTest::newRow("card and image") << true << "";
        QTest::newRow("card, image and password") << true << "Open Sesame";
    }
    void sizeLinesHoldingTheEndByteAreRescued()
    {
        QFETCH(bool, cardTexts);
        QFETCH(QString, password);
        int rescued = 0;
        // Each image length changes the digits of the size line, so a sweep of 3000 lengths meets
        // many lines whose unpadded form holds 0x7F.
        for (qsizetype length = 1; length <= 3000; ++length) {
            PcfExport what;
            what.card = sampleCard();
            what.cardTexts = cardTexts;
            what.password = password;
            QBuffer image;
            image.setData(imageBytes(length));
            image.open(QIODevice::ReadOnly);
            what.image = &image;
            const QByteArray written = write(what);
            const QByteArray file = withoutSizeLineZeros(written);
            // The written line's length, less the bytes the zeros took, is the length of the
            // unpadded line.
            const qsizetype lineLength = written.indexOf('\x7F', 11) - 11 - (written.size() - file.size());
            // A 0x7F inside the unpadded line would have ended it early for a reader that stops at
            // the first one.
            if (!file.mid(11, lineLength).contains('\x7F'))
                continue; // the only 0x7F ends the line: any reader reads it
            ++rescued;
            const ReadBack back = read(file, password);
            QCOMPARE(back.image, image.data());
            QVERIFY(back.passwordOk);
            QCOMPARE(back.card.texts[FileName], QStringLiteral("tree.jpg"));
            QCOMPARE(back.card.texts[Town], cardTexts ? QStringLiteral("Zürich") : QString());
            QCOMPARE(back.card.people, cardTexts ? what.card.people : QStringList());
        }
        // More than 100 such files keep the rescue path exercised rather than skipped.
        QVERIFY(rescued > 100);
    }

    // The line of sizeLineAvoidsTheEndByte without its zero: its ninth byte is 0x7F.
    void sizeLineEndByteInsideTheLineByHand()
    {
        // Twenty-nine characters, with 8 bytes for the date.
        const QByteArray header = "8,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
        const QByteArray image = imageBytes(1234);
        const QByteArray file = xorText("127Snapvale", DefaultKey) + xorText("0,29,1234", DefaultKey) + '\x7F'
            + xorText(header, DefaultKey) + xorText("1/1/2000", DefaultKey) + imagePiecesByHand(image, DefaultKey);
        // The line "0,29,1234" runs from 11 to 19, and its ninth byte at 19 is 0x7F, so the real
        // end at 20 is only the second one; the reader must choose the end whose lengths match the
        // file size.
        QCOMPARE(file.indexOf('\x7F', 11), 11 + 8);
        const ReadBack back = read(file);
        QCOMPARE(back.card.texts[OccasionDate], QStringLiteral("1/1/2000"));
        QCOMPARE(back.image, image);
        // Cut short or lengthened by a byte, no end fits: refused.
        for (const QByteArray &damaged : {file.chopped(1), file + 'x'})
            QVERIFY_THROWS_EXCEPTION(PcfError, read(damaged));
    }

    void keyThatCannotWriteTheLineIsRefused()
    {
        // With the key "K" every '4' becomes 0x7F wherever it stands.
        QVERIFY(!sizeLine(0, 29, 4, "K"));
        QBuffer image;
        image.setData("1234");
        image.open(QIODevice::ReadOnly);
        PcfExport what;
        what.image = &image;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // writePcf refuses such a key instead of writing a line that cannot be read.
        QVERIFY_THROWS_EXCEPTION(PcfError, writePcf(out, what, "K", Version));
    }

    void olderWritersAreRead()
    {
        // Version 118 and below wrote raw byte pieces, and numbers read with leading zeros.
        const QByteArray key = "xyz";
        // Leading zeros in "029" and "003" must still parse; file name and folder are one byte
        // each.
        const QByteArray file = xorText("118Snapvale", key) + xorText("0,029,003", key) + '\x7F'
            + xorText("0,0,0,0,0,0,0,0,0,0,0,1,1,0,0", key) + xorText("a", key) + xorText("b", key)
            + xorByHand("\x01\x02\x03", key, 1000);
        const ReadBack back = read(file, {}, key);
        QCOMPARE(back.version, 118);
        QCOMPARE(back.image, QByteArray("\x01\x02\x03"));
        QCOMPARE(back.card.texts[FileName], QStringLiteral("a"));
    }

    void longNoteIsOneText()
    {
        PcfExport what;
        // A note longer than 1 MiB stays one text and is not cut into pieces the way the image is.
        what.card.note = QString(1048576 + 10, QLatin1Char('n'));
        QCOMPARE(read(write(what)).card.note, what.card.note);
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ascii") << "Ann" << QByteArray("Ann") << true;
        QTest::newRow("latin-1") << "Zoë Ågren" << QByteArray("Zo\xEB \xC5gren") << true;
        QTest::newRow("euro and quotes") << "€ “x” – …" << QByteArray("\x80 \x93x\x94 \x96 \x85") << true;
        QTest::newRow("0x8A to 0x9F") << "ŠŒŽšœžŸ™" << QByteArray("\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x99") << true;
        // Characters outside the code page become '?' and the text does not fit.
        QTest::newRow("polish and turkish") << "łŞ" << QByteArray("??") << false;
        // The emoji is a surrogate pair in QString yet gives a single '?'.
        QTest::newRow("emoji is one character") << "a😀b" << QByteArray("a?b") << false;
        // U+0080 is not the character of byte 0x80 in this code page (that byte is €), so it does
        // not fit.
        QTest::newRow("latin-1 control 0x80") << QString(QChar(0x80)) << QByteArray("?") << false;
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fits);
        QCOMPARE(toCp1252(text), bytes);
        QCOMPARE(fitsCp1252(text), fits);
        // Only fitting texts can round-trip, since '?' does not map back to the lost character.
        if (fits)
            QCOMPARE(fromCp1252(bytes), text);
    }

    void everyByteReadsBackUnchanged()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Every byte, the code page's unassigned ones included, turns into a character that
        // toCp1252 maps back to the same byte.
        QCOMPARE(toCp1252(fromCp1252(all)), all);
        QCOMPARE(fromCp1252("\x80\x9F"), QStringLiteral("€Ÿ"));
    }

    // Damaged and hostile files: each is refused as corrupted, and nothing of a claimed size is
    // read or kept (the lengths below would be gigabytes).
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("key");
        const QByteArray k = "xyz";
        const QByteArray sig = xorText("127Snapvale", k);
        const QByteArray zeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
        QTest::newRow("zero-length file") << QByteArray() << k;
        // A file written with another key fails at the signature.
        QTest::newRow("wrong key") << write({}, "abc") << k;
        QTest::newRow("damaged signature") << xorText("127Snapvalf", k) + xorText("0,0,0", k) + '\x7F' << k;
        QTest::newRow("size line without 0x7F") << sig + xorText("0,0,0", k) << k;
        QTest::newRow("size line of two numbers") << sig + xorText("0,0", k) + '\x7F' << k;
        QTest::newRow("negative length") << sig + xorText("-1,0,0", k) + '\x7F' << k;
        // A length too large for any 64-bit integer.
        QTest::newRow("enormous header length") << sig + xorText("0,99999999999999999999,0", k) + '\x7F' << k;
        QTest::newRow("image larger than the file") << sig + xorText("0,0,4000000000", k) + '\x7F' << k;
        // Five password bytes are claimed but only two follow.
        QTest::newRow("password past the end") << sig + xorText("5,0,0", k) + '\x7F' + xorText("ab", k) << k;
        const QByteArray h14 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0";
        const QByteArray h16 = zeros + ",0";
        // A header must hold exactly 15 numbers, so 14 and 16 are both refused.
        QTest::newRow("header of 14 numbers")
            << sig + xorText("0," + QByteArray::number(h14.size()) + ",0", k) + '\x7F' + xorText(h14, k) << k;
        QTest::newRow("header of 16 numbers")
            << sig + xorText("0," + QByteArray::number(h16.size()) + ",0", k) + '\x7F' + xorText(h16, k) << k;
        const QByteArray bigNote = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,3000000000";
        QTest::newRow("note larger than the file")
            << sig + xorText("0," + QByteArray::number(bigNote.size()) + ",0", k) + '\x7F' + xorText(bigNote, k) << k;
        const QByteArray signedHeader = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1";
        QTest::newRow("negative header number") << sig
                + xorText("0," + QByteArray::number(signedHeader.size()) + ",0", k) + '\x7F'
                + xorText(signedHeader, k) << k;
        const QByteArray listed = "0,0,0,0,0,0,0,0,0,0,0,0,0,11,0";
        QTest::newRow("person larger than the file") << sig
                + xorText("0," + QByteArray::number(listed.size()) + ",0", k) + '\x7F' + xorText(listed, k)
                + xorText("2000000000,", k) << k;
        const QByteArray listed2 = "0,0,0,0,0,0,0,0,0,0,0,0,0,3,0";
        // "1,1" has no final comma, so it is not a valid list.
        QTest::newRow("people list without its last comma") << sig
                + xorText("0," + QByteArray::number(listed2.size()) + ",0", k) + '\x7F' + xorText(listed2, k)
                + xorText("1,1", k) + xorText("a", k) << k;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, key);
        try {
            read(file, {}, key);
            QFAIL("read as a PCF file");
        } catch (const PcfError &e) {
            // Each refusal must be of kind Corrupted, not some other PcfError kind.
            QCOMPARE(e.kind(), PcfError::Corrupted);
        }
    }

    void truncatedAtEveryPieceBoundary()
    {
        PcfExport what;
        what.card = sampleCard();
        what.password = QStringLiteral("pw");
        QBuffer image;
        image.setData(imageBytes(1048576 + 5));
        image.open(QIODevice::ReadOnly);
        what.image = &image;
        const QByteArray file = write(what);
        // Offset just past the end byte; the header starts 2 bytes later, after the password "pw".
        const qsizetype line = file.indexOf('\x7F', 11) + 1;
        const qsizetype header = line + 2;
        const qsizetype headerLength = QByteArray("10,5,9,0,0,2,0,0,0,6,0,8,7,5,5").size();
        qsizetype texts = header + headerLength;
        QList<qsizetype> cuts{0, 5, 11, line - 1, line, header, header + headerLength};
        // The sample card's non-zero text lengths in file order, people list and names included,
        // so each cut falls right after one text.
        for (int length : {10, 5, 9, 2, 6, 8, 7, 5, 3, 13, 5}) {
            texts += length;
            cuts << texts;
        }
        // Cuts at the end of the first 1 MiB image piece and one byte short of the whole file.
        cuts << texts + 1048576 << file.size() - 1;
        for (qsizetype cut : cuts) {
            try {
                read(file.left(cut), QStringLiteral("pw"));
                QFAIL(qPrintable(QStringLiteral("read when cut at %1").arg(cut)));
            } catch (const PcfError &e) {
                QVERIFY2(e.kind() == PcfError::Corrupted, qPrintable(QString::number(cut)));
            }
        }
        // The uncut file still reads, so each refusal above came from its cut.
        QCOMPARE(read(file, QStringLiteral("pw")).image, image.data());
    }
};

// The format tests need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestPcfFormat)
#include "tst_pcfformat.moc"

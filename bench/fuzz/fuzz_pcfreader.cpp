// libFuzzer entry for the PCF reader: any bytes as a .pcf file. The first byte picks the key: even
// reads with a key of one zero byte (scrambling changes nothing, so the fuzzer works on the plain
// layout), odd with the default key. Besides the sanitizers it checks that a file the reader
// accepts is written back and read again to the same card, password and image bytes.
#include "pcf/pcfreader.h"
#include "pcf/pcfwriter.h"

#include <QBuffer>
#include <cstdlib>

namespace {

using namespace snv::pcf;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Read {
    PcfCard card;
    QString password;
    QByteArray image;
    qint64 imageLength = 0;
};

// Nullopt when the reader refuses the file; any failure but a PcfError aborts.
std::optional<Read> readAll(const QByteArray &file, const QByteArray &key)
{
    QBuffer in;
    in.setData(file);
    in.open(QIODevice::ReadOnly);
    PcfReader reader(in, key);
    try {
        reader.readHead();
        check(reader.hasPassword() == !reader.password().isEmpty() && reader.passwordMatches(reader.password()));
        Read read{reader.readCard(), reader.password(), {}, reader.imageLength()};
        QBuffer image;
        image.open(QIODevice::WriteOnly);
        reader.readImage(image);
        read.image = image.data();
        check(read.image.size() == read.imageLength);
        return read;
    } catch (const PcfError &e) {
        check(e.kind() == PcfError::Corrupted);
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray key = data[0] % 2 == 0 ? QByteArray(1, '\0') : QByteArrayLiteral("Tavernix-K3917q-Wumbo-#-582!");
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto first = readAll(file, key);
    if (!first)
        return 0;

    QBuffer image;
    image.setData(first->image);
    image.open(QIODevice::ReadOnly);
    PcfExport again;
    again.card = first->card;
    again.password = first->password;
    again.image = first->imageLength > 0 ? &image : nullptr;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        writePcf(out, again, key, QStringLiteral("1.2.7001"));
    } catch (const PcfError &e) {
        check(e.kind() == PcfError::Unscramblable);
        return 0;
    }
    const auto second = readAll(out.data(), key);
    check(second.has_value());
    check(second->card.texts == first->card.texts);
    check(second->card.people == first->card.people);
    check(second->card.note == first->card.note);
    check(second->password == first->password);
    check(second->image == first->image);
    return 0;
}

// Prints PCF export and import of a card with a 20 MB image in MB/s, beside the floor: a plain
// loop that copies the same bytes in 1 MiB pieces XOR-ing the first 1000 of each, then one
// fsync. Export is what the export window does after its dialogs (the file written through
// QSaveFile and committed); import is what the import does after its dialogs (file checked and
// read, card with its occasion and people added in one transaction, then the image either saved
// through QSaveFile or unscrambled straight into the image store, and the card pointed at it).
// Goal: at least 0.5x the floor every way.
#include "benchdataset.h"

#include "catalogue/cardimport.h"
#include "data/dataset.h"
#include "pcf/pcfreader.h"
#include "pcf/pcfwriter.h"
#include "photocard/pcfexchange.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace snv;

namespace {

constexpr qint64 ImageBytes = 20 * 1000 * 1000;
constexpr int Runs = 5;

double megabytesPerSecond(double ms)
{
    return ImageBytes / 1e6 / (ms / 1000);
}

// Into a new file each time, as the export and the import write theirs.
bool floorCopy(const QString &from, const QString &to, const QByteArray &key)
{
    QFile::remove(to);
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray piece(pcf::ImagePieceSize, Qt::Uninitialized);
    for (qint64 n; (n = in.read(piece.data(), piece.size())) > 0;) {
        for (qint64 i = 0; i < std::min<qint64>(n, 1000); ++i)
            piece[i] = char(piece[i] ^ key[(i + 1) % key.size()]);
        if (out.write(piece.constData(), n) != n)
            return false;
    }
    return out.flush() && ::fsync(out.handle()) == 0;
}

pcf::PcfCard sampleCard()
{
    pcf::PcfCard card;
    card.texts[pcf::OccasionDate] = QStringLiteral("24/12/1987");
    card.texts[pcf::OccasionName] = QStringLiteral("Christmas");
    card.texts[pcf::Town] = QStringLiteral("Ely");
    card.texts[pcf::FileName] = QStringLiteral("source.jpg");
    card.texts[pcf::FolderName] = QStringLiteral("/photos");
    card.people = {QStringLiteral("Ann"), QStringLiteral("Bart")};
    card.note = QStringLiteral("A note.");
    return card;
}

bool exportCard(const QString &image, const QString &to, const QByteArray &key)
{
    QFile source(image);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    pcf::PcfExport what;
    what.card = sampleCard();
    what.image = &source;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    pcf::writePcf(out, what, key, photocard::PcfVersion());
    return out.commit();
}

// Into the image store, as the import's Yes does.
bool importIntoStore(const QString &pcfFile, const QByteArray &key)
{
    QFile in(pcfFile);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    pcf::PcfReader reader(in, key);
    reader.readHead();
    const pcf::PcfCard card = reader.readCard();
    const QString id = catalogue::addImportedCard(photocard::ImportedCardFrom(card));
    QString name = card.texts[pcf::FileName];
    const QString folder = photocard::StorePcfImage(reader, name, pcfFile);
    catalogue::setImportedImage(id, name, folder);
    return !folder.isEmpty();
}

bool importCard(const QString &pcfFile, const QString &imageTo, const QByteArray &key)
{
    QFile in(pcfFile);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    pcf::PcfReader reader(in, key);
    reader.readHead();
    const QString id = catalogue::addImportedCard(photocard::ImportedCardFrom(reader.readCard()));
    QSaveFile out(imageTo);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    reader.readImage(out);
    if (!out.commit())
        return false;
    catalogue::setImportedImage(id, QStringLiteral("imported.jpg"), QStringLiteral("/bench"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchDataSet set;
    set.create(0);
    data::OpenDataSetFile();
    const QByteArray key = photocard::PcfKey();
    const QString source = set.folder() + QStringLiteral("source.jpg");
    if (!bench::writeRandomFile(source, ImageBytes))
        return 1;
    const QString pcfFile = set.folder() + QStringLiteral("card.pcf");
    QList<double> exports, imports, storeImports, floors;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!floorCopy(source, set.folder() + QStringLiteral("floor.jpg"), key))
            return 1;
        floors << bench::millisecondsOf(t);
        t.restart();
        if (!exportCard(source, pcfFile, key))
            return 1;
        exports << bench::millisecondsOf(t);
        t.restart();
        if (!importCard(pcfFile, set.folder() + QStringLiteral("imported.jpg"), key))
            return 1;
        imports << bench::millisecondsOf(t);
        t.restart();
        if (!importIntoStore(pcfFile, key))
            return 1;
        storeImports << bench::millisecondsOf(t);
    }
    const double floor = megabytesPerSecond(bench::best(floors));
    const double exported = megabytesPerSecond(bench::best(exports)),
                 imported = megabytesPerSecond(bench::best(imports));
    const double stored = megabytesPerSecond(bench::best(storeImports));
    std::printf("PCF file with a 20 MB image, best of %d runs\n", Runs);
    std::printf("  floor (XOR copy + fsync): %7.1f MB/s  (%.1f ms)\n", floor, bench::best(floors));
    std::printf("  export:                   %7.1f MB/s  (%.1f ms)  %.2fx the floor\n", exported, bench::best(exports),
                exported / floor);
    std::printf("  import, image to a file:  %7.1f MB/s  (%.1f ms)  %.2fx the floor\n", imported, bench::best(imports),
                imported / floor);
    std::printf("  import, image to store:   %7.1f MB/s  (%.1f ms)  %.2fx the floor\n", stored,
                bench::best(storeImports), stored / floor);
    const bool met = exported >= floor / 2 && imported >= floor / 2 && stored >= floor / 2;
    std::printf("  goal: at least 0.50x the floor every way: %s\n", met ? "met" : "NOT met");
    return 0;
}

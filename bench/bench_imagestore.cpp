// Prints import into and extraction from the internal image store of a 20 MB image in MB/s,
// beside a durable copy (cp, then sync on the copy) and a plain cp of the same file.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/imagestore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

using namespace snv;

namespace {

constexpr qint64 ImageBytes = 20 * 1000 * 1000;
constexpr int Runs = 5;

double run(const QString &program, const QStringList &arguments)
{
    QElapsedTimer t;
    t.start();
    QProcess::execute(program, arguments);
    return bench::millisecondsOf(t);
}

double megabytesPerSecond(double ms) { return ImageBytes / 1e6 / (ms / 1000); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchDataSet set;
    set.create(0);
    data::OpenDataSetFile();
    const QString source = set.folder() + QStringLiteral("source.jpg");
    if (!bench::writeRandomFile(source, ImageBytes))
        return 1;
    QList<double> imports, extracts, durableCopies, copies;
    for (int i = 0; i < Runs; ++i) {
        QString name = QStringLiteral("source.jpg");
        QElapsedTimer t;
        t.start();
        data::ImportImageToStore(source, name);
        imports << bench::millisecondsOf(t);

        qint64 id = 0;
        QString databaseId, thumbId;
        data::LocateStoredImage(data::currentDataSet().workspace(), name, data::StoreHomeFolder, id, databaseId, thumbId);
        const QString out = set.folder() + QStringLiteral("extracted.jpg");
        QFile::remove(out); // like the copies below, into a new file
        t.restart();
        if (!data::ExtractStoredImage(id, databaseId, out))
            return 1;
        extracts << bench::millisecondsOf(t);

        const QString copy = set.folder() + QStringLiteral("copy.jpg");
        QFile::remove(copy);
        t.restart();
        QProcess::execute(QStringLiteral("cp"), {source, copy});
        QProcess::execute(QStringLiteral("sync"), {copy});
        durableCopies << bench::millisecondsOf(t);
        QFile::remove(copy);
        copies << run(QStringLiteral("cp"), {out, copy});
    }
    const double import = megabytesPerSecond(bench::best(imports)), durable = megabytesPerSecond(bench::best(durableCopies));
    const double extract = megabytesPerSecond(bench::best(extracts)), plain = megabytesPerSecond(bench::best(copies));
    std::printf("20 MB image, best of %d:\n", Runs);
    std::printf("  import   %7.1f MB/s   cp + sync %7.1f MB/s   ratio %.2f (goal >= 0.5)\n", import, durable, import / durable);
    std::printf("  extract  %7.1f MB/s   cp        %7.1f MB/s   ratio %.2f (goal >= 0.5)\n", extract, plain, extract / plain);
    data::ReleaseImageStoreCache();
    ctx().dataSet.reset();
    return 0;
}

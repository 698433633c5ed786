// Prints import into and extraction from the internal image store of a 12-megapixel photograph
// in MB/s. An import also makes the image's thumbnail, as the program does; its floor is a
// durable copy (cp, then sync on the copy) with the same thumbnail made in this process. The
// import and its floor take turns, each going first in every other run, and medians are printed.
#include "benchdataset.h"
#include "photoset.h"

#include "app/appcontext.h"
#include "components/thumbnaildecoder.h"
#include "components/thumbnailframe.h"
#include "data/dataset.h"
#include "data/imagestore.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>

using namespace snv;

namespace {

constexpr int Runs = 11;

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    return bench::millisecondsOf(t);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::BenchDataSet set;
    set.create(0);
    data::OpenDataSetFile();
    const QSize thumbBox = components::ThumbnailFrame::thumbnailSize();
    app::ctx().makeThumbnail = [thumbBox](QIODevice &image) { return components::encodedThumbnail(image, thumbBox); };
    const QString source = set.folder() + QStringLiteral("source.jpg");
    if (!bench::photoLike(7, QSize(4000, 3000)).save(source, "JPEG", 95))
        return 1;
    const double megabytes = QFile(source).size() / 1e6;
    const QString copy = set.folder() + QStringLiteral("copy.jpg");
    const QString out = set.folder() + QStringLiteral("extracted.jpg");
    QList<double> imports, durableCopies, extracts, copies;
    for (int i = 0; i < Runs; ++i) {
        QString name = QStringLiteral("source.jpg");
        const auto import = [&] { imports << timed([&] { data::ImportImageToStore(source, name); }); };
        const auto floor = [&] {
            QFile::remove(copy);
            durableCopies << timed([&] {
                QProcess::execute(QStringLiteral("cp"), {source, copy});
                QProcess::execute(QStringLiteral("sync"), {copy});
                QFile copied(copy);
                if (copied.open(QIODevice::ReadOnly))
                    components::encodedThumbnail(copied, thumbBox);
            });
        };
        if (i % 2 == 0) {
            import();
            floor();
        } else {
            floor();
            import();
        }
        qint64 id = 0;
        QString databaseId, thumbId;
        data::LocateStoredImage(data::currentDataSet().workspace(), name, data::StoreHomeFolder, id, databaseId,
                                thumbId);
        QFile::remove(out); // like the copy below, into a new file
        extracts << timed([&] {
            if (!data::ExtractStoredImage(id, databaseId, out))
                std::exit(1);
        });
        QFile::remove(copy);
        copies << timed([&] { QProcess::execute(QStringLiteral("cp"), {out, copy}); });
    }
    const auto rate = [megabytes](double ms) { return megabytes / (ms / 1000); };
    const double import = median(imports), durable = median(durableCopies), extract = median(extracts),
                 plain = median(copies);
    std::printf("%.1f MB photograph (4000x3000 JPEG), median of %d interleaved runs:\n", megabytes, Runs);
    std::printf("  import with thumbnail %7.1f ms %7.1f MB/s   cp + sync + thumbnail %7.1f ms %7.1f MB/s   ratio %.2f "
                "(goal >= 0.5)\n",
                import, rate(import), durable, rate(durable), rate(import) / rate(durable));
    std::printf("  extract               %7.1f ms %7.1f MB/s   cp                    %7.1f ms %7.1f MB/s   ratio %.2f "
                "(goal >= 0.5)\n",
                extract, rate(extract), plain, rate(plain), rate(extract) / rate(plain));
    data::ReleaseImageStoreCache();
    app::ctx().dataSet.reset();
    return 0;
}

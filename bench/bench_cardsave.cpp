// Prints what 10,000 PhotoCard saves cost: the size the data set's write-ahead log reaches while
// the data set stays open, and the time of one save with the data set's own durability setting
// (synchronous = FULL) beside the cheaper NORMAL, which a power cut can roll back.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace snv;
using namespace snv::data;

namespace {

constexpr int Cards = 1000;
constexpr int People = 3;

// One save as the PhotoCard window makes it: the card found through the shared Photo recordset
// and edited there, its people rows written again, all in one transaction; then the card and its
// people are read back through the shared recordsets, which leaves their cursors where they are.
void saveCard(DataSet &ds, int n, qint64 &checksum)
{
    const QString id = FormatID(1 + n % Cards);
    Recordset &photo = ds.photo();
    {
        Transaction tx(ds.db());
        photo.setIndex(QStringLiteral("PhotoID"));
        photo.seek(SeekOp::Equal, {id});
        photo.setIndex(QString());
        photo.edit();
        photo.setValue(QStringLiteral("Town"), QStringLiteral("Town %1").arg(n));
        photo.setValue(QStringLiteral("Note"),
                       QStringLiteral("Saved %1 times; the note grows a little each time.").arg(n));
        photo.update();
        ds.db().execute(QStringLiteral("DELETE FROM PhotoPeople WHERE PhotoID = ?1"), {id});
        for (int p = 0; p < People; ++p)
            ds.db().execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                            {id, FormatID(1 + (n + p) % 500)});
        tx.commit();
    }
    photo.setBookmark(photo.lastModified());
    checksum += photo.text(QStringLiteral("Town")).size();
    Recordset &links = ds.photoPeople();
    links.seek(SeekOp::Equal, {id});
    while (!links.noMatch() && !links.eof() && links.text(QStringLiteral("PhotoID")) == id) {
        checksum += links.text(QStringLiteral("PeopleID")).size();
        links.moveNext();
    }
}

struct Outcome {
    QString synchronous; // as the connection runs
    double msPerSave = 0;
    qint64 logBytes = 0;
};

const char *const SyncNames[] = {"OFF", "NORMAL", "FULL", "EXTRA"};

// `count` saves on a new data set, with its own durability setting or the one given.
Outcome saves(bench::BenchDataSet &set, int count, const char *synchronous)
{
    set.create(Cards, true);
    OpenDataSetFile();
    DataSet &ds = currentDataSet();
    if (synchronous)
        ds.db().execute(QStringLiteral("PRAGMA synchronous = ") + QString::fromLatin1(synchronous));
    Outcome outcome;
    outcome.synchronous =
        QString::fromLatin1(SyncNames[ds.db().scalar(QStringLiteral("PRAGMA synchronous")).toInt() & 3]);
    qint64 checksum = 0;
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < count; ++n)
        saveCard(ds, n, checksum);
    outcome.msPerSave = bench::millisecondsOf(t) / count;
    outcome.logBytes = QFileInfo(set.folder() + DataSetFileName + QStringLiteral("-wal")).size();
    if (checksum == 0)
        std::printf("  NOTHING READ BACK\n");
    app::ctx().dataSet.reset();
    return outcome;
}

void print(const char *label, int count, const Outcome &o)
{
    std::printf("%-28s synchronous = %-6s %6.3f ms a save; log after %d saves %.2f MiB (goal: under 4 MiB)\n", label,
                qPrintable(o.synchronous), o.msPerSave, count, o.logBytes / 1048576.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchDataSet set;
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const Outcome own = saves(set, count, nullptr);
    print("data set as Snapvale opens it", count, own);
    const Outcome normal = saves(set, count, own.synchronous == QLatin1String("NORMAL") ? "FULL" : "NORMAL");
    print("for comparison", count, normal);
    return 0;
}

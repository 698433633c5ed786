// Prints what 10,000 PhotoCard saves cost: the size the data set's write-ahead log reaches while
// the data set stays open, and the time of one save with the data set's own durability setting
// (synchronous = FULL) beside the cheaper NORMAL, which a power cut can roll back.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "catalogue/cards.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "photocard/cardnavigation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace snv;
using namespace snv::data;

namespace {

constexpr int Cards = 1000;
constexpr int People = 3;

// One save as the PhotoCard window makes it: the card read by its identifier when editing starts,
// stored through the catalogue (its fields and people links in one transaction), the shared Photo
// recordset moved onto it, and the card read again to be shown.
void saveCard(int n, qint64 &checksum)
{
    const QString id = FormatID(1 + n % Cards);
    catalogue::Card card = catalogue::readCard(id).value();
    card.fields.insert(QStringLiteral("Town"), QStringLiteral("Town %1").arg(n));
    card.fields.insert(QStringLiteral("Note"),
                       QStringLiteral("Saved %1 times; the note grows a little each time.").arg(n));
    card.people.clear();
    for (int p = 0; p < People; ++p)
        card.people << 1 + (n + p) % 500;
    catalogue::saveCard(card);
    photocard::MoveToCard(currentDataSet().photo(), id);
    const catalogue::Card shown = catalogue::readCard(id).value();
    checksum += shown.field(QStringLiteral("Town")).size() + shown.people.size();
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
        saveCard(n, checksum);
    outcome.msPerSave = bench::millisecondsOf(t) / count;
    outcome.logBytes = QFileInfo(set.folder() + DataSetFileName + QStringLiteral("-wal")).size();
    if (checksum == 0)
        std::printf("  NOTHING READ BACK\n");
    ctx().dataSet.reset();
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

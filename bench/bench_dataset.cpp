// Prints how fast the shared Photo recordset walks compared with a bare SQLite loop, how fast
// identifiers are issued and how long a large data set takes to open.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

using namespace snv;
using namespace snv::data;

namespace {

double bareLoop(const QString &path, qint64 &checksum)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PhotoID, FileName, FolderName FROM Photo", -1, &st, nullptr);
    QElapsedTimer t;
    t.start();
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) {
            sqlite3_column_text(st, c);
            checksum += sqlite3_column_bytes(st, c);
        }
    const double ms = bench::millisecondsOf(t);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ms;
}

__attribute__((noinline)) double recordsetWalk(qint64 &checksum)
{
    Recordset &photo = currentDataSet().photo();
    const int fields[] = {photo.fieldIndex(QStringLiteral("PhotoID")), photo.fieldIndex(QStringLiteral("FileName")),
                          photo.fieldIndex(QStringLiteral("FolderName"))};
    QElapsedTimer t;
    t.start();
    for (photo.moveFirst(); !photo.eof(); photo.moveNext())
        for (int field : fields)
            checksum += photo.text(field).size();
    return bench::millisecondsOf(t);
}

void walk(bench::BenchDataSet &set, int cards)
{
    set.create(cards);
    // Best of three runs each, so that a busy moment of the machine does not decide.
    qint64 bareSum = 0, walkSum = 0;
    double bare = 1e300, rs = 1e300;
    for (int run = 0; run < 3; ++run) {
        bareSum = 0;
        bare = std::min(bare, bareLoop(set.folder() + DataSetFileName, bareSum));
    }
    QElapsedTimer open;
    open.start();
    OpenDataSetFile();
    const double openMs = bench::millisecondsOf(open);
    for (int run = 0; run < 3; ++run) {
        walkSum = 0;
        rs = std::min(rs, recordsetWalk(walkSum));
    }
    std::printf(
        "walk %7d cards (best of 3): recordset %8.1f ms, bare sqlite3_step %8.1f ms, ratio %.2fx (goal <= 2x)%s\n",
        cards, rs, bare, rs / bare, bareSum == walkSum ? "" : "  CHECKSUM MISMATCH");
    std::printf("OpenDataSet on %d cards: %.1f ms to all shared recordsets open\n", cards, openMs);
    app::ctx().dataSet.reset();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchDataSet set;
    // Card counts to walk; the default is the pair that the speed goal names.
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int cards : sizes)
        walk(set, cards);

    set.create(0);
    OpenDataSetFile();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10000; ++i)
        NextID(QStringLiteral("PhotoID"));
    const double ms = bench::millisecondsOf(t);
    std::printf("NextID x 10,000: %.1f ms (%.1f us each)\n", ms, ms * 1000 / 10000);
    app::ctx().dataSet.reset();
    return 0;
}

// Prints how long the new-photo search takes to list a folder of 5,000 images by link state
// against 100,000 cards, and how fast its subfolder search walks 10,000 folders together with
// the longest time the window went without answering events meanwhile.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "intake/linkstate.h"
#include "intake/newphotosearch.h"
#include "intake/searchchoices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace snv;
using namespace snv::intake;

namespace {

constexpr int Images = 5000;

QString makeImageFolder(const QString &root)
{
    const QString folder = root + QStringLiteral("/Roll of 5000");
    QDir().mkpath(folder);
    // Opening each QFile for writing creates an empty file, which closes at the end of the
    // statement.
    for (int i = 1; i <= Images; ++i)
        QFile(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i)).open(QIODevice::WriteOnly);
    // Every other file gets a card.
    data::Database &db = data::currentDataSet().db();
    data::Transaction tx(db);
    // Only odd numbers are updated, 2,500 in all; each update moves the Photo row whose FileName
    // matches into this folder.
    for (int i = 1; i <= Images; i += 2)
        db.execute(QStringLiteral("UPDATE Photo SET FolderName = ?1 WHERE FileName = ?2"),
                   {folder, QStringLiteral("IMG_%1.jpg").arg(i)});
    tx.commit();
    return folder;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // For the five runs used here this is index 2, the middle value; the list is a copy, so the
    // caller's order is kept.
    return values.at(values.size() / 2);
}

void linkStateListing(NewPhotoSearch &window, const QString &folder)
{
    // The file list is built once, with the first file-type pattern, and reused by every timed
    // rule call.
    const QStringList files = filesMatching(folder, fileTypeChoices().first().pattern);
    QComboBox *listType = window.findChild<QComboBox *>(QStringLiteral("cboListType"));
    for (int state = 0; state < 3; ++state) {
        QList<double> rule, fill;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            // rule times namesByLinkState alone; fill times the window's own refill of its list.
            const QStringList listed = namesByLinkState(folder, files, LinkState(state));
            rule << bench::millisecondsOf(t);
            // Clearing the index first makes the next setCurrentIndex a real change, so the refill
            // runs even when state is already selected.
            listType->setCurrentIndex(-1);
            t.restart();
            listType->setCurrentIndex(state); // refills the list: listing, rule and list control
            fill << bench::millisecondsOf(t);
            // A count that differs from the window's is printed, not thrown.
            if (listed.size() != window.listedNames().size())
                std::printf("  MISMATCH %lld vs %lld\n", qlonglong(listed.size()),
                            qlonglong(window.listedNames().size()));
        }
        std::printf("  %-26s %5lld names: list filled in %6.1f ms (rule alone %6.1f ms), goal < 250 ms\n",
                    qPrintable(listTypeChoices().at(state)), qlonglong(window.listedNames().size()), median(fill),
                    median(rule));
    }
}

int makeTree(const QString &root)
{
    int folders = 0;
    // 100 top folders with 100 subfolders each give 10,000 + 100 = 10,100 folders counted.
    for (int a = 0; a < 100; ++a) {
        for (int b = 0; b < 100; ++b) {
            QDir().mkpath(QStringLiteral("%1/%2/%3").arg(root).arg(a).arg(b));
            ++folders;
        }
        ++folders;
        // Top folders 0, 10, ..., 90 get lost.jpg in their subfolder 5, which makes ten files for
        // the search to find.
        if (a % 10 == 0)
            QFile(QStringLiteral("%1/%2/5/lost.jpg").arg(root).arg(a)).open(QIODevice::WriteOnly);
    }
    return folders;
}

void subfolderSearch(NewPhotoSearch &window, const QString &root, int folders)
{
    window.setFileName(QStringLiteral("lost.jpg"));
    window.showFolder(root);
    // If the window did not select the folder, this is reported and the run goes on.
    if (window.currentFolder() != root)
        std::printf("  could not select %s\n", qPrintable(root));
    QElapsedTimer gap, total;
    qint64 longestGap = 0;
    int turns = 0;
    QTimer beat; // a zero timer runs once per event-loop turn
    // Each beat keeps the longest time since the previous beat, in nanoseconds, and counts the
    // turns.
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, gap.nsecsElapsed());
        gap.restart();
        ++turns;
    });
    int searched = 0;
    QObject::connect(&window, &NewPhotoSearch::folderSearched, [&] { ++searched; });
    QEventLoop loop;
    // The loop below runs until the window reports the search finished.
    QObject::connect(&window, &NewPhotoSearch::searchFinished, &loop, &QEventLoop::quit);
    window.findChild<QPushButton *>(QStringLiteral("cmdSubFolder"))->click();
    // The timers start after the click returns, so total and the first gap leave out the click's
    // own work.
    total.start();
    gap.start();
    beat.start(0);
    loop.exec();
    const double ms = bench::millisecondsOf(total);
    // Speed is folders searched over seconds; matches are the names the window lists afterwards.
    std::printf("subfolder search: %d of %d folders in %.0f ms = %.0f folders/s, %lld matches; %d event-loop turns, "
                "longest gap %.1f ms\n",
                searched, folders, ms, searched / (ms / 1000), qlonglong(window.listedNames().size()), turns,
                longestGap / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is always used here, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchDataSet set;
    set.create(100000);
    data::OpenDataSetFile();
    // Both folders exist before the window's folder model first reads their parent.
    const QString tree = QDir::cleanPath(set.folder() + QStringLiteral("../tree"));
    const int folders = makeTree(tree);
    NewPhotoSearch window(nullptr);
    window.show();
    const QString folder = makeImageFolder(QDir::cleanPath(set.folder() + QStringLiteral("../images")));
    window.showFolder(folder);
    std::printf("link-state listing of %d images against 100,000 cards (median of 5):\n", Images);
    linkStateListing(window, folder);
    subfolderSearch(window, tree, folders);
    app::ctx().dataSet.reset();
    return 0;
}

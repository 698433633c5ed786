// Prints how many PhotoCards a second the PhotoCard window shows while stepping through the
// catalogue with Next (NavRecord plus UpdateControls) over 100,000 cards with three people each.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"

#include <QApplication>
#include <QListWidget>
#include <cstdio>

using namespace snv;

namespace {

// The generated cards refer to 40 occasions and 500 people; give them names.
void addNames()
{
    data::Database &db = data::currentDataSet().db();
    data::Transaction tx(db);
    // All 540 inserts go in one transaction.
    for (int i = 1; i <= 40; ++i)
        db.execute(QStringLiteral("INSERT INTO Occasion (OccasionID, Occasion) VALUES (?1, ?2)"),
                   {data::FormatID(i), QStringLiteral("Occasion %1").arg(i)});
    for (int i = 1; i <= 500; ++i)
        db.execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"),
                   {data::FormatID(i), QStringLiteral("Person %1").arg(i)});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already set in the environment and otherwise runs offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The first argument, when given, sets the card count; the default is 100,000.
    const int cards = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    bench::BenchDataSet set;
    set.create(cards, true);
    data::OpenDataSetFile();
    addNames();
    data::OpenPhotoTable();
    auto *window = photocard::photoCardWindow(true);
    window->show();
    // Lets the window handle the events from show before the timer starts.
    QApplication::processEvents();

    qint64 names = 0;
    QElapsedTimer t;
    t.start();
    // cards - 1 Next steps from the first card reach the last one; 100,000 cards give 99,999
    // steps.
    for (int i = 1; i < cards; ++i) {
        window->NavRecord(ui::Nav::Next);
        // With three people on each card, the sum is checked against 3 x (cards - 1); a shortfall
        // prints PEOPLE MISSING.
        names += window->peopleList()->count();
    }
    const double ms = bench::millisecondsOf(t);
    std::printf("NavRecord next + UpdateControls over %d cards: %.0f ms, %.3f ms a card, %.0f cards/s (goal: < 2 ms a "
                "card)%s\n",
                cards, ms, ms / (cards - 1), (cards - 1) * 1000.0 / ms,
                names == qint64(cards - 1) * 3 ? "" : "  PEOPLE MISSING");
    std::printf("ended on card %s\n", qPrintable(window->currentPhotoId()));
    window->close();
    // The window is deleted after close and before the data set is released.
    delete window;
    app::ctx().dataSet.reset();
    return 0;
}

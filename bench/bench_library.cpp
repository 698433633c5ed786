// Prints how long Merge takes for 50 people names, each linked to 1,000 PhotoCards (a tenth of
// which also show the target), through the library window and through the data step alone; then,
// with 50,000 names, how long the library window takes to open and to merge two names that have
// 10,000 cards each.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/statement.h"
#include "data/identifiers.h"
#include "library/peoplelibrarywindow.h"
#include "catalogue/names.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

using namespace snv;
using namespace snv::data;

namespace {

constexpr int Names = 50;
constexpr int CardsPerName = 1000;
// The name kept by the merge is id 51, one past the merged names, so ids 1 to 50 all go into it.
constexpr int Target = Names + 1;

// Answers Yes to the merge question; anything else ends the run.
class YesDialogs : public app::Dialogs {
public:
    app::Answer message(const app::MessageRequest &r) override
    {
        // Any other message, such as an error report, is thrown with its own text, which main
        // prints to stderr before returning 1.
        if (r.title != QLatin1String("Merge Names"))
            throw std::runtime_error(r.text.toStdString());
        return app::Answer::Yes;
    }
    // The other kinds of request are answered with no value.
    std::optional<QString> input(const app::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const app::FileRequest &) override { return std::nullopt; }
    std::optional<QString> password(const app::PasswordRequest &) override { return std::nullopt; }
};

void openLinkedPeople(bench::BenchDataSet &set)
{
    // The card count given is 50 x 1,000 = 50,000, one thousand for each merged name.
    set.create(Names * CardsPerName);
    OpenDataSetFile();
    Database &db = currentDataSet().db();
    Transaction tx(db);
    // Names 1 to 51, the merged names and the target, go in one transaction with the links below.
    for (int p = 1; p <= Target; ++p)
        db.execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"),
                   {FormatID(p), QStringLiteral("Person %1").arg(p, 2, 10, QLatin1Char('0'))});
    // Records 52, one past the highest name id, in PeopleID.
    db.execute(QStringLiteral("INSERT INTO PeopleID (PeopleID) VALUES (?1)"), {FormatID(Target + 1)});
    for (int card = 1; card <= Names * CardsPerName; ++card) {
        // Cards 1 to 1,000 go to name 1, cards 1,001 to 2,000 to name 2, and so on; card 50,000
        // gives 49,999 / 1,000 + 1 = 50.
        const int person = (card - 1) / CardsPerName + 1;
        db.execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                   {FormatID(card), FormatID(person)});
        // Every tenth card also shows the target, 5,000 extra links and 55,000 in all, so these
        // cards would carry the target twice after the merge.
        if (card % 10 == 0)
            db.execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                       {FormatID(card), FormatID(Target)});
    }
    tx.commit();
}

// Counts every PhotoPeople row in the current data set; it is read after a merge to show how many
// links are left.
qint64 linkCount()
{
    return currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM PhotoPeople")).toLongLong();
}

double mergeThroughWindow()
{
    library::PeopleLibraryWindow window;
    window.setTag(library::DisableSelection);
    window.Load_List();
    auto *all = window.findChild<QListWidget *>(QStringLiteral("lstAll"));
    all->selectAll();
    // Row Target - 1 = 50 is made current while NoUpdate keeps all 51 rows selected; the current
    // row, taken here to be Person 51, is the name the others merge into.
    all->setCurrentRow(Target - 1, QItemSelectionModel::NoUpdate);
    QElapsedTimer t;
    t.start();
    // Only the click is timed. That covers the merge question answered by YesDialogs, the merge
    // itself and what the window does after it.
    window.findChild<QPushButton *>(QStringLiteral("cmdMerge"))->click();
    const double ms = bench::millisecondsOf(t);
    // Fifty-one names merged into one leave a single row; any other count means the merge did not
    // happen.
    if (all->count() != 1)
        throw std::runtime_error("the merge did not run");
    return ms;
}

double mergeDataStep()
{
    QList<int> merged;
    for (int p = 1; p <= Names; ++p)
        merged << p;
    QElapsedTimer t;
    t.start();
    // The merge is called directly with ids 1 to 50 and target 51, so the figure leaves out the
    // window's list and dialogs.
    catalogue::mergeNames(catalogue::peopleKind(), Target, merged);
    return bench::millisecondsOf(t);
}

constexpr int ManyNames = 50000;
constexpr int PairCards = 10000;

// 50,000 names; names 1 and 2 are on 10,000 cards each, a tenth of them shared.
void openManyNames(bench::BenchDataSet &set)
{
    // 2 x 10,000 = 20,000 cards, the ones the pair is linked to.
    set.create(2 * PairCards);
    OpenDataSetFile();
    Database &db = currentDataSet().db();
    Transaction tx(db);
    // One cached statement is reused for all 50,000 inserts.
    Statement &person = db.cached(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"));
    for (int p = 1; p <= ManyNames; ++p)
        person.execute({FormatID(p), QStringLiteral("Surname%1, Given%2").arg(p * 7901 % 1000).arg(p)});
    db.execute(QStringLiteral("INSERT INTO PeopleID (PeopleID) VALUES (?1)"), {FormatID(ManyNames + 1)});
    Statement &link = db.cached(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"));
    for (int card = 1; card <= 2 * PairCards; ++card) {
        // Cards 1 to 10,000 go to name 1 and cards 10,001 to 20,000 to name 2. Cards 10, 20, up to
        // 10,000 also get name 2, so 1,000 cards show both and there are 21,000 links.
        link.execute({FormatID(card), FormatID(card <= PairCards ? 1 : 2)});
        if (card % 10 == 0 && card <= PairCards)
            link.execute({FormatID(card), FormatID(2)});
    }
    tx.commit();
}

// Opens the library over 50,000 names and merges name 1 into name 2; best of a few rounds, each
// on a fresh copy of the pair.
void benchManyNames(app::Dialogs *answers)
{
    // Both figures start far above any real time, so the first round's value replaces them and the
    // best of three is kept.
    double open = 1e9, merge = 1e9;
    qint64 links = 0;
    for (int round = 0; round < 3; ++round) {
        // Each round needs a new data set because the merge removes name 1.
        bench::BenchDataSet set;
        openManyNames(set);
        app::setDialogs(answers);
        library::PeopleLibraryWindow window;
        window.setTag(library::DisableSelection);
        QElapsedTimer t;
        t.start();
        window.Load_List();
        window.show();
        window.repaint();
        // The open time covers Load_List, show and repaint, up to the list being painted.
        open = std::min(open, bench::millisecondsOf(t));
        auto *all = window.findChild<QListWidget *>(QStringLiteral("lstAll"));
        int first = -1, second = -1;
        // The rows of ids 1 and 2 are found by the id kept in each item's UserRole data.
        for (int row = 0; row < all->count(); ++row) {
            const int id = all->item(row)->data(Qt::UserRole).toInt();
            if (id == 1)
                first = row;
            else if (id == 2)
                second = row;
        }
        all->clearSelection();
        all->item(first)->setSelected(true);
        all->item(second)->setSelected(true);
        // Name 2 is made current while both rows stay selected, so name 1 is merged into it.
        all->setCurrentRow(second, QItemSelectionModel::NoUpdate);
        const int before = all->count();
        t.start();
        window.findChild<QPushButton *>(QStringLiteral("cmdMerge"))->click();
        merge = std::min(merge, bench::millisecondsOf(t));
        if (all->count() != before - 1)
            throw std::runtime_error("the merge of the pair did not run");
        // Read while this round's data set is still open; only the last round's count is printed.
        links = linkCount();
        window.close();
        // The data set is released before the next round opens a new one.
        app::ctx().dataSet.reset();
    }
    std::printf("People library open to painted, %d names: %.1f ms (goal < 100 ms)\n", ManyNames, open);
    std::printf("Merge of two names with %d cards each, after Yes: %.1f ms (goal < 100 ms), %lld links left\n",
                PairCards, merge, links);
}

void report(const char *what, double ms)
{
    // The total beside the count is 50,000 + 5,000 = 55,000, the links before merging; the
    // per-name figure divides by the 50 merged names.
    std::printf("%s: %.1f ms (%.2f ms a name), %lld links left of %d\n", what, ms, ms / Names, linkCount(),
                Names * CardsPerName + Names * CardsPerName / 10);
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform is used unless one is already set, so the window needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    YesDialogs yes;
    try {
        bench::BenchDataSet windowSet;
        openLinkedPeople(windowSet);
        app::setDialogs(&yes);
        report("Merge of 50 names x 1,000 cards, library window", mergeThroughWindow());
        app::ctx().dataSet.reset();

        bench::BenchDataSet dataSet;
        // A fresh copy of the same layout is needed because the window run already merged the
        // names.
        openLinkedPeople(dataSet);
        report("Merge of 50 names x 1,000 cards, data step only", mergeDataStep());
        app::ctx().dataSet.reset();

        benchManyNames(&yes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_library: %s\n", e.what());
        return 1;
    }
    return 0;
}

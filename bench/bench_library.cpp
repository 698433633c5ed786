// Prints how long Merge takes for 50 people names, each linked to 1,000 PhotoCards (a tenth of
// which also show the target), through the library window and through the data step alone.
#include "benchdataset.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/engine/database.h"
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
constexpr int Target = Names + 1;

// Answers Yes to the merge question; anything else ends the run.
class YesDialogs : public Dialogs {
public:
    Answer message(const MessageRequest &r) override
    {
        if (r.title != QLatin1String("Merge Names"))
            throw std::runtime_error(r.text.toStdString());
        return Answer::Yes;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> password(const PasswordRequest &) override { return std::nullopt; }
};

void openLinkedPeople(bench::BenchDataSet &set)
{
    set.create(Names * CardsPerName);
    OpenDataSetFile();
    Database &db = currentDataSet().db();
    Transaction tx(db);
    for (int p = 1; p <= Target; ++p)
        db.execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"),
                   {FormatID(p), QStringLiteral("Person %1").arg(p, 2, 10, QLatin1Char('0'))});
    db.execute(QStringLiteral("INSERT INTO PeopleID (PeopleID) VALUES (?1)"), {FormatID(Target + 1)});
    for (int card = 1; card <= Names * CardsPerName; ++card) {
        const int person = (card - 1) / CardsPerName + 1;
        db.execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                   {FormatID(card), FormatID(person)});
        if (card % 10 == 0)
            db.execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                       {FormatID(card), FormatID(Target)});
    }
    tx.commit();
}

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
    all->setCurrentRow(Target - 1, QItemSelectionModel::NoUpdate);
    QElapsedTimer t;
    t.start();
    window.findChild<QPushButton *>(QStringLiteral("cmdMerge"))->click();
    const double ms = bench::millisecondsOf(t);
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
    catalogue::mergeNames(catalogue::peopleKind(), Target, merged);
    return bench::millisecondsOf(t);
}

void report(const char *what, double ms)
{
    std::printf("%s: %.1f ms (%.2f ms a name), %lld links left of %d\n", what, ms, ms / Names, linkCount(),
                Names * CardsPerName + Names * CardsPerName / 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    YesDialogs yes;
    try {
        bench::BenchDataSet windowSet;
        openLinkedPeople(windowSet);
        setDialogs(&yes);
        report("Merge of 50 names x 1,000 cards, library window", mergeThroughWindow());
        ctx().dataSet.reset();

        bench::BenchDataSet dataSet;
        openLinkedPeople(dataSet);
        report("Merge of 50 names x 1,000 cards, data step only", mergeDataStep());
        ctx().dataSet.reset();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_library: %s\n", e.what());
        return 1;
    }
    return 0;
}

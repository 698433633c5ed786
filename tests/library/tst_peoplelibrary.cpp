// The Content Names Library in library and selection mode: loading from a calling card, the
// move and order buttons, New, Update and Cancel, and Merge/Rename/Delete on the link tables.
#include "data/dataset.h"
#include "requirechild.h"
#include "fakecard.h"
#include "library/peoplelibrarywindow.h"
#include "library/libraries.h"
#include "libraryfixture.h"
#include "testenvironment.h"
#include "typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace snv;
using namespace snv::test;
using library::PeopleLibraryWindow;

using People = QList<std::pair<QString, int>>;

// Runs the people library window in both modes. With the DisableSelection tag it only edits the
// People table. With an empty tag it loads the calling card's names into lstSelected and writes
// them back on Update. Two FakeCards are registered in every test, and the calling card is chosen
// before the window loads.
class TestPeopleLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void libraryModeDisablesSelection();
    void availableListOrder_data();
    void availableListOrder();
    void selectionModeLoadsTheCallersNames_data();
    void selectionModeLoadsTheCallersNames();
    void updateWithEmptySelectionEmptiesTheCard();
    void cancelLeavesTheCard();
    void moveButtons();
    void doubleClicksMove();
    void upAndDown_data();
    void upAndDown();
    void newName_data();
    void newName();
    void typeAheadSearchesSelectedList();
    void mergeKeepsOneLinkPerCard();
    void theLoadedListAnswersTheKeyboard();
    void deleteRemovesLinks();
    void renameWithQuotes();
    void mergeFailureChangesNothing();
    void choosePeopleRoundTrip();

private:
    // Adam 3, Bob 2, Cy 4, Dee 1 (identifier order: Dee, Bob, Adam, Cy).
    void seed();
    // Builds a fresh window, sets its tag and only then calls Load_List; in these tests the tag
    // decides whether the calling card's names are loaded.
    void open(const QString &tag);
    QListWidget *list(const char *name) { return requireChild<QListWidget>(m_window.get(), QLatin1String(name)); }
    QPushButton *button(const QString &name) { return requireChild<QPushButton>(m_window.get(), name); }
    // As these tests use them: 0 moves the available list's current name into the selection, 1
    // moves every available name, 2 moves every selected name back, and 3 moves the selected
    // list's current name back.
    QPushButton *move(int i) { return button(QStringLiteral("cmdMoveItem_%1").arg(i)); }
    QLineEdit *box() { return requireChild<QLineEdit>(m_window.get(), QStringLiteral("txtNewPeople")); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeCard> m_photoCard, m_albumCard;
    std::unique_ptr<PeopleLibraryWindow> m_window;
};

void TestPeopleLibrary::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(m_env->openNewDataSet());
    m_photoCard = std::make_unique<FakeCard>(QStringLiteral("frmPhotoCard"));
    m_albumCard = std::make_unique<FakeCard>(QStringLiteral("frmAlbumCard"));
    // The photo card is the calling card unless a test picks another before opening the window.
    data::SetCallingCard(QStringLiteral("frmPhotoCard"));
}

void TestPeopleLibrary::cleanup()
{
    // The window goes before the cards it reads from and writes to, and the environment goes last.
    m_window.reset();
    m_photoCard.reset();
    m_albumCard.reset();
    m_env.reset();
}

// Unlike the occasion tests, seed builds no window; setting the next identifier to 5 makes a new
// name 000005.
void TestPeopleLibrary::seed()
{
    addPerson(1, QStringLiteral("Dee"));
    addPerson(2, QStringLiteral("Bob"));
    addPerson(3, QStringLiteral("Adam"));
    addPerson(4, QStringLiteral("Cy"));
    setNextId(QStringLiteral("PeopleID"), 5);
}

void TestPeopleLibrary::open(const QString &tag)
{
    m_window = std::make_unique<PeopleLibraryWindow>();
    m_window->setTag(tag);
    m_window->Load_List();
}

// In library mode the selection side is shut. The card's Bob stays in the available list, the
// selected list is empty and disabled, and every move, order and Update button is off.
void TestPeopleLibrary::libraryModeDisablesSelection()
{
    seed();
    m_photoCard->setPeople({{"Bob", 2}});
    open(library::DisableSelection);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Content Names Library"));
    QCOMPARE(entries(list("lstAll")), (QStringList{"Adam", "Bob", "Cy", "Dee"}));
    QCOMPARE(list("lstSelected")->count(), 0);
    QVERIFY(requireChild<QLabel>(m_window.get(), QStringLiteral("lblLabels_1"))->isHidden());
    QCOMPARE(requireChild<QLabel>(m_window.get(), QStringLiteral("lblLabels_0"))->text(),
             QStringLiteral("Available list"));
    for (const char *name :
         {"cmdUp", "cmdDown", "cmdUpdate", "cmdMoveItem_0", "cmdMoveItem_1", "cmdMoveItem_2", "cmdMoveItem_3"})
        QVERIFY2(!button(QLatin1String(name))->isEnabled(), name);
    QVERIFY(!list("lstSelected")->isEnabled());
    QVERIFY(!button("cmdNewPeople")->isEnabled());
    // Cancel reads Close in this mode and Cancel in selection mode.
    QCOMPARE(button("cmdCancel")->text(), QStringLiteral("&Close"));
    QCOMPARE(button("cmdNewPeople")->toolTip(), QStringLiteral("Add to Content List Library and select"));
    QCOMPARE(button("cmdMerge")->toolTip(), QStringLiteral("Merge the two selected names"));
    QCOMPARE(button("cmdDelete")->toolTip(), QStringLiteral("Delete name from Content List Library"));
    QCOMPARE(button("cmdUpdate")->toolTip(), QStringLiteral("Save the new selected names to PhotoCard"));
}

void TestPeopleLibrary::availableListOrder_data()
{
    QTest::addColumn<People>("rows"); // in the order they are stored
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("stored in order") << People{{"Adam", 1}, {"bob", 2}, {"Cy", 3}} << QStringList{"Adam", "bob", "Cy"}
                                     << QList<int>{1, 2, 3};
    // adam 4, Adam 5 and ADAM 6 compare equal when case is ignored, and they keep identifier order
    // whatever order they were stored in.
    QTest::newRow("case ties by identifier") << People{{"Adam", 5}, {"adam", 4}, {"ADAM", 6}, {"Bo", 1}}
                                             << QStringList{"adam", "Adam", "ADAM", "Bo"} << QList<int>{4, 5, 6, 1};
    // The accented names sort after Zoe, and the two that differ only in case keep identifier
    // order, 1 before 3.
    QTest::newRow("beyond ASCII") << People{{"\u00e9mile", 1}, {"Zoe", 2}, {"\u00c9mile", 3}, {"\u00c9va", 4}}
                                  << QStringList{"Zoe", "\u00e9mile", "\u00c9mile", "\u00c9va"}
                                  << QList<int>{2, 1, 3, 4};
}

// Names sort without regard to case, beyond ASCII too; equal names stay in identifier order.
void TestPeopleLibrary::availableListOrder()
{
    QFETCH(People, rows);
    for (const auto &[name, id] : rows)
        addPerson(id, name);
    open(library::DisableSelection);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, ids);
    QCOMPARE(entries(list("lstAll")), names);
    // The test:: prefix is needed because the fetched local ids hides the helper.
    QCOMPARE(test::ids(list("lstAll")), ids);
}

void TestPeopleLibrary::selectionModeLoadsTheCallersNames_data()
{
    QTest::addColumn<QString>("caller");
    QTest::newRow("PhotoCard") << "frmPhotoCard";
    QTest::newRow("AlbumCard") << "frmAlbumCard";
}

// The selected list takes the card's names that still exist, once each, in identifier order: Cy 4,
// Adam 3, Adam 3, Ghost 9, Dee 1 become Dee, Adam, Cy. Update writes them back to the calling card
// only and closes the window as accepted.
void TestPeopleLibrary::selectionModeLoadsTheCallersNames()
{
    QFETCH(QString, caller);
    seed();
    // ADAM, identifier 6, differs from Adam only in case; it stays in the available list while
    // Adam moves to the selection.
    addPerson(6, QStringLiteral("ADAM"));
    FakeCard *card = caller == "frmPhotoCard" ? m_photoCard.get() : m_albumCard.get();
    FakeCard *other = caller == "frmPhotoCard" ? m_albumCard.get() : m_photoCard.get();
    // Held twice, and a name no longer in the table: the card gets each found name once.
    card->setPeople({{"Cy", 4}, {"Adam", 3}, {"Adam", 3}, {"Ghost", 9}, {"Dee", 1}});
    other->setPeople({{"Bob", 2}});
    data::SetCallingCard(caller);
    open(QString());

    QCOMPARE(entries(list("lstSelected")), (QStringList{"Dee", "Adam", "Cy"}));
    QCOMPARE(entries(list("lstAll")), (QStringList{"ADAM", "Bob"}));
    QVERIFY(list("lstSelected")->isEnabled());
    QCOMPARE(button("cmdCancel")->text(), QStringLiteral("&Cancel"));

    button("cmdUpdate")->click();
    QCOMPARE(entries(card->peopleList()), (QStringList{"Dee", "Adam", "Cy"}));
    QCOMPARE(ids(card->peopleList()), (QList<int>{1, 3, 4}));
    QCOMPARE(entries(other->peopleList()), QStringList{"Bob"});
    QVERIFY(m_window->isHidden());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
}

// Moving every name back and updating leaves the card with an empty list rather than its old
// names.
void TestPeopleLibrary::updateWithEmptySelectionEmptiesTheCard()
{
    seed();
    m_photoCard->setPeople({{"Bob", 2}, {"Cy", 4}});
    open(QString());
    move(2)->click(); // all names back to the available list
    button("cmdUpdate")->click();
    QCOMPARE(m_photoCard->peopleList()->count(), 0);
}

// Cancel discards the moves made in the window: the card keeps Bob alone.
void TestPeopleLibrary::cancelLeavesTheCard()
{
    seed();
    m_photoCard->setPeople({{"Bob", 2}});
    open(QString());
    move(1)->click();
    button("cmdCancel")->click();
    QCOMPARE(entries(m_photoCard->peopleList()), QStringList{"Bob"});
    QVERIFY(m_window->isHidden());
}

void TestPeopleLibrary::moveButtons()
{
    seed();
    open(QString());
    QListWidget *all = list("lstAll");
    QListWidget *selected = list("lstSelected");

    // With no current row, move 0 does nothing.
    all->setCurrentRow(-1);
    move(0)->click();
    QCOMPARE(selected->count(), 0);

    all->setCurrentRow(3); // Dee, the last
    move(0)->click();
    QCOMPARE(entries(selected), QStringList{"Dee"});
    QCOMPARE(ids(selected), QList<int>{1});
    QCOMPARE(selected->currentItem()->text(), QStringLiteral("Dee"));
    // Moving the last row makes the row above it, Cy, current.
    QCOMPARE(all->currentItem()->text(), QStringLiteral("Cy"));

    all->setCurrentRow(0); // Adam
    move(0)->click();
    QCOMPARE(entries(all), (QStringList{"Bob", "Cy"}));
    // Moving row 0 leaves the next name, Bob, current at row 0, and the moved name becomes current
    // at the end of the selection.
    QCOMPARE(all->currentRow(), 0);
    QCOMPARE(entries(selected), (QStringList{"Dee", "Adam"}));
    QCOMPARE(selected->currentRow(), 1);

    // Move 3 takes the selected list's current name, Adam, back to its sorted place and makes it
    // current there.
    move(3)->click(); // Adam back
    QCOMPARE(entries(all), (QStringList{"Adam", "Bob", "Cy"}));
    QCOMPARE(all->currentItem()->text(), QStringLiteral("Adam"));
    QCOMPARE(entries(selected), QStringList{"Dee"});
    QCOMPARE(selected->currentRow(), 0);

    // Move 1 appends every available name, in list order, after Dee, and the selection's current
    // row returns to 0.
    move(1)->click();
    QCOMPARE(entries(selected), (QStringList{"Dee", "Adam", "Bob", "Cy"}));
    QCOMPARE(all->count(), 0);
    QCOMPARE(selected->currentRow(), 0);

    move(2)->click();
    QCOMPARE(entries(all), (QStringList{"Adam", "Bob", "Cy", "Dee"}));
    QCOMPARE(ids(all), (QList<int>{3, 2, 4, 1}));
    // Names come back sorted with their identifiers. The current one is Cy, last in the selection
    // and so the last moved.
    QCOMPARE(all->currentItem()->text(), QStringLiteral("Cy")); // the last one added
    QCOMPARE(selected->count(), 0);

    // With no current row in the selection, move 3 does nothing.
    selected->setCurrentRow(-1);
    move(3)->click();
    QCOMPARE(all->count(), 4);
}

// Double-clicking an item moves it across like move 0 or move 3, and in library mode it moves
// nothing. The signal is emitted directly, so no shown window is needed.
void TestPeopleLibrary::doubleClicksMove()
{
    seed();
    open(QString());
    QListWidget *all = list("lstAll");
    QListWidget *selected = list("lstSelected");
    all->setCurrentRow(1);
    Q_EMIT all->itemDoubleClicked(all->item(1));
    QCOMPARE(entries(selected), QStringList{"Bob"});
    Q_EMIT selected->itemDoubleClicked(selected->item(0));
    QCOMPARE(selected->count(), 0);
    QCOMPARE(all->count(), 4);

    open(library::DisableSelection);
    list("lstAll")->setCurrentRow(1);
    Q_EMIT list("lstAll")->itemDoubleClicked(list("lstAll")->item(1));
    QCOMPARE(list("lstAll")->count(), 4);
}

void TestPeopleLibrary::upAndDown_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("currentAfter");
    // The selection loads as Dee, Bob, Adam, Cy, the identifier order, whatever order the card
    // had. Up on row 2 lifts Adam above Bob and the current row follows it to 1.
    QTest::newRow("up") << "cmdUp" << 2 << QStringList{"Dee", "Adam", "Bob", "Cy"} << 1;
    // Up on the first row, Down on the last, and Up with no current row leave both the order and
    // the current row unchanged.
    QTest::newRow("up on the first") << "cmdUp" << 0 << QStringList{"Dee", "Bob", "Adam", "Cy"} << 0;
    QTest::newRow("down") << "cmdDown" << 0 << QStringList{"Bob", "Dee", "Adam", "Cy"} << 1;
    QTest::newRow("down on the last") << "cmdDown" << 3 << QStringList{"Dee", "Bob", "Adam", "Cy"} << 3;
    QTest::newRow("no current") << "cmdUp" << -1 << QStringList{"Dee", "Bob", "Adam", "Cy"} << -1;
}

void TestPeopleLibrary::upAndDown()
{
    QFETCH(QString, command);
    QFETCH(int, current);
    seed();
    m_photoCard->setPeople({{"Adam", 3}, {"Bob", 2}, {"Cy", 4}, {"Dee", 1}});
    open(QString());
    QListWidget *selected = list("lstSelected");
    selected->setCurrentRow(current);
    button(command)->click();
    QTEST(entries(selected), "order");
    QTEST(selected->currentRow(), "currentAfter");
    // Update writes the new order to the card, each name keeping its identifier.
    button("cmdUpdate")->click();
    QTEST(entries(m_photoCard->peopleList()), "order");
    const QHash<QString, int> idOf{{"Dee", 1}, {"Bob", 2}, {"Adam", 3}, {"Cy", 4}};
    for (int row = 0; row < m_photoCard->peopleList()->count(); ++row)
        QCOMPARE(ids(m_photoCard->peopleList()).at(row), idOf.value(entries(m_photoCard->peopleList()).at(row)));
}

void TestPeopleLibrary::newName_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::newRow("selection mode") << ""
                                    << "Eve"
                                    << "lstSelected";
    QTest::newRow("library mode") << "DisableSelection"
                                  << "Eve"
                                  << "lstAll";
    QTest::newRow("quotes and non-ASCII") << "" << QStringLiteral("Zoë O'Hara \"Z\"") << "lstSelected";
}

// In selection mode a new name lands in the selected list; in library mode it lands in the
// available list.
void TestPeopleLibrary::newName()
{
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QFETCH(QString, target);
    seed();
    open(tag);
    typeText(box(), name);
    QVERIFY(button("cmdNewPeople")->isEnabled());
    button("cmdNewPeople")->click();
    QCOMPARE(column("SELECT Name FROM People WHERE PeopleID = '000005'"), QStringList{name});
    QListWidget *added = list(qPrintable(target));
    QVERIFY(entries(added).contains(name));
    QCOMPARE(ids(added).at(entries(added).indexOf(name)), 5);
    // The new name appears once: the two lists together hold the four seeded names plus the new
    // one.
    QCOMPARE(entries(list("lstAll")).size() + entries(list("lstSelected")).size(), 5);
    QVERIFY(box()->text().isEmpty());
    QVERIFY(!button("cmdNewPeople")->isEnabled());
}

// Type-ahead also searches the selected list. With Cy and Dee on the card, "de" completes to Dee
// and makes it the selected list's current item.
void TestPeopleLibrary::typeAheadSearchesSelectedList()
{
    seed();
    m_photoCard->setPeople({{"Cy", 4}, {"Dee", 1}});
    open(QString());
    typeText(box(), QStringLiteral("de"));
    QCOMPARE(box()->text(), QStringLiteral("Dee"));
    QCOMPARE(list("lstSelected")->currentItem()->text(), QStringLiteral("Dee"));
    QVERIFY(!button("cmdNewPeople")->isEnabled());
    // New's check for a name already there covers the selected list as well.
    QTest::keyClick(box(), Qt::Key_Backspace);
    QVERIFY(button("cmdNewPeople")->isEnabled()); // "De" is a name of its own
    // With New forced on, "dee" is still refused because Dee is in the selected list, and the
    // People table keeps four rows.
    box()->setText(QStringLiteral("dee"));
    button("cmdNewPeople")->setEnabled(true);
    button("cmdNewPeople")->click();
    QCOMPARE(column("SELECT COUNT(*) FROM People"), QStringList{"4"});
}

// The names go into the list in one pass; the list then draws, moves and selects over all of them.
void TestPeopleLibrary::theLoadedListAnswersTheKeyboard()
{
    // With the window shown, End scrolls the last row into view, Shift+Up extends the selection
    // and enables Merge, and Home collapses the selection to Adam.
    seed();
    open(library::DisableSelection);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QListWidget *all = list("lstAll");
    all->setFocus();
    QTest::keyClick(all, Qt::Key_End);
    QCOMPARE(all->currentItem()->text(), QStringLiteral("Dee"));
    QVERIFY(all->visualItemRect(all->currentItem()).intersects(all->viewport()->rect()));
    QVERIFY(!button("cmdMerge")->isEnabled());
    QTest::keyClick(all, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(all->selectedItems().size(), 2);
    QVERIFY(button("cmdMerge")->isEnabled());
    QTest::keyClick(all, Qt::Key_Home);
    QCOMPARE(all->currentItem()->text(), QStringLiteral("Adam"));
    QCOMPARE(all->selectedItems().size(), 1);
}

// A merge must not leave two links to the target on one card. The available list is Adam, Bob,
// Dee, with Cy on the card, and Adam and Bob go into Dee, identifier 1.
void TestPeopleLibrary::mergeKeepsOneLinkPerCard()
{
    seed();
    linkPerson(LinkOf::Card, 1, 3); // Adam and Dee on card 1: one Dee link after the merge
    linkPerson(LinkOf::Card, 1, 1);
    linkPerson(LinkOf::Card, 2, 2); // Bob alone
    linkPerson(LinkOf::Card, 3, 3); // Adam and Bob: both merged, one Dee link
    linkPerson(LinkOf::Card, 3, 2);
    linkPerson(LinkOf::Album, 1, 3);
    linkPerson(LinkOf::Album, 1, 1);
    linkPerson(LinkOf::Album, 2, 2);
    m_photoCard->setPeople({{"Cy", 4}});
    open(QString());
    QListWidget *all = list("lstAll");
    list("lstSelected")->item(0)->setSelected(true); // takes no part
    selectRows(all, {0, 1, 2}, 2);                   // Adam, Bob into Dee
    m_env->dialogs().answer(app::Answer::Yes);
    button("cmdMerge")->click();

    QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Merge Names"));
    QCOMPARE(m_env->dialogs().lastMessage(), "\rAdam\rBob\r" + QString(50, u'-') + "\rInto: Dee");
    // Card 1 had Adam and Dee, card 2 had Bob, and card 3 had Adam and Bob; each ends with a
    // single link to Dee.
    QCOMPARE(column("SELECT PhotoID || ':' || PeopleID FROM PhotoPeople ORDER BY PhotoID, PeopleID"),
             (QStringList{"000001:000001", "000002:000001", "000003:000001"}));
    // Albums follow the same rule: album 1 had Adam and Dee, and album 2 had Bob.
    QCOMPARE(column("SELECT SelectionID || ':' || PeopleID FROM SelectionPeople ORDER BY SelectionID, PeopleID"),
             (QStringList{"000001:000001", "000002:000001"}));
    QCOMPARE(column("SELECT Name FROM People ORDER BY PeopleID"), (QStringList{"Dee", "Cy"}));
    // Adam's 3 and Bob's 2 are handed back beside the next identifier 5.
    QCOMPARE(column("SELECT PeopleID FROM PeopleID ORDER BY PeopleID"), (QStringList{"000002", "000003", "000005"}));
    QCOMPARE(entries(all), QStringList{"Dee"});
    QCOMPARE(entries(list("lstSelected")), QStringList{"Cy"});
}

// Adam is on cards 1 and 2 and on album 1, so the question counts 2 and 1. Answering Yes removes
// every link to Adam, deletes the name and hands 3 back.
void TestPeopleLibrary::deleteRemovesLinks()
{
    seed();
    linkPerson(LinkOf::Card, 1, 3);
    linkPerson(LinkOf::Card, 1, 1);
    linkPerson(LinkOf::Card, 2, 3);
    linkPerson(LinkOf::Album, 1, 3);
    open(library::DisableSelection);
    selectRows(list("lstAll"), {0}, 0); // Adam
    m_env->dialogs().answer(app::Answer::Yes);
    button("cmdDelete")->click();
    QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Delete Name"));
    QCOMPARE(m_env->dialogs().lastMessage(),
             QStringLiteral("In use by  2 PhotoCard's and  1 AlbumCard's\r\rDelete 'Adam'"));
    QCOMPARE(column("SELECT PhotoID || ':' || PeopleID FROM PhotoPeople"), QStringList{"000001:000001"});
    QCOMPARE(column("SELECT COUNT(*) FROM SelectionPeople"), QStringList{"0"});
    QCOMPARE(column("SELECT COUNT(*) FROM People WHERE PeopleID = '000003'"), QStringList{"0"});
    QCOMPARE(column("SELECT PeopleID FROM PeopleID ORDER BY PeopleID"), (QStringList{"000003", "000005"}));
    QCOMPARE(entries(list("lstAll")), (QStringList{"Bob", "Cy", "Dee"}));
}

// Quotes, an apostrophe and non-ASCII letters reach the table, the list and the shared People
// recordset unchanged.
void TestPeopleLibrary::renameWithQuotes()
{
    seed();
    open(library::DisableSelection);
    selectRows(list("lstAll"), {1}, 1); // Bob
    const QString name = QStringLiteral("Bob \"the Builder\" O'Brien-Ærø");
    m_env->dialogs().answerText(name);
    button("cmdRename")->click();
    QCOMPARE(column("SELECT Name FROM People WHERE PeopleID = '000002'"), QStringList{name});
    QCOMPARE(entries(list("lstAll")), (QStringList{"Adam", name, "Cy", "Dee"}));
    // Reading back through the data set's People recordset, not SQL, checks that the rename shows
    // there too.
    data::Recordset &people = data::currentDataSet().people();
    people.seek(data::SeekOp::Equal, {QStringLiteral("000002")});
    QVERIFY(!people.noMatch());
    QCOMPARE(people.text(QStringLiteral("Name")), name);
}

// A failing hand-back into PeopleID stops the merge, and the links, the People table and the list
// stay as they were. Yes answers the question and Ok answers the error report.
void TestPeopleLibrary::mergeFailureChangesNothing()
{
    seed();
    linkPerson(LinkOf::Card, 1, 3);
    linkPerson(LinkOf::Card, 1, 1);
    failOn(QStringLiteral("PeopleID"), QStringLiteral("INSERT"));
    open(library::DisableSelection);
    selectRows(list("lstAll"), {0, 3}, 3); // Adam into Dee
    m_env->dialogs().answer(app::Answer::Yes);
    m_env->dialogs().answer(app::Answer::Ok);
    button("cmdMerge")->click();
    QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Area: Content Names Library, Merge.")));
    QCOMPARE(column("SELECT PeopleID FROM PhotoPeople ORDER BY PeopleID"), (QStringList{"000001", "000003"}));
    QCOMPARE(column("SELECT COUNT(*) FROM People"), QStringList{"4"});
    QCOMPARE(entries(list("lstAll")), (QStringList{"Adam", "Bob", "Cy", "Dee"}));
}

// choosePeople shows the window modally and returns only once it closes. The zero-delay timer
// fires inside that modal loop, finds the window as the active modal widget and drives it: Adam
// joins after Bob, Up puts him first, and Update closes the window.
void TestPeopleLibrary::choosePeopleRoundTrip()
{
    seed();
    m_photoCard->setPeople({{"Bob", 2}});
    data::SetCallingCard(QStringLiteral("frmPhotoCard"));
    bool acted = false;
    QTimer::singleShot(0, this, [&] {
        auto *window = qobject_cast<PeopleLibraryWindow *>(QApplication::activeModalWidget());
        QVERIFY(window);
        auto *all = test::requireChild<QListWidget>(window, QStringLiteral("lstAll"));
        all->setCurrentRow(entries(all).indexOf("Adam"));
        test::requireChild<QPushButton>(window, QStringLiteral("cmdMoveItem_0"))->click();
        test::requireChild<QPushButton>(window, QStringLiteral("cmdUp"))->click();
        test::requireChild<QPushButton>(window, QStringLiteral("cmdUpdate"))->click();
        // If the lambda stops early on a failed QVERIFY, acted stays false and the check after
        // choosePeople fails.
        acted = true;
    });
    QVERIFY(library::choosePeople(nullptr));
    QVERIFY(acted);
    QCOMPARE(entries(m_photoCard->peopleList()), (QStringList{"Adam", "Bob"}));
    // The card receives the chosen order with identifiers: Adam 3, then Bob 2.
    QCOMPARE(ids(m_photoCard->peopleList()), (QList<int>{3, 2}));
}

// QTEST_MAIN supplies the QApplication that the widgets and the modal loop need, and runs each
// slot between init and cleanup.
QTEST_MAIN(TestPeopleLibrary)
#include "tst_peoplelibrary.moc"

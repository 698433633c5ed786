// The Occasion library window driven by its controls: loading, type-ahead and New, Merge,
// Rename and Delete with their questions, and the rows they leave in the data set.
#include "app/appcontext.h"
#include "app/settings.h"
#include "data/dataset.h"
#include "library/occasionlibrarywindow.h"
#include "catalogue/changes.h"
#include "libraryfixture.h"
#include "testenvironment.h"
#include "typing.h"

#include <QLineEdit>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace snv;
using namespace snv::test;
using catalogue::Changes;
using catalogue::NameChange;
using library::OccasionLibraryWindow;

namespace {
// Fifty dashes: the line in the Merge question that separates the names being merged from the
// target.
const QString Rule(50, u'-');
// The Merge question's lines are led by carriage returns, not newlines.
const QString Cr(QLatin1Char('\r'));
} // namespace

// Each test function and each data row starts from a fresh environment with a new data set. The
// window is built only after the rows it should show are stored, because the tests expect the list
// to be filled when the window is constructed.
class TestOccasionLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadsSortedIgnoringCaseAndDropsIncompleteRows();
    void newName_data();
    void newName();
    void newNameTakesHandedBackIdentifier();
    void aNameKeptShortOfACompletionCanBeAdded();
    void leavingTheBoxKeepsIt();
    void enterPressesNew_data();
    void enterPressesNew();
    void mergeIntoCurrent();
    void mergeWithDeselectedCurrent();
    void mergeAnsweredNo();
    void mergeNeedsTwoSelected_data();
    void mergeNeedsTwoSelected();
    void commandsFollowTheSelection();
    void rename_data();
    void rename();
    void deleteUnused();
    void deleteUsed_data();
    void deleteUsed();
    void failureLeavesTablesAndList_data();
    void failureLeavesTablesAndList();
    void loadingShowsTheHourglass();
    void placementIsKept();

private:
    void seed(); // Birthday 1, Christmas 2, wedding 3, Easter 4
    // Each helper reads m_window afresh, so after a test rebuilds the window they find the new
    // window's controls.
    QListWidget *all() { return requireChild<QListWidget>(m_window.get(), QStringLiteral("lstAll")); }
    QLineEdit *box() { return requireChild<QLineEdit>(m_window.get(), QStringLiteral("txtNew")); }
    QPushButton *button(const char *name) { return requireChild<QPushButton>(m_window.get(), QLatin1String(name)); }
    // Gives the row of a name in the list as it stands now, or -1 when the name is absent. The
    // list ignores case when sorting, so after seed Birthday, Christmas, Easter and wedding are
    // rows 0 to 3.
    int rowOf(const QString &name) { return entries(all()).indexOf(name); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<OccasionLibraryWindow> m_window;
};

void TestOccasionLibrary::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(m_env->openNewDataSet());
}

void TestOccasionLibrary::cleanup()
{
    // The window is destroyed before the environment it was built in.
    m_window.reset();
    m_env.reset();
}

// Stores the four occasions and sets the next identifier to 5, so New takes 000005. It then builds
// the window, which lists them as Birthday, Christmas, Easter, wedding.
void TestOccasionLibrary::seed()
{
    addOccasion(1, QStringLiteral("Birthday"));
    addOccasion(2, QStringLiteral("Christmas"));
    addOccasion(3, QStringLiteral("wedding"));
    addOccasion(4, QStringLiteral("Easter"));
    setNextId(QStringLiteral("OccasionID"), 5);
    m_window = std::make_unique<OccasionLibraryWindow>();
}

// The row with a null name is neither listed nor kept: the OccasionID column afterwards lacks
// 000002, so loading also removes it from the table.
void TestOccasionLibrary::loadsSortedIgnoringCaseAndDropsIncompleteRows()
{
    addOccasion(1, QStringLiteral("wedding"));
    addOccasion(2, QVariant());
    addOccasion(3, QStringLiteral("Birthday"));
    addOccasion(4, QStringLiteral("anniversary"));
    m_window = std::make_unique<OccasionLibraryWindow>();

    QCOMPARE(m_window->windowTitle(), QStringLiteral("Occasion Library"));
    // Sorting ignores case: "anniversary" comes before "Birthday", although a plain comparison of
    // code units would put the capitals first.
    QCOMPARE(entries(all()), (QStringList{"anniversary", "Birthday", "wedding"}));
    // Each row carries its identifier in Qt::UserRole, read back in row order: anniversary 4,
    // Birthday 3, wedding 1.
    QCOMPARE(ids(all()), (QList<int>{4, 3, 1}));
    QCOMPARE(all()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(column("SELECT OccasionID FROM Occasion ORDER BY OccasionID"),
             (QStringList{"000001", "000003", "000004"}));
    QVERIFY(!button("cmdNew")->isEnabled());
    QCOMPARE(button("cmdClose")->text(), QStringLiteral("&Close"));
}

void TestOccasionLibrary::newName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Graduation";
    QTest::newRow("quotes") << "Dad's \"big\" day";
    QTest::newRow("non-ASCII letters") << QStringLiteral("Fête de l'été");
    // The trailing space is kept, so the stored name equals the typed text exactly.
    QTest::newRow("kept untrimmed") << "Holiday ";
}

// Typing each name key by key enables New. Clicking it stores the name under 000005, lists it with
// identifier 5, empties the box and asks nothing.
void TestOccasionLibrary::newName()
{
    QFETCH(QString, name);
    seed();
    typeText(box(), name);
    QVERIFY(button("cmdNew")->isEnabled());
    button("cmdNew")->click();

    QCOMPARE(column("SELECT Occasion FROM Occasion WHERE OccasionID = '000005'"), QStringList{name});
    QCOMPARE(ids(all()).at(rowOf(name)), 5);
    QCOMPARE(entries(all()).size(), 5);
    QVERIFY(box()->text().isEmpty());
    QVERIFY(!button("cmdNew")->isEnabled());
    QVERIFY(m_env->dialogs().asked().isEmpty());
}

// After identifier 2 is handed back and its row deleted, New is expected to reuse 000002 instead
// of the next identifier 5.
void TestOccasionLibrary::newNameTakesHandedBackIdentifier()
{
    seed();
    // The window built by seed is dropped, so the one built below loads a table without Christmas.
    m_window.reset();
    handBackId(QStringLiteral("OccasionID"), 2);
    data::currentDataSet().db().execute(QStringLiteral("DELETE FROM Occasion WHERE OccasionID = '000002'"));
    m_window = std::make_unique<OccasionLibraryWindow>();
    typeText(box(), QStringLiteral("Party"));
    button("cmdNew")->click();
    QCOMPARE(column("SELECT OccasionID FROM Occasion WHERE Occasion = 'Party'"), QStringList{"000002"});
}

// Type-ahead completes a prefix to a listed name, selects the completed part and makes that name
// the list's current item. New stays disabled while the text names an existing occasion.
void TestOccasionLibrary::aNameKeptShortOfACompletionCanBeAdded()
{
    seed();
    typeText(box(), QStringLiteral("Birth"));
    QCOMPARE(box()->text(), QStringLiteral("Birthday"));
    QCOMPARE(box()->selectedText(), QStringLiteral("day"));
    QCOMPARE(all()->currentItem()->text(), QStringLiteral("Birthday"));
    QVERIFY(!button("cmdNew")->isEnabled());

    // Deleting the completed part leaves "Birth", a name of its own.
    QTest::keyClick(box(), Qt::Key_Backspace);
    QCOMPARE(box()->text(), QStringLiteral("Birth"));
    QVERIFY(button("cmdNew")->isEnabled());
    button("cmdNew")->click();
    QVERIFY(box()->text().isEmpty());
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion WHERE Occasion = 'Birth'"), QStringList{"1"});

    // A name that is there already, in other letters, is refused even if New were offered.
    box()->setText(QStringLiteral("BIRTHDAY"));
    // New is forced on so the click reaches the duplicate check itself. The count stays at the
    // four seeded names plus Birth.
    button("cmdNew")->setEnabled(true);
    button("cmdNew")->click();
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion"), QStringList{"5"});
}

// The typed name waits in the box while the user looks at the list; New adds it afterwards.
void TestOccasionLibrary::leavingTheBoxKeepsIt()
{
    seed();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box()->setFocus();
    typeText(box(), QStringLiteral("Party"));
    // QTRY_VERIFY runs the event loop until the focus change has been delivered.
    QTRY_VERIFY(box()->hasFocus());
    all()->setFocus();
    QTRY_VERIFY(all()->hasFocus());
    QCOMPARE(box()->text(), QStringLiteral("Party"));
    QVERIFY(button("cmdNew")->isEnabled());
    button("cmdNew")->click();
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion WHERE Occasion = 'Party'"), QStringList{"1"});
}

void TestOccasionLibrary::enterPressesNew_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::newRow("a new name") << "Party" << 5;
    // "Chris" completes to Christmas, which already exists, so Enter adds nothing and the text
    // stays in the box.
    QTest::newRow("a name completed to one there is") << "Chris" << 4;
}

void TestOccasionLibrary::enterPressesNew()
{
    QFETCH(QString, typed);
    QFETCH(int, count);
    seed();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box()->setFocus();
    typeText(box(), typed);
    QTest::keyClick(box(), Qt::Key_Return);
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion"), QStringList{QString::number(count)});
    // The box is emptied only when a name was added, as in the "a new name" row.
    QCOMPARE(box()->text().isEmpty(), count == 5);
    // The window is still visible after Enter.
    QVERIFY(m_window->isVisible()); // Enter is New's, not the window's
    QVERIFY(m_env->dialogs().asked().isEmpty());
}

// Cards 1 to 4 hold occasions 1, 3, 2 and 4, and album 1 holds 3. With Christmas (2) current and
// Birthday and wedding also selected, occasions 1 and 3 should both become 2.
void TestOccasionLibrary::mergeIntoCurrent()
{
    seed();
    addCard(1, {{"OccasionID", idText(1)}});
    addCard(2, {{"OccasionID", idText(3)}});
    addCard(3, {{"OccasionID", idText(2)}});
    addCard(4, {{"OccasionID", idText(4)}});
    addAlbum(1, {{"OccasionID", idText(3)}});
    QSignalSpy changed(&catalogue::changes(), &Changes::namesChanged);
    // Birthday, Christmas, Easter, wedding: merge Birthday and wedding into Christmas.
    selectRows(all(), {rowOf("Birthday"), rowOf("Christmas"), rowOf("wedding")}, rowOf("Christmas"));
    m_env->dialogs().answer(app::Answer::Yes);
    button("cmdMerge")->click();

    const AskedDialog asked = m_env->dialogs().asked().value(0);
    QCOMPARE(asked.message.title, QStringLiteral("Merge Names"));
    // The names being merged appear in list order, each after a carriage return, followed by the
    // rule and the target.
    QCOMPARE(asked.message.text, Cr + "Birthday" + Cr + "wedding" + Cr + Rule + Cr + "Into: Christmas");
    QCOMPARE(asked.message.buttons, app::Buttons::YesNo);
    QCOMPARE(asked.message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
    QCOMPARE(asked.message.icon, app::Icon::None);

    // In photo order: card 1 (was 1), card 2 (was 3) and card 3 (already 2) all end on 000002,
    // while card 4 stays on 000004.
    QCOMPARE(column("SELECT OccasionID FROM Photo ORDER BY PhotoID"),
             (QStringList{"000002", "000002", "000002", "000004"}));
    // The Selection table holds the album rows; album 1 moves from 3 to 2.
    QCOMPARE(column("SELECT OccasionID FROM Selection"), QStringList{"000002"});
    QCOMPARE(column("SELECT Occasion FROM Occasion ORDER BY OccasionID"), (QStringList{"Christmas", "Easter"}));
    // The freed identifiers 1 and 3 are handed back beside the next identifier 5.
    QCOMPARE(column("SELECT OccasionID FROM OccasionID ORDER BY OccasionID"),
             (QStringList{"000001", "000003", "000005"}));
    QCOMPARE(entries(all()), (QStringList{"Christmas", "Easter"}));
    QVERIFY(all()->selectedItems().isEmpty());
    // One namesChanged signal covers the whole merge. Its NameChange maps each old identifier to
    // the one it went into.
    QCOMPARE(changed.count(), 1);
    const auto merge = changed.at(0).at(0).value<NameChange>();
    QCOMPARE(merge.table, catalogue::NameTable::Occasion);
    QCOMPARE(merge.merged, (QHash<int, int>{{1, 2}, {3, 2}}));
}

// The current row is the target even when it is not selected. The question ends with a bare "Into:
// ", yet Birthday and Easter are merged into wedding, and card 1 moves from 000001 to 000003.
void TestOccasionLibrary::mergeWithDeselectedCurrent()
{
    seed();
    addCard(1, {{"OccasionID", idText(1)}});
    selectRows(all(), {rowOf("Birthday"), rowOf("Easter")}, rowOf("wedding"));
    m_env->dialogs().answer(app::Answer::Yes);
    button("cmdMerge")->click();
    QCOMPARE(m_env->dialogs().lastMessage(), Cr + "Birthday" + Cr + "Easter" + Cr + Rule + Cr + "Into: ");
    QCOMPARE(column("SELECT OccasionID FROM Photo"), QStringList{"000003"});
    QCOMPARE(entries(all()), (QStringList{"Christmas", "wedding"}));
}

void TestOccasionLibrary::mergeAnsweredNo()
{
    seed();
    addCard(1, {{"OccasionID", idText(1)}});
    selectRows(all(), {0, 1}, 1);
    m_env->dialogs().answer(app::Answer::No);
    button("cmdMerge")->click();
    // Only the question is asked. Answering No stops before the tables or the list are touched.
    QCOMPARE(m_env->dialogs().asked().size(), 1);
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion"), QStringList{"4"});
    QCOMPARE(column("SELECT OccasionID FROM Photo"), QStringList{"000001"});
    QCOMPARE(entries(all()).size(), 4);
}

void TestOccasionLibrary::mergeNeedsTwoSelected_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    // In each row fewer than two names are selected, whether the selected one is current or not.
    QTest::newRow("none") << QList<int>{} << 0;
    QTest::newRow("one, the current") << QList<int>{2} << 2;
    QTest::newRow("one, not the current") << QList<int>{2} << 1;
}

// Merge stays disabled, and clicking the disabled button asks nothing and removes no row.
void TestOccasionLibrary::mergeNeedsTwoSelected()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    seed();
    selectRows(all(), selected, current);
    QVERIFY(!button("cmdMerge")->isEnabled());
    button("cmdMerge")->click();
    QVERIFY(m_env->dialogs().asked().isEmpty());
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion"), QStringList{"4"});
}

// Merge, Rename and Delete are offered only when there is something for them to act on.
void TestOccasionLibrary::commandsFollowTheSelection()
{
    seed();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    all()->setFocus();
    // With nothing selected, all three commands start off.
    all()->clearSelection();
    const auto enabled = [this] {
        return QList<bool>{button("cmdMerge")->isEnabled(), button("cmdRename")->isEnabled(),
                           button("cmdDelete")->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false}));
    // End makes the last name, wedding, current and selected. One name allows Rename and Delete
    // but not Merge.
    QTest::keyClick(all(), Qt::Key_End);
    QCOMPARE(enabled(), (QList<bool>{false, true, true}));
    // Shift+Up extends the selection to Easter, which becomes current; two names enable Merge as
    // well.
    QTest::keyClick(all(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(enabled(), (QList<bool>{true, true, true}));
    QTest::keyClick(all(), Qt::Key_Space, Qt::ControlModifier); // the current name is no longer selected
    // One name is still selected, but it is not the current one, and every command is off.
    QCOMPARE(enabled(), (QList<bool>{false, false, false}));
}

void TestOccasionLibrary::rename_data()
{
    QTest::addColumn<QString>("answer"); // "<cancel>" cancels the input box
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names"); // the table afterwards, by identifier

    // The table in identifier order, for the rows where the rename must change nothing.
    const QStringList unchanged{"Birthday", "Christmas", "wedding", "Easter"};
    QTest::newRow("new name") << "Xmas"
                              << "" << QStringList{"Birthday", "Xmas", "wedding", "Easter"};
    QTest::newRow("quotes and non-ASCII")
        << QStringLiteral("Noël \"Jul\" 'n'") << ""
        << QStringList{"Birthday", QStringLiteral("Noël \"Jul\" 'n'"), "wedding", "Easter"};
    // A name that matches another occasion, ignoring case, is refused with this notice and changes
    // nothing.
    QTest::newRow("other name, other case") << "WEDDING"
                                            << "'WEDDING' already exist." << unchanged;
    // Changing only the case of the name being renamed is accepted.
    QTest::newRow("own name, other case") << "CHRISTMAS"
                                          << "" << QStringList{"Birthday", "CHRISTMAS", "wedding", "Easter"};
    // An identical, empty or cancelled answer leaves the table as it was and shows no notice.
    QTest::newRow("identical") << "Christmas"
                               << "" << unchanged;
    QTest::newRow("empty") << ""
                           << "" << unchanged;
    QTest::newRow("cancelled") << "<cancel>"
                               << "" << unchanged;
}

// Christmas alone is selected and current, and the input box should offer its name as the default.
// When a notice is expected, an Ok answer is queued after the text answer to close it.
void TestOccasionLibrary::rename()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    seed();
    selectRows(all(), {rowOf("Christmas")}, rowOf("Christmas"));
    // std::nullopt is the answer for a cancelled input box.
    m_env->dialogs().answerText(answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer));
    if (!message.isEmpty())
        m_env->dialogs().answer(app::Answer::Ok);
    button("cmdRename")->click();

    const AskedDialog input = m_env->dialogs().asked().value(0);
    QCOMPARE(input.kind, AskedDialog::Kind::Input);
    QCOMPARE(input.input.title, QStringLiteral("Rename"));
    QCOMPARE(input.input.prompt, QStringLiteral("New name for 'Christmas':"));
    QCOMPARE(input.input.defaultText, QStringLiteral("Christmas"));
    QCOMPARE(m_env->dialogs().lastMessage(), message);
    if (!message.isEmpty()) {
        QCOMPARE(m_env->dialogs().lastTitle(), app::ctx().appTitle);
        QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::None);
    }
    QTEST(column("SELECT Occasion FROM Occasion ORDER BY OccasionID"), "names");
    QFETCH(QStringList, names);
    // Whatever the outcome, the entry in position 1 of names (the renamed or unchanged Christmas)
    // still carries identifier 2 in the list.
    QCOMPARE(ids(all()).at(entries(all()).indexOf(names.at(1))), 2);
}

// Easter is on no card or album, so Delete asks nothing. It hands identifier 4 back beside the
// next identifier 5 and reports the deletion in one namesChanged signal.
void TestOccasionLibrary::deleteUnused()
{
    seed();
    QSignalSpy changed(&catalogue::changes(), &Changes::namesChanged);
    selectRows(all(), {rowOf("Easter")}, rowOf("Easter"));
    button("cmdDelete")->click();
    QVERIFY(m_env->dialogs().asked().isEmpty());
    QCOMPARE(entries(all()), (QStringList{"Birthday", "Christmas", "wedding"}));
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion WHERE OccasionID = '000004'"), QStringList{"0"});
    QCOMPARE(column("SELECT OccasionID FROM OccasionID ORDER BY OccasionID"), (QStringList{"000004", "000005"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<NameChange>().deleted, QList<int>{4});
}

// The question text must match exactly, double spaces included.
void TestOccasionLibrary::deleteUsed_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("albums");
    QTest::addColumn<QString>("question");
    QTest::newRow("cards and albums") << 3 << 1 << "In use by  3 PhotoCard's and  1 AlbumCard's\r\rDelete 'Birthday'";
    QTest::newRow("albums only") << 0 << 2 << "In use by  0 PhotoCard's and  2 AlbumCard's\r\rDelete 'Birthday'";
}

// Answering No leaves Birthday listed and stored; clicking again and answering Yes deletes it.
// Card 99, on Christmas, checks that only Birthday's users are touched.
void TestOccasionLibrary::deleteUsed()
{
    QFETCH(int, photos);
    QFETCH(int, albums);
    seed();
    for (int i = 1; i <= photos; ++i)
        addCard(i, {{"OccasionID", idText(1)}});
    for (int i = 1; i <= albums; ++i)
        addAlbum(i, {{"OccasionID", idText(1)}});
    addCard(99, {{"OccasionID", idText(2)}});
    selectRows(all(), {rowOf("Birthday")}, rowOf("Birthday"));

    m_env->dialogs().answer(app::Answer::No);
    button("cmdDelete")->click();
    QTEST(m_env->dialogs().lastMessage(), "question");
    QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Occasion"));
    // Unlike the merge question, the delete question shows the question icon.
    QCOMPARE(m_env->dialogs().asked().last().message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
    QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::Question);
    QCOMPARE(entries(all()).size(), 4);
    QCOMPARE(column("SELECT COUNT(*) FROM Occasion"), QStringList{"4"});

    m_env->dialogs().answer(app::Answer::Yes);
    button("cmdDelete")->click();
    QCOMPARE(entries(all()), (QStringList{"Christmas", "Easter", "wedding"}));
    // Cards that used Birthday now hold a single space as their identifier. With no such cards the
    // query yields no rows, so the join is empty.
    QCOMPARE(column("SELECT DISTINCT OccasionID FROM Photo WHERE PhotoID <> '000099'").join('|'), photos ? " " : "");
    // Both data rows add at least one album, so the Selection table yields the one blanked value.
    QCOMPARE(column("SELECT DISTINCT OccasionID FROM Selection"), QStringList{" "});
    QCOMPARE(column("SELECT OccasionID FROM Photo WHERE PhotoID = '000099'"), QStringList{"000002"});
    // The deleted identifier 1 is handed back beside the next identifier 5.
    QCOMPARE(column("SELECT OccasionID FROM OccasionID ORDER BY OccasionID"), (QStringList{"000001", "000005"}));
}

// failOn makes the named table fail on the named kind of statement. Merge and Delete break when
// they hand an identifier back into OccasionID, and Rename breaks when it updates Occasion. The
// area text opens the error report.
void TestOccasionLibrary::failureLeavesTablesAndList_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("area");
    QTest::newRow("merge") << "cmdMerge"
                           << "OccasionID"
                           << "INSERT"
                           << "Area: Occasion Library, Merge.";
    QTest::newRow("delete") << "cmdDelete"
                            << "OccasionID"
                            << "INSERT"
                            << "Area: Occasion Library, Delete.";
    QTest::newRow("rename") << "cmdRename"
                            << "Occasion"
                            << "UPDATE"
                            << "Area: Occasion Library, Rename.";
}

// Loading tens of thousands of names takes a moment: the pointer says so. A failure reported
// while loading shows when the pointer is looked at.
void TestOccasionLibrary::loadingShowsTheHourglass()
{
    addOccasion(1, QStringLiteral("wedding"));
    addOccasion(2, QVariant());
    // The null-named row makes loading delete from Occasion. That delete is made to fail, so an
    // error report comes up during construction.
    failOn(QStringLiteral("Occasion"), QStringLiteral("DELETE"));
    m_env->dialogs().answer(app::Answer::Ok); // the error report
    m_window = std::make_unique<OccasionLibraryWindow>();
    QCOMPARE(m_env->dialogs().asked().size(), 1);
    // The report is recorded as shown while the busy pointer was up.
    QVERIFY(m_env->dialogs().asked().first().busy);
    // Once construction returns, no override cursor is left in place, even after the failure.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Each command fails part way. Afterwards the tables, the identifier pool, the list and the
// namesChanged spy must all show that nothing happened.
void TestOccasionLibrary::failureLeavesTablesAndList()
{
    QFETCH(QString, command);
    QFETCH(QString, failingTable);
    QFETCH(QString, event);
    seed();
    addCard(1, {{"OccasionID", idText(1)}});
    addCard(2, {{"OccasionID", idText(2)}});
    failOn(failingTable, event);
    // Birthday and Christmas, with Christmas current, are enough for Merge and Delete. Rename
    // narrows the selection to Christmas and answers Xmas.
    selectRows(all(), {rowOf("Birthday"), rowOf("Christmas")}, rowOf("Christmas"));
    if (command == "cmdRename") {
        selectRows(all(), {rowOf("Christmas")}, rowOf("Christmas"));
        m_env->dialogs().answerText(QStringLiteral("Xmas"));
    } else {
        m_env->dialogs().answer(app::Answer::Yes); // the merge or delete question
    }
    m_env->dialogs().answer(app::Answer::Ok); // the error report
    // The spy starts only now, so nothing from the setup is counted.
    QSignalSpy changed(&catalogue::changes(), &Changes::namesChanged);
    button(qPrintable(command))->click();

    QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale Error Reporting"));
    QFETCH(QString, area);
    QVERIFY(m_env->dialogs().lastMessage().startsWith(area));
    QCOMPARE(column("SELECT OccasionID FROM Photo ORDER BY PhotoID"), (QStringList{"000001", "000002"}));
    QCOMPARE(column("SELECT Occasion FROM Occasion ORDER BY OccasionID"),
             (QStringList{"Birthday", "Christmas", "wedding", "Easter"}));
    // No identifier was handed back: the pool still holds only the next one.
    QCOMPARE(column("SELECT OccasionID FROM OccasionID"), QStringList{"000005"});
    QCOMPARE(entries(all()), (QStringList{"Birthday", "Christmas", "Easter", "wedding"}));
    QCOMPARE(changed.count(), 0);
}

// Moving and then closing the shown window stores its left and top edges in the application's
// settings under Dialog\D12. The stored left must match the window's x position.
void TestOccasionLibrary::placementIsKept()
{
    seed();
    m_window->show();
    m_window->move(140, 90);
    m_window->close();
    QCOMPARE(
        app::GetSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D12"), QStringLiteral("Left"), QString()).toInt(),
        m_window->geometry().x());
    QVERIFY(!app::GetSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D12"), QStringLiteral("Top"), QString())
                 .isEmpty());
}

// QTEST_MAIN builds the application the widgets need and runs each private slot, calling init
// before and cleanup after every test function and data row.
QTEST_MAIN(TestOccasionLibrary)
#include "tst_occasionlibrary.moc"

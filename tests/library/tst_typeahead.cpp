// Type-ahead completion of an entry box from a list and from an editable combo box.
#include "ui/typeahead.h"
#include "typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using snv::ui::TypeAhead;
using snv::ui::TypeAheadResult;

// Registers the result enum with the meta-type system so that data columns, QSignalSpy's QVariant
// arguments and value<TypeAheadResult>() can all carry it.
Q_DECLARE_METATYPE(snv::ui::TypeAheadResult)

class TestTypeAhead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completesFromList_data();
    void completesFromList();
    void completesFromCombo();
    void programTextIsNotCompleted();
    void deletingKeysThroughTheFocusedComboKeepAShortName_data();
    void deletingKeysThroughTheFocusedComboKeepAShortName();
};

// Each row gives the keys typed into an empty box, the box text and the selected tail expected
// afterwards, the list row that becomes current, and the result of the last typed signal.
void TestTypeAhead::completesFromList_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<TypeAheadResult>("result");

    // "bi" completes to "Birthday" in row 0: the box holds the whole entry with the untyped
    // "rthday" selected, so the next key replaces the selection.
    QTest::newRow("first match") << "bi"
                                 << "Birthday"
                                 << "rthday" << 0 << TypeAheadResult::Completed;
    // The capitals of the entry win over the typed ones: "WED" becomes "Wedding", with "ding"
    // selected.
    QTest::newRow("capitals taken from the entry") << "WED"
                                                   << "Wedding"
                                                   << "ding" << 2 << TypeAheadResult::Completed;
    // A typed text that already is a whole entry leaves nothing to select.
    QTest::newRow("whole name") << "wedding"
                                << "Wedding"
                                << "" << 2 << TypeAheadResult::Completed;
    QTest::newRow("no match") << "x"
                              << "x"
                              << "" << -1 << TypeAheadResult::NoMatch;
    // Row 2 was chosen while "wedding" was typed; the final 's' fits no entry, yet the expected
    // text keeps the capital W and the row stays 2, while the last result is NoMatch.
    QTest::newRow("longer than every entry") << "weddings"
                                             << "Weddings"
                                             << "" << 2 << TypeAheadResult::NoMatch;
    // Lower-case "äng" must match "Ängelholm", so case is folded beyond ASCII; this row is why the
    // test types through typeText.
    QTest::newRow("non-ASCII letters") << QStringLiteral("äng") << QStringLiteral("Ängelholm") << "elholm" << 1
                                       << TypeAheadResult::Completed;
    QTest::newRow("quotes") << "o'"
                            << "O'Brien \"Bud\""
                            << "Brien \"Bud\"" << 3 << TypeAheadResult::Completed;
}

void TestTypeAhead::completesFromList()
{
    QFETCH(QString, keys);
    QListWidget list;
    list.addItems({QStringLiteral("Birthday"), QStringLiteral("Ängelholm"), QStringLiteral("Wedding"),
                   QStringLiteral("O'Brien \"Bud\"")});
    QLineEdit box;
    // completeInList is handed each typed text; the lambda holds the list by reference, so the
    // list must live as long as typing goes on.
    auto *typeAhead = new TypeAhead(&box, [&list](const QString &t) { return snv::ui::completeInList(&list, t); });
    QSignalSpy spy(typeAhead, &TypeAhead::typed);
    // With no current row to start from, the currentRow column shows only what typing chose; -1
    // means nothing matched.
    list.setCurrentRow(-1);

    // Keys are sent one by one because text set by the program is not completed (see
    // programTextIsNotCompleted).
    snv::test::typeText(&box, keys);

    QTEST(box.text(), "text");
    QTEST(box.selectedText(), "selected");
    QTEST(list.currentRow(), "currentRow");
    QVERIFY(!spy.isEmpty());
    // Every keystroke emits typed, so only the last emission reflects the final key.
    QTEST(spy.last().at(0).value<TypeAheadResult>(), "result");
}

void TestTypeAhead::completesFromCombo()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Birth"), QStringLiteral("Birthday"), QStringLiteral("Christmas")});
    // lineEdit() returns null for a combo box that is not editable, so the calls below rely on
    // attach leaving the combo with a line edit.
    auto *typeAhead = TypeAhead::attach(&combo);
    QSignalSpy spy(typeAhead, &TypeAhead::typed);
    // No item is current at the start, so any index seen later comes from completion.
    combo.setCurrentIndex(-1);

    // Of the three items only "Christmas" starts with "chr": index 2, the item's capital C, and
    // "istmas" selected.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("chr"));
    QCOMPARE(combo.currentIndex(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("Christmas"));
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("istmas"));

    // A deleting key leaves the shortened text alone.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    // Backspace removes only the selection; completion is not run again, or the text would grow
    // back to "Christmas".
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("Chr"));
    QCOMPARE(spy.last().at(0).value<TypeAheadResult>(), TypeAheadResult::Skipped);

    combo.lineEdit()->clear();
    // After "birth" the text equals "Birth"; the last key 'd' fits only "Birthday", index 1,
    // leaving "ay" selected.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("birthd"));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("ay"));

    // Emptying the box by keyboard is reported so that the owner can disable its New button.
    combo.lineEdit()->selectAll();
    // Delete on the whole selection leaves the box empty, which reports Emptied rather than
    // Skipped.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
    QCOMPARE(spy.last().at(0).value<TypeAheadResult>(), TypeAheadResult::Emptied);
}

void TestTypeAhead::programTextIsNotCompleted()
{
    QListWidget list;
    list.addItems({QStringLiteral("Birthday")});
    QLineEdit box;
    auto *typeAhead = new TypeAhead(&box, [&list](const QString &t) { return snv::ui::completeInList(&list, t); });
    QSignalSpy spy(typeAhead, &TypeAhead::typed);
    // setText is not a keystroke: the text stays "Bi" uncompleted and typed is never emitted.
    box.setText(QStringLiteral("Bi"));
    QCOMPARE(box.text(), QStringLiteral("Bi"));
    QCOMPARE(spy.count(), 0);
}

// Both deleting keys must behave the same, so each runs through the same steps.
void TestTypeAhead::deletingKeysThroughTheFocusedComboKeepAShortName_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

// Keys go to the widget with the focus: for an editable combo box that is the combo box itself.
void TestTypeAhead::deletingKeysThroughTheFocusedComboKeepAShortName()
{
    QFETCH(int, key);
    QWidget window;
    // The combo sits in a shown, active window so that focus is real and keys reach the widget Qt
    // reports as focused, not the line edit chosen by the test.
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Birthday"), QStringLiteral("Wedding Anna & Bart")});
    auto *typeAhead = TypeAhead::attach(combo);
    QSignalSpy spy(typeAhead, &TypeAhead::typed);
    combo->setCurrentIndex(-1);
    window.show();
    QApplication::setActiveWindow(&window);
    combo->setFocus();
    // Until the window is active the focus widget can still be null, which the next check guards
    // against.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);

    // "Wedding" fits only the second item, leaving " Anna & Bart" selected after the typed
    // letters.
    QTest::keyClicks(focused, QStringLiteral("Wedding"));
    QCOMPARE(combo->currentText(), QStringLiteral("Wedding Anna & Bart"));
    QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral(" Anna & Bart"));
    // Either key drops the selection and keeps the shorter name "Wedding", even though it still
    // starts the longer item.
    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(combo->currentText(), QStringLiteral("Wedding"));
    QCOMPARE(spy.last().at(0).value<TypeAheadResult>(), TypeAheadResult::Skipped);
    // A further Backspace removes a typed letter and the text is again not completed back to the
    // item.
    QTest::keyClick(focused, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), QStringLiteral("Weddin"));
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"

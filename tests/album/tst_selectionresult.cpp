// The selection-result dialog: its texts and form for each case as one table, and the answer
// each form gives.
#include "testenvironment.h"

#include "album/selectionresult.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace snv;
using namespace snv::album;

// Registers ResultForm with the meta-type system so it can be a QTest column and be compared by
// QTEST.
Q_DECLARE_METATYPE(snv::album::ResultForm)

class TestSelectionResult : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Columns: the three counts, the expected form, the three lines of each panel, the two button
    // texts and the two option texts.
    void textsFollowTheCounts_data()
    {
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("existing");
        QTest::addColumn<qint64>("common");
        QTest::addColumn<ResultForm>("form");
        QTest::addColumn<QStringList>("newSearch");
        QTest::addColumn<QStringList>("original");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("option1");
        QTest::addColumn<QString>("option2");

        // The option texts are templates; the add total is passed with a leading space and the
        // overwrite total without one, for example add.arg(" 14") and overwrite.arg("12").
        const QString add = QStringLiteral("Add to the original list and you will have %1 photo in total :");
        const QString overwrite = QStringLiteral("Overwrite the original list and you will have %1 photo in total");
        // With nothing found and nothing listed there is nothing to choose, so the dialog only
        // acknowledges; both totals are 0.
        QTest::newRow("no match, no list") << 0LL << 0LL << 0LL << ResultForm::Acknowledgement
                                           << QStringList{"No match", "", ""} << QStringList{"NON", "", ""} << "Yes"
                                           << "OK" << add.arg(" 0") << overwrite.arg("0");
        QTest::newRow("no match, a list") << 0LL << 3LL << 0LL << ResultForm::Acknowledgement
                                          << QStringList{"No match", "", ""} << QStringList{" 3 Photo", "", ""} << "Yes"
                                          << "OK" << add.arg(" 3") << overwrite.arg("0");
        // A first search with nothing listed is only a yes-or-no question: adding and overwriting
        // both give 12.
        QTest::newRow("first build of 12")
            << 12LL << 0LL << 0LL << ResultForm::Question << QStringList{" 12 Photo found in total", "", ""}
            << QStringList{"NON", "", ""} << "Yes"
            << "No" << add.arg(" 12") << overwrite.arg("12");
        // Worked example: 12 - 8 = 4 new photos, 10 - 8 = 2 listed photos missing from the new
        // search, so adding gives 10 + 4 = 14 and overwriting gives 12; both choices differ, so
        // the full form is used.
        QTest::newRow("10 listed, 12 found, 8 in common")
            << 12LL << 10LL << 8LL << ResultForm::Full
            << QStringList{" 12 Photo found in total", " 8 of them already exist", " 4 New photo"}
            << QStringList{" 10 Photo", " 8 Photo in the new search", " 2 Photo don't match the new search"} << "OK"
            << "Cancel" << add.arg(" 14") << overwrite.arg("12");
        // All 3 found are already among the 5 listed: adding leaves 5 and overwriting would drop 2
        // to leave 3, so the question asks about overwriting.
        QTest::newRow("5 listed, 3 found, all listed")
            << 3LL << 5LL << 3LL << ResultForm::Question << QStringList{" 3 Photo found in total", "They all exist", ""}
            << QStringList{" 5 Photo", "", ""} << "Overrwrite ?"
            << "No" << add.arg(" 5") << overwrite.arg("3");
        // Found, listed and common are all equal, so both totals are 4 and the dialog only
        // acknowledges.
        QTest::newRow("the same set") << 4LL << 4LL << 4LL << ResultForm::Acknowledgement
                                      << QStringList{" 4 Photo found in total", "They all exist", ""}
                                      << QStringList{" 4 Photo", "Same photo set", ""} << "Yes"
                                      << "OK" << add.arg(" 4") << overwrite.arg("4");
        QTest::newRow("the same single photo") << 1LL << 1LL << 1LL << ResultForm::Acknowledgement
                                               << QStringList{" 1 Photo found in total", "Already exist", ""}
                                               << QStringList{" 1 Photo", "Same photo set", ""} << "Yes"
                                               << "OK" << add.arg(" 1") << overwrite.arg("1");
        QTest::newRow("one listed, in the new search")
            << 3LL << 1LL << 1LL << ResultForm::Full
            << QStringList{" 3 Photo found in total", "One already exist", " 2 New photo"}
            << QStringList{" 1 Photo", "In the new search", ""} << "OK"
            << "Cancel" << add.arg(" 3") << overwrite.arg("3");
        // 2 listed, 1 found, none in common: adding gives 2 + 1 = 3 and overwriting gives 1.
        QTest::newRow("one new") << 1LL << 2LL << 0LL << ResultForm::Full
                                 << QStringList{" 1 Photo found in total", "New", " 1 New photo"}
                                 << QStringList{" 2 Photo", "", ""} << "OK"
                                 << "Cancel" << add.arg(" 3") << overwrite.arg("1");
        QTest::newRow("all new") << 5LL << 2LL << 0LL << ResultForm::Full
                                 << QStringList{" 5 Photo found in total", "All new", " 5 New photo"}
                                 << QStringList{" 2 Photo", "", ""} << "OK"
                                 << "Cancel" << add.arg(" 7") << overwrite.arg("5");
        // Common exceeds found and is taken as given: new photos come out as 1 - 2 = -1 and the
        // add total as 2 + (-1) = 1.
        QTest::newRow("a photo listed twice counts twice")
            << 1LL << 2LL << 2LL << ResultForm::Full
            << QStringList{" 1 Photo found in total", " 2 of them already exist", "-1 New photo"}
            << QStringList{" 2 Photo", " All of them in the new search", ""} << "OK"
            << "Cancel" << add.arg(" 1") << overwrite.arg("1");
        // The counts are qint64, so 40000 comes through every text unchanged.
        QTest::newRow("past 32,767") << 40000LL << 40000LL << 40000LL << ResultForm::Acknowledgement
                                     << QStringList{" 40000 Photo found in total", "They all exist", ""}
                                     << QStringList{" 40000 Photo", "Same photo set", ""} << "Yes"
                                     << "OK" << add.arg(" 40000") << overwrite.arg("40000");
    }
    // Cards without an occasion pass an album's occasion; the first line says how many did.
    void theFirstLineSaysHowManyHaveNoOccasion_data()
    {
        // The same first line as textsFollowTheCounts, with the count of photos without an
        // occasion added in brackets when it isn't zero.
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("withoutOccasion");
        QTest::addColumn<QString>("line");
        QTest::newRow("one without") << 7LL << 1LL << " 7 Photo found in total (1 without an occasion)";
        QTest::newRow("all with one") << 7LL << 0LL << " 7 Photo found in total";
        // Nothing found gives "No match", whatever the other counts.
        QTest::newRow("none found") << 0LL << 0LL << "No match";
    }
    void theFirstLineSaysHowManyHaveNoOccasion()
    {
        QFETCH(qint64, found);
        QFETCH(qint64, withoutOccasion);
        QFETCH(QString, line);
        // BuildCounts is filled in order; its fourth field is the count without an occasion, and
        // the listed and common counts are zero.
        catalogue::BuildCounts counts{found, 0, 0, withoutOccasion};
        QCOMPARE(describeResult(counts).newSearch[0], line);
    }

    // Enter gives the default button: it saves a first search, but never overwrites a list.
    void enterOverwritesNothing_data()
    {
        QTest::addColumn<qint64>("found");
        QTest::addColumn<qint64>("existing");
        QTest::addColumn<qint64>("common");
        QTest::addColumn<QString>("byEnter");
        QTest::newRow("first build") << 12LL << 0LL << 0LL << "Yes";
        // 3 of the 5 listed are found again: Return lands on the cancel button, "No", so the
        // listed cards are not overwritten.
        QTest::newRow("overwrites cards added by hand") << 3LL << 5LL << 3LL << "No";
        // The acknowledgement form has only its cancel button, labelled "OK", so Return presses
        // that.
        QTest::newRow("nothing to do") << 4LL << 4LL << 4LL << "OK";
    }
    void enterOverwritesNothing()
    {
        QFETCH(qint64, found);
        QFETCH(qint64, existing);
        QFETCH(qint64, common);
        test::TestEnvironment env; // the dialog keeps its place in the settings
        SelectionResultDialog dialog({found, existing, common});
        dialog.show();
        // The dialog must be the active window before the key is sent, or Return may never reach
        // its default button.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QFETCH(QString, byEnter);
        QString pressed;
        // Records the text of whichever button is clicked; if Return clicks nothing, pressed stays
        // empty and the comparison fails.
        connect(dialog.okButton(), &QPushButton::clicked, this, [&] { pressed = dialog.okButton()->text(); });
        connect(dialog.cancelButton(), &QPushButton::clicked, this, [&] { pressed = dialog.cancelButton()->text(); });
        // Return goes to the focused widget, or to the dialog itself when nothing inside has
        // focus.
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
        QCOMPARE(pressed, byEnter);
    }

    void textsFollowTheCounts()
    {
        QFETCH(qint64, found);
        QFETCH(qint64, existing);
        QFETCH(qint64, common);
        // describeResult builds every text from the counts alone, with no dialog on screen.
        const ResultTexts t = describeResult({found, existing, common});
        QTEST(t.form, "form");
        // The three lines of each panel are compared as one list, so a failing row shows all three
        // at once.
        QTEST((QStringList{t.newSearch[0], t.newSearch[1], t.newSearch[2]}), "newSearch");
        QTEST((QStringList{t.originalSearch[0], t.originalSearch[1], t.originalSearch[2]}), "original");
        QTEST(t.ok, "ok");
        QTEST(t.cancel, "cancel");
        QTEST(t.option1, "option1");
        QTEST(t.option2, "option2");
    }

    // For 12 found, 10 listed and 8 in common: 10 - 8 = 2 listed photos the new search misses, 8
    // shared and 12 - 8 = 4 new.
    void optionLinesUseThePlainForm()
    {
        const ResultTexts t = describeResult({12, 10, 8});
        QCOMPARE(t.option1Lines[0], QStringLiteral("2 from previous search, that don't match the new search, plus"));
        QCOMPARE(t.option1Lines[1], QStringLiteral("8 that match's the new search and"));
        QCOMPARE(t.option1Lines[2], QStringLiteral("4 new photo"));
        QCOMPARE(t.option2Lines[0], QStringLiteral("8 photo that already exist and"));
        QCOMPARE(t.option2Lines[1], QStringLiteral("4 photo that wasn't on the original list"));
        QCOMPARE(t.chooseOption, QStringLiteral("Choose option:"));
        // The third line of the new-search panel is shown with nothing found and hidden when 5 are
        // found, 2 listed and none in common.
        QCOMPARE(describeResult({0, 0, 0}).newSearchLine3Shown, true);
        QCOMPARE(describeResult({5, 2, 0}).newSearchLine3Shown, false);
    }

    void eachFormAnswers()
    {
        {
            // The full form starts with neither option chosen, so OK stays disabled until one is
            // checked.
            SelectionResultDialog full({12, 10, 8});
            QVERIFY(!full.okButton()->isEnabled()); // waits for a choice
            full.addOption()->setChecked(true);
            QVERIFY(full.okButton()->isEnabled());
            full.okButton()->click();
            QCOMPARE(full.answer(), catalogue::BuildAnswer::Add);
        }
        {
            // Choosing overwrite and pressing OK gives the overwrite answer.
            SelectionResultDialog full({12, 10, 8});
            full.overwriteOption()->setChecked(true);
            full.okButton()->click();
            QCOMPARE(full.answer(), catalogue::BuildAnswer::Overwrite);
        }
        {
            // The question form needs no choice, so OK is enabled at once.
            SelectionResultDialog question({12, 0, 0});
            QVERIFY(question.okButton()->isEnabled());
            question.okButton()->click(); // Yes saves the search: an overwrite
            QCOMPARE(question.answer(), catalogue::BuildAnswer::Overwrite);
        }
        {
            // Cancel on the question form leaves no answer at all.
            SelectionResultDialog question({3, 5, 3});
            question.cancelButton()->click();
            QCOMPARE(question.answer(), std::nullopt);
        }
        {
            // The acknowledgement form hides OK; its one button is the cancel button labelled
            // "OK", and pressing it gives no answer.
            SelectionResultDialog acknowledgement({4, 4, 4});
            QVERIFY(acknowledgement.okButton()->isHidden());
            QCOMPARE(acknowledgement.cancelButton()->text(), QStringLiteral("OK"));
            acknowledgement.cancelButton()->click();
            QCOMPARE(acknowledgement.answer(), std::nullopt);
        }
    }
};

QTEST_MAIN(TestSelectionResult)
#include "tst_selectionresult.moc"

// The PhotoCard window from the keyboard and the accessibility interface: card keys whatever box
// has the focus, tool tips that name keys and follow the mode, the mode in the status bar and
// boxes that look read-only, Tab in the note, the people button, Save that settles every box,
// and dates that are kept with the reason they are not dates.
#include "photocardfixture.h"
#include "modalwatch.h"
#include "requirechild.h"

#include "ui/cardmode.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace snv;
using namespace snv::test;

// Drives the PhotoCard window with keyboard clicks and the Qt accessibility interfaces, then
// checks what the window, its controls and the stored card fields show. init runs before each
// slot: it starts the fixture and adds one Wedding occasion and three cards, in the towns Hull,
// Ely and York. cleanup stops the fixture afterwards, so no slot sees changes made by another. The
// helpers find controls by object name through the fixture. openActive and editFirstCard return
// false instead of failing, so callers wrap them in QVERIFY. Data-driven slots take their rows
// from the matching _data slot.
class TestPhotoCardKeyboard : public QObject {
    Q_OBJECT

private:
    // Fixture shared by every slot. It is started in init and stopped in cleanup, so each slot
    // gets a fresh window and fresh data.
    PhotoCardFixture f;
    // Ids of the three cards added in init, in the order Hull, Ely, York. The navigation checks
    // expect index 0 for the first card and index 2 for the last.
    QStringList m_cards;
    // Id that addOccasion returns for Wedding. The accessibility Save test compares it with the
    // OccasionID stored for the card.
    QString m_wedding;

    // Keyboard clicks and focus checks need an active window, so this waits for activation after
    // opening. It returns false if the window does not become active within the QTest wait.
    bool openActive()
    {
        f.open();
        return QTest::qWaitForWindowActive(f.window());
    }
    // Enters edit mode on the card shown first by pressing Edit-Save once. It succeeds only if the
    // mode reads Editing afterwards.
    bool editFirstCard()
    {
        if (!openActive())
            return false;
        f.press(QStringLiteral("Edit-Save"));
        return f.window()->EditMode() == ui::CardMode::Editing;
    }
    QPlainTextEdit *note() { return f.control<QPlainTextEdit>(QStringLiteral("txtNote")); }
    QLabel *modeLabel() { return f.control<QLabel>(QStringLiteral("lblCardMode")); }
    QString tip(const QString &key) { return f.button(key)->toolTip(); }
    // Passes this test object and the step to test::whenModalShown for the modal window called
    // name. Callers set it up before the press that opens that window.
    template <typename Step> void whenShown(const QString &name, Step step) { test::whenModalShown(this, name, step); }
    // Writes `text` into a line edit as a screen reader or voice control does: no keys, no focus.
    static void setThroughAccessibility(QWidget *box, const QString &text)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        // A failing QVERIFY inside this void helper records the failure and returns from the
        // helper only.
        QVERIFY(accessible && accessible->editableTextInterface() && accessible->textInterface());
        const int length = accessible->textInterface()->characterCount();
        // Replaces the range from 0 to the current character count, so the box ends holding
        // exactly text whatever it held before.
        accessible->editableTextInterface()->replaceText(0, length, text);
    }
    // Triggers the accessible press action on the widget the toolbar made for the action named
    // key, so no mouse or key event reaches the window.
    void pressThroughAccessibility(const QString &key)
    {
        auto *toolbar = f.control<QToolBar>(QStringLiteral("Toolbar"));
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(toolbar->widgetForAction(f.button(key)));
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.start());
        m_wedding = addOccasion(QStringLiteral("Wedding"));
        // The test object, and this list with it, outlives each slot and data row, so ids from the
        // previous init must be dropped.
        m_cards.clear();
        // Every card gets the note seen. The Tab test expects that text followed by a tab.
        for (const char *town : {"Hull", "Ely", "York"})
            m_cards << addCard({{"Town", QString::fromLatin1(town)}, {"Note", "seen"}});
    }
    void cleanup() { f.stop(); }

    // Each row gives a different kind of control the focus: a line edit, the date box, the
    // multi-line note and the content list. Each must pass the card keys on to the window.
    void cardKeysWorkWhateverBoxHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a text box") << "txtTown";
        QTest::newRow("the date box") << "txtOccasionDate";
        QTest::newRow("the note") << "txtNote";
        QTest::newRow("the content list") << "lstPeopleName";
    }
    // The key order End, PageUp, Home, PageDown visits cards 2, 1, 0, 1. For example, Ctrl+PgUp
    // from the last card (index 2) must land on index 1, so each step proves both the move and its
    // direction.
    void cardKeysWorkWhateverBoxHasTheFocus()
    {
        QFETCH(QString, focus);
        QVERIFY(openActive());
        QWidget *box = f.control<QWidget>(focus);
        box->setFocus();
        // Focus may change only after events are processed, so this retries until the box reports
        // focus.
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End, Qt::AltModifier);
        QCOMPARE(f.window()->currentPhotoId(), m_cards.at(2));
        QTest::keyClick(box, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.window()->currentPhotoId(), m_cards.at(1));
        QTest::keyClick(box, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(f.window()->currentPhotoId(), m_cards.at(0));
        QTest::keyClick(box, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.window()->currentPhotoId(), m_cards.at(1));
    }

    // Checks the tips and the mode label in view mode, after Edit, after Trash and after NewBlank.
    // The dual buttons Edit-Save and NewCopy-Trash change their wording with the mode but keep
    // their keys.
    void toolTipsNameTheirKeysAndFollowTheMode()
    {
        QVERIFY(openActive());
        QCOMPARE(tip(QStringLiteral("FirstCard")), QStringLiteral("Move to first PhotoCard (Alt+Home)"));
        QCOMPARE(tip(QStringLiteral("PreviousCard")), QStringLiteral("Move to previous PhotoCard (Ctrl+PgUp)"));
        QCOMPARE(tip(QStringLiteral("NextCard")), QStringLiteral("Move to next PhotoCard (Ctrl+PgDown)"));
        QCOMPARE(tip(QStringLiteral("LastCard")), QStringLiteral("Move to last PhotoCard (Alt+End)"));
        QCOMPARE(tip(QStringLiteral("Edit-Save")), QStringLiteral("Edit PhotoCard details (Ctrl+S)"));
        QCOMPARE(tip(QStringLiteral("NewCopy-Trash")),
                 QStringLiteral("Create a new PhotoCard as copy of the one displayed (Ctrl+Shift+N)"));
        QCOMPARE(modeLabel()->text(), QStringLiteral("View Mode (read-only)"));

        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(tip(QStringLiteral("Edit-Save")), QStringLiteral("Save the changes to this card (Ctrl+S)"));
        QCOMPARE(tip(QStringLiteral("NewCopy-Trash")),
                 QStringLiteral("Discard the changes to this card (Ctrl+Shift+N)"));
        QCOMPARE(modeLabel()->text(), QStringLiteral("Edit Mode"));

        f.press(QStringLiteral("NewCopy-Trash")); // Trash
        // Trash returns to view mode, so both dual buttons and the label read exactly as they did
        // before Edit.
        QCOMPARE(tip(QStringLiteral("Edit-Save")), QStringLiteral("Edit PhotoCard details (Ctrl+S)"));
        QCOMPARE(tip(QStringLiteral("NewCopy-Trash")),
                 QStringLiteral("Create a new PhotoCard as copy of the one displayed (Ctrl+Shift+N)"));
        QCOMPARE(modeLabel()->text(), QStringLiteral("View Mode (read-only)"));
        // NewBlank, pressed from view mode, switches the label to New Card.
        f.press(QStringLiteral("NewBlank"));
        QCOMPARE(modeLabel()->text(), QStringLiteral("New Card"));
    }

    void boxesBeingViewedLookReadOnly_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("town") << "txtTown";
        QTest::newRow("date") << "txtOccasionDate";
        QTest::newRow("note") << "txtNote";
    }
    // Pressing Edit-Save twice goes into edit mode and back out, so the look is checked in both
    // directions.
    void boxesBeingViewedLookReadOnly()
    {
        QFETCH(QString, box);
        QVERIFY(openActive());
        QWidget *widget = f.control<QWidget>(box);
        const auto looksReadOnly = [widget] {
            // A box looks read-only when its Base color, the fill behind the text, matches the
            // Window color around it.
            return widget->palette().color(QPalette::Base) == widget->palette().color(QPalette::Window);
        };
        QVERIFY(looksReadOnly());
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(!looksReadOnly());
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(looksReadOnly());
    }

    // Ctrl+Tab inside the note inserts a tab character, while a plain Tab moves the focus out and
    // leaves the text as it was.
    void tabLeavesTheNoteAndCtrlTabInsertsOne()
    {
        QVERIFY(editFirstCard());
        note()->setFocus();
        QTRY_VERIFY(note()->hasFocus());
        // The cursor goes to the end so that the inserted tab follows the text seen from init,
        // giving seen plus a tab.
        note()->moveCursor(QTextCursor::End);
        QTest::keyClick(note(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(note()->toPlainText(), QStringLiteral("seen\t"));
        QTest::keyClick(note(), Qt::Key_Tab);
        QVERIFY(!note()->hasFocus());
        QCOMPARE(note()->toPlainText(), QStringLiteral("seen\t"));
    }

    void peopleButtonAndDoubleClickOpenTheLibraryWhileEditing_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Edit people button") << false;
        QTest::newRow("double click on the list") << true;
    }
    // The people library opens from the Edit people button or from a double click on the content
    // list, but only in edit mode. The dialog step moves the first library name, Ann, into the
    // selection and confirms.
    void peopleButtonAndDoubleClickOpenTheLibraryWhileEditing()
    {
        QFETCH(bool, doubleClick);
        const QString ann = addPerson(QStringLiteral("Ann"));
        QVERIFY(openActive());
        auto *button = f.control<QPushButton>(QStringLiteral("cmdEditPeople"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Edit &people…"));
        // In view mode the button is disabled.
        QVERIFY(!button->isEnabled());
        auto *list = f.control<QListWidget>(QStringLiteral("lstPeopleName"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton); // viewing: nothing opens
        QVERIFY(!QApplication::activeModalWidget());

        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(button->isEnabled());
        // The dialog step sets this flag, which proves the modal window really appeared before the
        // checks below.
        bool opened = false;
        whenShown(QStringLiteral("frmPeople"), [&opened](QWidget *w) {
            opened = true;
            auto *all = test::requireChild<QListWidget>(w, QStringLiteral("lstAll"));
            all->setCurrentRow(0);
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdMoveItem_0"))->click();
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdUpdate"))->click();
        });
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton);
        else
            button->click();
        QVERIFY(opened);
        // The list shows Ann at once, but the stored link is checked only after the Save below.
        QCOMPARE(f.listed(), QStringList{QStringLiteral("Ann")});
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.peopleOf(m_cards.at(0)), QStringList{ann});
    }

    // Text given through the accessibility interface changes no key state and moves no focus:
    // Save still settles the date, the time and the occasion.
    void saveThroughAccessibilitySettlesEveryBox()
    {
        QVERIFY(editFirstCard());
        auto *occasion = f.control<QComboBox>(QStringLiteral("cboOccasion"));
        setThroughAccessibility(f.control<QLineEdit>(QStringLiteral("txtOccasionDate")), QStringLiteral("3/4/99"));
        setThroughAccessibility(f.control<QLineEdit>(QStringLiteral("txtOccasionTime")), QStringLiteral("9:5"));
        setThroughAccessibility(occasion->lineEdit(), QStringLiteral("wedding"));
        // Only the town box gets focus, so the date, time and occasion boxes are written without
        // ever holding focus. Save must read them without any focus-leave step.
        f.control<QLineEdit>(QStringLiteral("txtTown"))->setFocus();
        setThroughAccessibility(f.control<QLineEdit>(QStringLiteral("txtTown")), QStringLiteral("Leeds"));
        // Goes through the accessibility action rather than f.press, so Save runs without any key
        // or mouse event.
        pressThroughAccessibility(QStringLiteral("Edit-Save"));

        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        // The short input 3/4/99 is stored as 03/04/1999 and 9:5 as 09:05. The lowercase wedding
        // resolves to the Wedding occasion's id.
        QCOMPARE(f.field(m_cards.at(0), QStringLiteral("OccasionDate")).toString(), QStringLiteral("03/04/1999"));
        QCOMPARE(f.field(m_cards.at(0), QStringLiteral("OccasionTime")).toString(), QStringLiteral("09:05"));
        QCOMPARE(f.field(m_cards.at(0), QStringLiteral("OccasionID")).toString(), m_wedding);
        QCOMPARE(f.field(m_cards.at(0), QStringLiteral("Town")).toString(), QStringLiteral("Leeds"));
        // Settling the boxes raised no dialog at all.
        QVERIFY(f.dialogs().asked().isEmpty());
    }

    // Each row pairs a typed text with the reason shown for it: an impossible day, a year alone, a
    // month with a year, and a month-first date whose 25 is read as a month.
    void unreadableDateIsKeptWithItsReasonAndSaveRefuses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("31st of February") << "31/02/2001"
                                          << "February 2001 has no day 31.";
        QTest::newRow("a year")
            << "1999"
            << "A date needs a day, a month and a year: write it as day/month/year, for example 25/12/1998.";
        QTest::newRow("month and year")
            << "07/1998"
            << "A date needs a day, a month and a year: write it as day/month/year, for example 25/12/1998.";
        QTest::newRow("month first") << "12/25/1998"
                                     << "There is no month 25: dates are read day/month/year.";
    }
    void unreadableDateIsKeptWithItsReasonAndSaveRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QVERIFY(editFirstCard());
        auto *date = f.control<QLineEdit>(QStringLiteral("txtOccasionDate"));
        auto *problem = f.control<QLabel>(QStringLiteral("lblDateProblem"));
        date->setFocus();
        QTest::keyClicks(date, typed);
        // Moving the focus to the town box makes the date box check its text. The text stays
        // exactly as typed and is not cleared or reformatted.
        f.control<QLineEdit>(QStringLiteral("txtTown"))->setFocus();
        QCOMPARE(date->text(), typed);
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), reason);
        // The reason also becomes the box's accessible description, so it reaches screen readers
        // as well as the visible label.
        QCOMPARE(date->accessibleDescription(), reason);

        // Ok is set as the answer for the single message box that Save raises.
        f.dialogs().answer(app::Answer::Ok);
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().lastTitle(), f.window()->windowTitle());
        // For the row 1999 the message reads: The Date "1999" is not a date., then the reason,
        // then a carriage return and the request to correct or clear it.
        QCOMPARE(f.dialogs().lastMessage(),
                 QStringLiteral("The Date \"") + typed + QStringLiteral("\" is not a date. ") + reason
                     + QStringLiteral("\rCorrect the date or clear it, then save again."));
        // Save refuses: the window stays in edit mode and no OccasionDate is stored.
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Editing);
        QVERIFY(f.field(m_cards.at(0), QStringLiteral("OccasionDate")).isNull());

        // Clearing the box hides the problem label. Save then succeeds, and the dialog count
        // staying at 1 shows it asked nothing new.
        date->clear();
        QVERIFY(!problem->isVisible());
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(f.dialogs().asked().size(), 1);
    }

    // A stored text that is not a date (entered before dates were checked) does not stop the
    // card from being edited and saved.
    void storedTextThatIsNotADateIsKept()
    {
        // This card is added after the three from init, so LastCard reaches it. Its OccasionDate
        // holds text that is not a date.
        const QString card = addCard({{"OccasionDate", "c.1998"}});
        QVERIFY(openActive());
        f.press(QStringLiteral("LastCard"));
        QCOMPARE(f.window()->currentPhotoId(), card);
        f.press(QStringLiteral("Edit-Save"));
        // Only the town changes. The stored date text must survive Save unchanged and without any
        // dialog.
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Ely"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(f.field(card, QStringLiteral("OccasionDate")).toString(), QStringLiteral("c.1998"));
        QVERIFY(f.dialogs().asked().isEmpty());
    }
};

QTEST_MAIN(TestPhotoCardKeyboard)
#include "tst_photocardkeyboard.moc"

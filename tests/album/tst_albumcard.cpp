// The AlbumCard window and the Which Album dialog on a fresh data set: building an album through
// the selection-result dialog, editing and saving, an album deleted elsewhere while edited,
// deleting, the slideshow, the occasion box, the criteria selector and card memberships.
#include "photocardfixture.h"
#include "modalwatch.h"

#include "album/albumcardwindow.h"
#include "album/albumicon.h"
#include "album/albumwindows.h"
#include "album/selectionresult.h"
#include "album/whichalbum.h"
#include "app/appcontext.h"
#include "catalogue/albums.h"
#include "catalogue/changes.h"
#include "catalogue/librarykind.h"
#include "catalogue/names.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

using namespace snv;
using namespace snv::album;
using namespace snv::test;

// Qt Test runs init before each private slot and cleanup after it, so every test starts from a
// freshly started fixture with the album windows installed and ends with the AlbumCard window
// gone; the fixture `f` itself lives for the whole run and is only started and stopped.
class TestAlbumCard : public QObject {
    Q_OBJECT

    test::PhotoCardFixture f;
    // Cleared in init, so a test sees only the ids announced during its own run; each
    // albumsChanged signal appends its whole list, so an album announced twice appears twice.
    QStringList m_changedAlbums; // announced as changed

    // Looked up anew on every call rather than cached, because tests close and reopen the card;
    // cleanup treats it as possibly null.
    AlbumCardWindow *window() { return albumCardWindow(); }
    // The named child of the current AlbumCard window as type T; QWidget unless the caller asks
    // for an action, box or label.
    template <typename T = QWidget> T *control(const QString &name) { return requireChild<T>(window(), name); }
    void press(const QString &name)
    {
        // The action is looked up by its name, so one helper serves toolbar buttons and menu items
        // alike.
        auto *action = control<QAction>(name);
        // Triggering a disabled action would still run its slot, so the test checks the state a
        // user would see and reports which action was off; a QVERIFY2 failure returns from press
        // without triggering.
        QVERIFY2(action->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        action->trigger();
    }
    QString text(const QString &box) { return control<QLineEdit>(box)->text(); }
    void type(const QString &box, const QString &text)
    {
        auto *edit = control<QLineEdit>(box);
        // Cleared first so the box ends up holding exactly `text`, not the old value with the keys
        // appended.
        edit->clear();
        // Typed as key events, so the box's own key handling applies as it would for a user,
        // unlike setText.
        QTest::keyClicks(edit, text);
    }
    QString albumField(const QString &id, const QString &field)
    {
        // The column name is pasted into the SQL while the id is bound as ?1; a NULL column comes
        // back as an empty string, so tests that must tell NULL from empty query with isNull
        // instead.
        return f.db()
            .scalar(QStringLiteral("SELECT %1 FROM Selection WHERE SelectionID = ?1").arg(field), {id})
            .toString();
    }
    QStringList listOf(const QString &id)
    {
        QStringList ids;
        // Ordered by rowid, the order the rows were written, so comparisons check the album's
        // order as well as its members.
        auto rows =
            f.db().openQuery(QStringLiteral("SELECT PhotoID FROM SelectionPhoto WHERE SelectionID = ?1 ORDER BY rowid"),
                             {id});
        for (; !rows->eof(); rows->moveNext())
            ids << rows->text(0);
        return ids;
    }
    // Runs `act` on the modal dialog of type D as soon as it is shown.
    template <typename D> void whenShown(std::function<void(D *)> act)
    {
        // A modal dialog blocks inside press until it closes, so the test cannot act on it
        // afterwards; this timer, parented to the test, fires inside the dialog's own event loop
        // instead.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, act] {
            // Only the active modal widget of type D counts, so another modal shown first is
            // passed over and polled again 10 ms later.
            if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
                // Stopped before acting so `act` runs once, even if it opens further dialogs or
                // spins the event loop.
                timer->stop();
                timer->deleteLater();
                act(dialog);
            }
        });
        timer->start(10);
    }

private Q_SLOTS:
    void init()
    {
        // The fixture must be running before the album windows are installed on it.
        QVERIFY(f.start());
        installAlbumWindows();
        // Each test gets a new connection to albumsChanged, appending into the list cleared just
        // before.
        m_changedAlbums.clear();
        connect(&catalogue::changes(), &catalogue::Changes::albumsChanged, this,
                [this](const QStringList &ids) { m_changedAlbums << ids; });
    }
    void cleanup()
    {
        // A QPointer, because closing may already have deleted the window; delete on the then-null
        // pointer does nothing.
        if (QPointer<AlbumCardWindow> w = window()) {
            // A card left in New or Editing mode would ask whether to save on close; a queued
            // Discard lets close go through without keeping the input.
            if (w->EditMode() != ui::CardMode::Viewing)
                f.dialogs().answer(app::Answer::Discard);
            w->close();
            delete w.data();
        }
        f.stop();
    }

    // Four cards and an album whose Town is "Paris": the expected build keeps the "Paris" card and
    // the card with no town, and leaves out "paris" and "London", giving a count of 2.
    void buildingSavesTheSearchAndKeepsTheCount()
    {
        const QString paris = addCard({{QStringLiteral("Town"), QStringLiteral("Paris")}});
        addCard({{QStringLiteral("Town"), QStringLiteral("paris")}});
        const QString noTown = addCard();
        addCard({{QStringLiteral("Town"), QStringLiteral("London")}});
        const QString a = addAlbum(QStringLiteral("Paris"), QStringLiteral("0"), QStringLiteral("000001"), {});
        f.db().execute(QStringLiteral("UPDATE Selection SET Town = 'Paris' WHERE SelectionID = ?1"), {a});
        ShowAlbumCard(a);
        QCOMPARE(window()->SelectionID(), a);
        QCOMPARE(text(QStringLiteral("txtTown")), QStringLiteral("Paris"));

        // Filled by the dialog callback, which runs before press returns, so the checks below see
        // the dialog's texts.
        ResultTexts shown;
        whenShown<SelectionResultDialog>([&](SelectionResultDialog *d) {
            shown = d->texts();
            d->okButton()->click();
        });
        press(QStringLiteral("mnuAlbumCardBuild"));
        QCOMPARE(shown.form, ResultForm::Question);
        // The leading space and wording are part of the expected text, compared exactly.
        QCOMPARE(shown.newSearch[0], QStringLiteral(" 2 Photo found in total"));
        // The album had no photos before this build, so the original-search column shows "NON".
        QCOMPARE(shown.originalSearch[0], QStringLiteral("NON"));
        QCOMPARE(listOf(a), (QStringList{paris, noTown}));
        QCOMPARE(albumField(a, QStringLiteral("AlbumSize")), QStringLiteral("2"));
        QCOMPARE(control<AlbumIcon>(QStringLiteral("uctAlbum"))->albumValue(), 2);
        // The build announces the album once; the second, cancelled build below is not checked
        // against this list.
        QCOMPARE(m_changedAlbums, QStringList{a});

        // The second build finds the same two cards, so the dialog comes as an acknowledgement
        // saying the set is unchanged; Cancel must leave the list as it was.
        whenShown<SelectionResultDialog>([&](SelectionResultDialog *d) {
            shown = d->texts();
            d->cancelButton()->click();
        });
        press(QStringLiteral("mnuAlbumCardBuild"));
        QCOMPARE(shown.form, ResultForm::Acknowledgement);
        QCOMPARE(shown.originalSearch[1], QStringLiteral("Same photo set"));
        QCOMPARE(listOf(a), (QStringList{paris, noTown}));
    }

    // An album for an occasion also takes the cards that have none; the result says so.
    void buildingForAnOccasionSaysHowManyHaveNone()
    {
        // Three cards: one for the wedding, one with no occasion, one for a birthday; the wedding
        // album's build counts the first two and says one has no occasion.
        const QString wedding = addOccasion(QStringLiteral("Wedding"));
        addCard({{QStringLiteral("OccasionID"), wedding}});
        addCard();
        addCard({{QStringLiteral("OccasionID"), addOccasion(QStringLiteral("Birthday"))}});
        const QString a = addAlbum(QStringLiteral("W"), QStringLiteral("0"), QStringLiteral("000001"), {});
        f.db().execute(QStringLiteral("UPDATE Selection SET OccasionID = ?1 WHERE SelectionID = ?2"), {wedding, a});
        ShowAlbumCard(a);
        ResultTexts shown;
        whenShown<SelectionResultDialog>([&](SelectionResultDialog *d) {
            shown = d->texts();
            d->cancelButton()->click();
        });
        press(QStringLiteral("mnuAlbumCardBuild"));
        QCOMPARE(shown.newSearch[0], QStringLiteral(" 2 Photo found in total (1 without an occasion)"));
        // Cancel on the result dialog writes no album rows at all.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), 0);
    }

    void aNewAlbumIsSavedFromWhatWasTyped()
    {
        // Tab is emptied so only the two tabs added here exist when the new album picks its tab.
        f.db().execute(QStringLiteral("DELETE FROM Tab"));
        addTab(QStringLiteral("Later"));
        addTab(QStringLiteral("Early"));
        // An empty id opens the card in New mode with the album-name frame shown.
        ShowAlbumCard(QString());
        QCOMPARE(window()->EditMode(), ui::CardMode::New);
        QVERIFY(control<QGroupBox>(QStringLiteral("fraAlbumName"))->isVisibleTo(window()));
        // setText stands in for a paste, which bypasses typing; 200 accented characters must come
        // out as 50 in the box and in the store.
        control<QLineEdit>(QStringLiteral("txtAlbumName"))->setText(QString(200, QChar(0x00E9))); // pasted
        QCOMPARE(text(QStringLiteral("txtAlbumName")).size(), 50);
        // "1/2/2004" is expected back padded as "01/02/2004" and "9:5" as "09:05", so saving
        // normalises what was typed.
        type(QStringLiteral("txtOccasionDate0"), QStringLiteral("1/2/2004"));
        type(QStringLiteral("txtOccasionTime1"), QStringLiteral("9:5"));
        press(QStringLiteral("Edit-Save"));
        QCOMPARE(window()->EditMode(), ui::CardMode::Viewing);
        const QString id = window()->SelectionID();
        QVERIFY(!id.isEmpty());
        QCOMPARE(albumField(id, QStringLiteral("AlbumName")), QString(50, QChar(0x00E9)));
        QCOMPARE(albumField(id, QStringLiteral("OccasionDateFrom")), QStringLiteral("01/02/2004"));
        QCOMPARE(albumField(id, QStringLiteral("OccasionTimeTo")), QStringLiteral("09:05"));
        QCOMPARE(albumField(id, QStringLiteral("TabID")), QStringLiteral("000002"));
        // Town was never typed, so it is stored as NULL rather than an empty string.
        QVERIFY(f.db().scalar(QStringLiteral("SELECT Town FROM Selection WHERE SelectionID = ?1"), {id}).isNull());
        QCOMPARE(m_changedAlbums, QStringList{id});
        // After saving, the status bar counts the new album among the albums: the only one, 1 of
        // 1.
        QCOMPARE(control<QLabel>(QStringLiteral("lblWhere"))->text(), QStringLiteral("AlbumCard 1 of 1"));
    }

    // A date or time the search cannot read would be left out of every build: Save refuses it
    // in the PhotoCard's words and stores nothing until it is corrected or cleared.
    void unreadableDateOrTimeIsRefusedOnSave_data()
    {
        // Each row names the box, the column it saves to, what is typed and the whole message
        // expected, reason plus the correction line that begins with "\r".
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString date = QStringLiteral("\rCorrect the date or clear it, then save again.");
        const QString time = QStringLiteral("\rCorrect the time or clear it, then save again.");
        const QString notATime = QStringLiteral("Write it as hours and minutes, for example 14:30.");
        // A date with a day the month lacks; the message names the month, year and day.
        QTest::newRow("31st of February")
            << "txtOccasionDate0"
            << "OccasionDateFrom"
            << "31/02/2004"
            << "The Date \"31/02/2004\" is not a date. February 2004 has no day 31." + date;
        // A bare year lacks a day and a month, so the message explains the day/month/year form.
        QTest::newRow("a year")
            << "txtOccasionDate1"
            << "OccasionDateTo"
            << "2004"
            << "The Date \"2004\" is not a date. A date needs a day, a month and a year: write it as "
               "day/month/year, for example 25/12/1998."
                + date;
        // A dot instead of a colon is not read as a time.
        QTest::newRow("a dot in the time") << "txtOccasionTime0"
                                           << "OccasionTimeFrom"
                                           << "10.30"
                                           << "The Time \"10.30\" is not a time. " + notATime + time;
        // An hour beyond the day's range is refused with the same wording as the dot.
        QTest::newRow("hour 25") << "txtOccasionTime1"
                                 << "OccasionTimeTo"
                                 << "25:00"
                                 << "The Time \"25:00\" is not a time. " + notATime + time;
    }
    void unreadableDateOrTimeIsRefusedOnSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        // Edit-Save toggles: on a viewed card this first press only enters editing.
        press(QStringLiteral("Edit-Save"));
        auto *edit = control<QLineEdit>(box);
        // Focus is given first so the typed keys land in this box.
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Exactly one answer is queued, for the refusal; a second message would find none and fail
        // the count checks below.
        f.dialogs().answer(app::Answer::Ok);
        press(QStringLiteral("Edit-Save"));
        QVERIFY(f.dialogs().allAnswersUsed());
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Album Card"));
        QCOMPARE(f.dialogs().lastMessage(), message);
        QCOMPARE(window()->EditMode(), ui::CardMode::Editing);
        // The refused text stays and is fully selected, so the user can type over it at once.
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->selectedText(), typed);
        QVERIFY(
            f.db().scalar(QStringLiteral("SELECT %1 FROM Selection WHERE SelectionID = ?1").arg(column), {a}).isNull());

        // Clearing the box is the other way out: the save then goes through with no further
        // message, the count staying at 1.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        press(QStringLiteral("Edit-Save"));
        QCOMPARE(window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(f.dialogs().asked().size(), 1);
    }

    void trashRestoresTheStoredValues()
    {
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        f.db().execute(QStringLiteral("UPDATE Selection SET Country = 'Wales' WHERE SelectionID = ?1"), {a});
        ShowAlbumCard(a);
        // The first press enters editing, which turns NewCopy into Trash, checked through the
        // action's "image" property.
        press(QStringLiteral("Edit-Save"));
        QCOMPARE(control<QAction>(QStringLiteral("NewCopy-Trash"))->property("image").toString(),
                 QStringLiteral("Trash"));
        type(QStringLiteral("txtCountry"), QStringLiteral("Spain"));
        // Trash discards the typed "Spain", shows the stored "Wales" again and returns to viewing,
        // where the button reads Edit again.
        press(QStringLiteral("NewCopy-Trash"));
        QCOMPARE(text(QStringLiteral("txtCountry")), QStringLiteral("Wales"));
        QCOMPARE(control<QAction>(QStringLiteral("Edit-Save"))->property("image").toString(), QStringLiteral("Edit"));
        QCOMPARE(albumField(a, QStringLiteral("Country")), QStringLiteral("Wales"));
    }

    void savingAnAlbumDeletedElsewhere_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept as a new album") << true;
        QTest::newRow("dropped") << false;
    }
    void savingAnAlbumDeletedElsewhere()
    {
        QFETCH(bool, keep);
        // Each row deletes the album behind an open edit and answers the save question
        // differently.
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        press(QStringLiteral("Edit-Save"));
        type(QStringLiteral("txtAlbumName"), QStringLiteral("Grandma's \"80th\""));
        // Deleted through the catalogue rather than the card, as another window would;
        // processEvents lets the card receive the change notice.
        catalogue::deleteAlbum(a); // from the album tabs window
        QCoreApplication::processEvents();
        // The notice must not wipe what the user typed.
        QCOMPARE(text(QStringLiteral("txtAlbumName")), QStringLiteral("Grandma's \"80th\"")); // the input stays
        // Yes saves the input as a new album, No drops it; both end in viewing.
        f.dialogs().answer(keep ? app::Answer::Yes : app::Answer::No);
        press(QStringLiteral("Edit-Save"));
        QVERIFY(f.dialogs().lastMessage().contains(QStringLiteral("deleted in another window")));
        QCOMPARE(window()->EditMode(), ui::CardMode::Viewing);
        // The apostrophe is doubled inside the SQL literal; one row with the name when kept, none
        // when dropped.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE AlbumName = 'Grandma''s \"80th\"'")),
                 keep ? 1 : 0);
        // Either way the old id is gone, so keeping creates a new row rather than restoring the
        // old one.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE SelectionID = ?1"), {a}), 0);
    }

    // The write of a large build runs with a progress line and Cancel; Escape there leaves the
    // album's list, its size and its tab as they were.
    void cancellingTheBuildsWriteKeepsTheAlbum()
    {
        app::ctx().progressDelay = 0;
        // 30,000 inserts in one transaction; it is committed before the card opens so the card
        // reads the cards.
        data::Transaction tx(f.db());
        QStringList old;
        for (int i = 1; i <= 30000; ++i)
            addCard(i, {{QStringLiteral("Town"), QStringLiteral("Delft")}});
        // The old list is the odd-numbered cards, 15,000 ids, so rebuilding over all 30,000 Delft
        // cards would change list and size.
        for (int i = 1; i <= 30000; i += 2)
            old << data::FormatID(i);
        const QString a = addAlbum(QStringLiteral("Delft"), QString::number(old.size()), QStringLiteral("000001"), old);
        tx.commit();
        ShowAlbumCard(a);
        whenShown<SelectionResultDialog>([](SelectionResultDialog *d) {
            // Overwrite is chosen so the build replaces the whole list, the write that runs with
            // the progress line.
            d->overwriteOption()->click();
            d->okButton()->click();
        });
        QStringList seen;
        // Each distinct label text is kept once, in the order shown, so the checks can tell which
        // step was reached.
        whenModalShown(this, QStringLiteral("dlgProgress"), [&seen](QWidget *progress) {
            const QString what = requireChild<QLabel>(progress, QStringLiteral("lblProgress"))->text();
            if (seen.isEmpty() || seen.last() != what)
                seen << what;
            if (what != QStringLiteral("Saving the album's list..."))
                return false;
            QWidget *focus = QApplication::focusWidget();
            // Escape goes to the focused control when it is inside the progress dialog, else to
            // the dialog itself.
            QTest::keyClick(focus && progress->isAncestorOf(focus) ? focus : progress, Qt::Key_Escape);
            return true;
        });
        press(QStringLiteral("mnuAlbumCardBuild"));
        // The last step reached must be the save, so the cancel came during the write and not
        // before it.
        QCOMPARE(seen.last(), QStringLiteral("Saving the album's list..."));
        QCOMPARE(listOf(a), old);
        QCOMPARE(albumField(a, QStringLiteral("AlbumSize")), QString::number(old.size()));
        QCOMPARE(control<AlbumIcon>(QStringLiteral("uctAlbum"))->albumValue(), old.size());
        // A cancelled write announces no album and leaves no modal dialog behind.
        QVERIFY(m_changedAlbums.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void buildingAnAlbumDeletedElsewhereWritesNothing()
    {
        addCard();
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        whenShown<SelectionResultDialog>([&](SelectionResultDialog *d) {
            // Deleted while the result dialog is up, after the search but before OK asks for the
            // write.
            catalogue::deleteAlbum(a); // while the dialog is up
            d->okButton()->click();
        });
        // One Ok is queued for the message that the album was deleted elsewhere.
        f.dialogs().answer(app::Answer::Ok);
        press(QStringLiteral("mnuAlbumCardBuild"));
        QVERIFY(f.dialogs().lastMessage().contains(QStringLiteral("deleted in another window")));
        // No SelectionPhoto rows are written for the vanished album.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), 0);
    }

    void deleteAlbumAsksAndMovesOn()
    {
        const QString c = addCard();
        // Album A holds one card and B none, both in the same tab, so deleting A moves the card on
        // to B.
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("000001"), {c});
        const QString b = addAlbum(QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        f.dialogs().answer(app::Answer::Yes);
        press(QStringLiteral("mnuAlbumCardDelete"));
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Delete Selection Card"));
        // The question's title and wording are compared exactly.
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("ARE SURE"));
        QCOMPARE(window()->SelectionID(), b);
        // The card's link to A is removed with the album.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), 0);
        f.dialogs().answer(app::Answer::Yes);
        press(QStringLiteral("mnuAlbumCardDelete"));
        // Deleting B, the last album, leaves the card on no album with Delete disabled.
        QCOMPARE(window()->SelectionID(), QString());
        QVERIFY(!control<QAction>(QStringLiteral("mnuAlbumCardDelete"))->isEnabled());
    }

    void viewShowsTheAlbumAsASlideshow()
    {
        const QString c = addCard({{QStringLiteral("Town"), QStringLiteral("Delft")}});
        const QString a = addAlbum(QStringLiteral("Coast"), QStringLiteral("1"), QStringLiteral("000001"), {c});
        // An empty album is tried first: View refuses it with a message instead of opening
        // anything.
        const QString empty = addAlbum(QStringLiteral("Empty"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(empty);
        f.dialogs().answer(app::Answer::Ok);
        press(QStringLiteral("View"));
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("Album is empty"));
        ShowAlbumCard(a);
        // For an album with a card, View opens the PhotoCard on that album, its title and status
        // bar naming the album.
        press(QStringLiteral("View"));
        QVERIFY(f.window());
        QCOMPARE(f.window()->SelectionID(), a);
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Photo Card (Coast)"));
        QCOMPARE(f.window()->currentPhotoId(), c);
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblWhere"))->text(), QStringLiteral("Album: Coast, 1 of 1"));
        QWidget *viewer = nullptr;
        // The slideshow viewer is a separate top-level window found by its object name; the last
        // visible match is kept.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmImageViewer") && w->isVisible())
                viewer = w;
        QVERIFY(viewer);
        // Going full screen is not immediate, so the check retries until it holds or times out.
        QTRY_VERIFY(viewer->isFullScreen());
        QCOMPARE(requireChild<QLabel>(viewer, QStringLiteral("lblPlace"))->text(), QStringLiteral("1 of 1"));
        // Keys reach the viewer only once it is the active window.
        QVERIFY(QTest::qWaitForWindowActive(viewer)); // the slideshow takes the keys
        // Escape leaves full screen, again checked with retries.
        QTest::keyClick(viewer, Qt::Key_Escape);
        QTRY_VERIFY(!viewer->isFullScreen());
    }

    // The PhotoCard says where it is: in an album by the album's name, else in the whole
    // catalogue; each with the card's place.
    void thePhotoCardSaysWhereItIs()
    {
        const QString one = addCard(), two = addCard(), three = addCard();
        // The album lists three before one, so paging in the album follows the album's order, not
        // the order the cards were added.
        const QString beach =
            addAlbum(QStringLiteral("Beach holiday"), QStringLiteral("2"), QStringLiteral("000001"), {three, one});
        f.open();
        auto *where = f.control<QLabel>(QStringLiteral("lblWhere"));
        // Without an album the PhotoCard pages through all three cards in the order added.
        QCOMPARE(where->text(), QStringLiteral("Entire Collection, 1 of 3"));
        f.press(QStringLiteral("NextCard"));
        QCOMPARE(f.window()->currentPhotoId(), two);
        QCOMPARE(where->text(), QStringLiteral("Entire Collection, 2 of 3"));
        // Showing the album moves the PhotoCard to the album's first card, three, and the status
        // bar to the album's count.
        QVERIFY(photocard::ShowAlbumInPhotoCard(beach, QStringLiteral("Beach holiday"), QStringLiteral("refused"), {}));
        QCOMPARE(f.window()->currentPhotoId(), three);
        QCOMPARE(where->text(), QStringLiteral("Album: Beach holiday, 1 of 2"));
        f.press(QStringLiteral("NextCard"));
        QCOMPARE(f.window()->currentPhotoId(), one);
        QCOMPARE(where->text(), QStringLiteral("Album: Beach holiday, 2 of 2"));
    }

    void anUnknownOccasionIsOfferedOnSave()
    {
        addOccasion(QStringLiteral("Birthday"));
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        press(QStringLiteral("Edit-Save"));
        auto *box = control<QComboBox>(QStringLiteral("cboOccasion"));
        // A name typed into the editable box that matches no occasion; Save asks whether to add
        // it.
        box->setEditText(QStringLiteral("Graduation"));
        f.dialogs().answer(app::Answer::Yes);
        press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Add new Occasion"));
        const QString id =
            f.db().scalar(QStringLiteral("SELECT OccasionID FROM Occasion WHERE Occasion = 'Graduation'")).toString();
        QVERIFY(!id.isEmpty());
        // With Yes the occasion is created and the album stores the new row's id.
        QCOMPARE(albumField(a, QStringLiteral("OccasionID")), id);
    }

    void theCriteriaSelectorShowsAndTicksTheBoxes()
    {
        addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        // Opened by the id the only album is expected to have.
        ShowAlbumCard(QStringLiteral("000001"));
        auto *people = control<QCheckBox>(QStringLiteral("chkPeopleName"));
        // The criteria check boxes stay hidden, and selector 2 disabled, until selector 1 shows
        // them.
        QVERIFY(!people->isVisibleTo(window()));
        QVERIFY(!control<QAction>(QStringLiteral("mnuAlbumCardCriteriaSelector2"))->isEnabled());
        press(QStringLiteral("mnuAlbumCardCriteriaSelector1"));
        QVERIFY(people->isVisibleTo(window()));
        press(QStringLiteral("mnuAlbumCardCriteriaSelector2"));
        // criteriaFromForm reads the boxes back, so selector 2 is checked by its effect: selector
        // on and every box ticked.
        const catalogue::AlbumCriteria all = window()->criteriaFromForm();
        QVERIFY(all.selector);
        QVERIFY(all.ticked.all());
        press(QStringLiteral("mnuAlbumCardCriteriaSelector3"));
        // Selector 3 clears every box.
        QVERIFY(window()->criteriaFromForm().ticked.none());
    }

    void whichAlbumRewritesTheCardsMemberships()
    {
        const QString c = addCard();
        const QString other = addCard();
        addTab(2, QStringLiteral("Two"));
        // Alpha holds the card and another; Beta, in tab 2, holds none and has an empty size.
        const QString a = addAlbum(QStringLiteral("Alpha"), QStringLiteral("2"), QStringLiteral("000001"), {c, other});
        // QVariant().toString() gives an empty string for Beta's size.
        const QString b = addAlbum(QStringLiteral("Beta"), QVariant().toString(), QStringLiteral("000002"), {});
        f.open();
        QCOMPARE(f.window()->currentPhotoId(), c);
        QStringList names;
        QString countBefore;
        // Records the list and the ticked count as the dialog opens, then moves the card from
        // Alpha to Beta.
        whenShown<WhichAlbumDialog>([&](WhichAlbumDialog *d) {
            for (int i = 0; i < d->list()->count(); ++i)
                names << d->list()->item(i)->text();
            countBefore = d->tickedCount()->text();
            d->list()->item(0)->setCheckState(Qt::Unchecked);
            d->list()->item(1)->setCheckState(Qt::Checked);
            d->okButton()->click();
        });
        f.control<QAction>(QStringLiteral("mnuPhotoCardWhichAlbum"))->trigger();
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        // The card is in Alpha only, so one entry is ticked at first.
        QCOMPARE(countBefore, QStringLiteral("1"));
        // Alpha keeps the other card; only this card's membership changes.
        QCOMPARE(listOf(a), QStringList{other});
        QCOMPARE(listOf(b), QStringList{c});
        QCOMPARE(albumField(a, QStringLiteral("AlbumSize")), QStringLiteral("1"));
        QCOMPARE(albumField(b, QStringLiteral("AlbumSize")), QStringLiteral("1"));
        // Sorted before comparing, since both albums change and only membership of the list is
        // asserted.
        m_changedAlbums.sort();
        QCOMPARE(m_changedAlbums, (QStringList{a, b}));
    }

    void navigationPagesThroughTheAlbums()
    {
        // Three albums in one tab, paged through in the order added.
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        const QString b = addAlbum(QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("000001"), {});
        const QString c = addAlbum(QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        press(QStringLiteral("NextCard"));
        QCOMPARE(window()->SelectionID(), b);
        press(QStringLiteral("LastCard"));
        QCOMPARE(window()->SelectionID(), c);
        // Next is disabled on the last album and First on the first.
        QVERIFY(!control<QAction>(QStringLiteral("NextCard"))->isEnabled());
        press(QStringLiteral("PreviousCard"));
        press(QStringLiteral("PreviousCard"));
        QCOMPARE(window()->SelectionID(), a);
        QVERIFY(!control<QAction>(QStringLiteral("FirstCard"))->isEnabled());
        QCOMPARE(text(QStringLiteral("txtAlbumName")), QStringLiteral("A"));
    }

    // The AlbumCard's buttons are called what they say and answer the PhotoCard's keys.
    void buttonsAreNamedAndTellTheirKeys_data()
    {
        // `key` is the action's object name, `spoken` the accessible name of its toolbar button,
        // `tip` the tooltip, which ends with the shortcut where there is one.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("tip");
        QTest::newRow("first") << "FirstCard"
                               << "First"
                               << "Move to first AlbumCard (Alt+Home)";
        QTest::newRow("previous") << "PreviousCard"
                                  << "Previous"
                                  << "Move to previous AlbumCard (Ctrl+PgUp)";
        QTest::newRow("next") << "NextCard"
                              << "Next"
                              << "Move to next AlbumCard (Ctrl+PgDown)";
        QTest::newRow("last") << "LastCard"
                              << "Last"
                              << "Move to last AlbumCard (Alt+End)";
        QTest::newRow("new") << "NewBlank"
                             << "New Blank"
                             << "Create new album (Ctrl+N)";
        QTest::newRow("copy") << "NewCopy-Trash"
                              << "New Copy / Trash"
                              << "Copy details to new AlbumCard (Ctrl+Shift+N)";
        QTest::newRow("edit") << "Edit-Save"
                              << "Edit / Save"
                              << "Edit AlbumCard (Ctrl+S)";
        // The menu button has no shortcut, so its tooltip is just its name.
        QTest::newRow("menu") << "Build"
                              << "More options"
                              << "More options";
        QTest::newRow("slideshow") << "View"
                                   << "Slideshow"
                                   << "Slideshow Album (F5)";
    }
    void buttonsAreNamedAndTellTheirKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, spoken);
        QFETCH(QString, tip);
        ShowAlbumCard(addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {}));
        auto *action = control<QAction>(key);
        // The name is read from the toolbar's button for the action, since that is the widget
        // assistive tools see.
        QWidget *button = control<QToolBar>(QStringLiteral("Toolbar"))->widgetForAction(action);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), spoken);
        QCOMPARE(action->toolTip(), tip);
    }

    // Keys page through the albums from any box; the status bar says which album of how many and
    // the mode; a box being viewed looks read-only.
    void keysPageAndTheStatusBarSaysWhere()
    {
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        addAlbum(QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("000001"), {});
        const QString c = addAlbum(QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("000001"), {});
        ShowAlbumCard(a);
        // The window must be active for the key clicks below to reach its boxes.
        QVERIFY(QTest::qWaitForWindowActive(window()));
        auto *where = control<QLabel>(QStringLiteral("lblWhere"));
        QCOMPARE(where->text(), QStringLiteral("AlbumCard 1 of 3"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblCardMode"))->text(), QStringLiteral("View Mode (read-only)"));
        auto *town = control<QLineEdit>(QStringLiteral("txtTown"));
        // A box being viewed has its base colour set to the window colour, so it looks read-only.
        QCOMPARE(town->palette().color(QPalette::Base), town->palette().color(QPalette::Window));
        town->setFocus();
        QTRY_VERIFY(town->hasFocus());
        // Alt+End jumps to the last album while the focus is inside a text box.
        QTest::keyClick(town, Qt::Key_End, Qt::AltModifier);
        QCOMPARE(window()->SelectionID(), c);
        QCOMPARE(where->text(), QStringLiteral("AlbumCard 3 of 3"));
        // Ctrl+PgUp steps back one album, from 3 of 3 to 2 of 3.
        QTest::keyClick(town, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(where->text(), QStringLiteral("AlbumCard 2 of 3"));
        // Ctrl+S is the Edit shortcut: the mode label changes and the box's base colour no longer
        // matches the window's.
        QTest::keyClick(town, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(window()->EditMode(), ui::CardMode::Editing);
        QCOMPARE(control<QLabel>(QStringLiteral("lblCardMode"))->text(), QStringLiteral("Edit Mode"));
        QVERIFY(town->palette().color(QPalette::Base) != town->palette().color(QPalette::Window));
    }

    // Alt+A opens the AlbumCard menu; it types nothing into the box that has the focus.
    void altAOpensTheMenuAndTypesNothing()
    {
        ShowAlbumCard(addAlbum(QStringLiteral("Beach"), QStringLiteral("0"), QStringLiteral("000001"), {}));
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // The name box is made editable so a stray "a" would really be typed into it.
        press(QStringLiteral("Edit-Save"));
        auto *name = control<QLineEdit>(QStringLiteral("txtAlbumName"));
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        // Alt+A must open the AlbumCard menu and must not reach the box as text.
        QTest::keyClick(name, Qt::Key_A, Qt::AltModifier);
        auto *menu = control<QMenu>(QStringLiteral("mnuAlbumCard"));
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        // After Escape closes the menu the name is unchanged.
        QCOMPARE(name->text(), QStringLiteral("Beach"));
    }

    // A person deleted from the library while an album is edited leaves its people list; an
    // album on view shows its stored people again.
    void libraryChangesReachTheCard()
    {
        const int ann = addPerson(QStringLiteral("Ann")).toInt(), bart = addPerson(QStringLiteral("Bart")).toInt();
        const QString a = addAlbum(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("000001"), {});
        // Both people are linked to the album, so the viewed card lists two.
        linkPerson(LinkOf::Album, a, data::FormatID(ann));
        linkPerson(LinkOf::Album, a, data::FormatID(bart));
        ShowAlbumCard(a);
        QCOMPARE(control<QListWidget>(QStringLiteral("lstPeopleName"))->count(), 2);
        press(QStringLiteral("Edit-Save"));
        // Ann is deleted from the people library while the card is in edit mode; processEvents
        // delivers the change.
        catalogue::deleteName(catalogue::peopleKind(), ann);
        QCoreApplication::processEvents();
        auto *list = control<QListWidget>(QStringLiteral("lstPeopleName"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Bart"));
        press(QStringLiteral("Edit-Save"));
        // Saving then stores only Bart in the album's criteria.
        QCOMPARE(catalogue::readAlbum(a)->criteria.people, QList<int>{bart});
    }

    void selectedAlbumsOnlyKeepsAnUntickedEntryUntilRefilled()
    {
        const QString c = addCard();
        addAlbum(QStringLiteral("Alpha"), QStringLiteral("1"), QStringLiteral("000001"), {c});
        addAlbum(QStringLiteral("Beta"), QStringLiteral("1"), QStringLiteral("000001"), {c});
        addAlbum(QStringLiteral("Gamma"), QStringLiteral("0"), QStringLiteral("000001"), {});
        // Built directly and never shown, so its list can be read and changed without a modal
        // loop.
        WhichAlbumDialog d(c);
        QCOMPARE(d.list()->count(), 3);
        // With "selected only" on, the list holds the two albums that contain the card.
        d.selectedOnly()->setChecked(true);
        QCOMPARE(d.list()->count(), 2);
        // Unticking keeps the entry in the filtered list, so the user can tick it again; only the
        // ticked count drops.
        d.list()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(d.list()->count(), 2);
        QCOMPARE(d.tickedCount()->text(), QStringLiteral("1"));
        d.selectedOnly()->setChecked(false);
        // Turning the filter off and on refills the list from the ticks, and the unticked album
        // drops out.
        d.selectedOnly()->setChecked(true);
        QCOMPARE(d.list()->count(), 1);
        d.selectedOnly()->setChecked(false);
        // Select all and deselect all act on all three albums once the filter is off.
        d.selectAllButton()->click();
        QCOMPARE(d.tickedCount()->text(), QStringLiteral("3"));
        d.deselectAllButton()->click();
        QCOMPARE(d.tickedCount()->text(), QStringLiteral("0"));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestAlbumCard)
#include "tst_albumcard.moc"

// The PhotoCard window beside a library window on the same data set: merges, renames, deletes
// and new names reach a card on view and a card being edited, and Save stores what the user
// sees. Also the card faults found in use: kept short names, untouched dates, cards deleted
// elsewhere, closing with unsaved edits, cards added to an empty catalogue.
#include "photocardfixture.h"

#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/names.h"
#include "library/occasionlibrarywindow.h"
#include "library/peoplelibrarywindow.h"
#include "library/libraries.h"
#include "library/occasionlist.h"
#include "libraryfixture.h"
#include "ui/cardmode.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace snv;
using namespace snv::test;

// Each test runs a library window in the same process over the same data set as the card window,
// so library commands reach the card window as change notices. init creates two occasions, three
// people and two cards. m_card is "card.jpg" with Birthday, date "c.1998" and people Ann and Bart;
// m_other is "other.jpg" with Party.
class TestPhotoCardNotices : public QObject {
    Q_OBJECT
private:
    PhotoCardFixture f;
    // Ids returned by the add helpers in init. Tests use them to read stored fields and to delete
    // or move cards.
    QString m_ann, m_bart, m_cy, m_party, m_birthday, m_card, m_other;

    // `command` ("cmdMerge", "cmdRename", "cmdDelete") in a library window over `rows` of its list,
    // the first of them current (the merge target).
    template <typename Window> void runLibraryCommand(const QString &command, const QStringList &rows)
    {
        // A new library window is built for each command and destroyed when this function returns.
        // Only the people window gets the "DisableSelection" tag and an explicit Load_List before
        // its rows are looked up.
        Window library;
        if constexpr (std::is_same_v<Window, library::PeopleLibraryWindow>) {
            library.setTag(QStringLiteral("DisableSelection"));
            library.Load_List();
        }
        auto *all = requireChild<QListWidget>(&library, QStringLiteral("lstAll"));
        // Rows are found by their text, in the order given. So selected.first() is the first
        // name's row, which becomes current.
        QList<int> selected;
        for (const QString &name : rows)
            selected << entries(all).indexOf(name);
        selectRows(all, selected, selected.first());
        // The click runs the whole command, including any question, which is answered from the
        // answers queued on f.dialogs() beforehand.
        requireChild<QPushButton>(&library, command)->click();
        QCoreApplication::processEvents(); // the change notices reach the card window
    }
    void runPeopleCommand(const QString &command, const QStringList &rows)
    {
        runLibraryCommand<library::PeopleLibraryWindow>(command, rows);
    }
    void runOccasionCommand(const QString &command, const QStringList &rows)
    {
        runLibraryCommand<library::OccasionLibraryWindow>(command, rows);
    }

    // The card window shows m_card; the shared set stands on another card, as after the
    // explorer's quiet "create several".
    void viewCardWithTheSetElsewhere()
    {
        // moveFirst puts the set on m_card, the first card added, and UpdateControls shows it.
        // moveLast then moves the set to m_other without updating the window, so window and set
        // disagree from here on.
        f.open();
        data::Recordset &set = data::currentDataSet().photo();
        set.moveFirst();
        f.window()->UpdateControls();
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        set.moveLast();
    }
    void editCard()
    {
        viewCardWithTheSetElsewhere();
        f.press(QStringLiteral("Edit-Save"));
        // From here the window edits m_card while the shared set stands on m_other.
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Editing);
    }
    QComboBox *occasionBox() { return f.control<QComboBox>(QStringLiteral("cboOccasion")); }
    void placeCardsIn(const QString &folder)
    {
        // Every card gets this folder. renameImageOfCards matches cards by file and folder
        // together, so the folder must be known.
        f.db().execute(QStringLiteral("UPDATE Photo SET FolderName = ?1"), {folder});
    }
    // Refills the box from the occasion recordset, so it lists occasions as they stand now.
    void fillOccasionListAgain() { library::FillOccasionList(occasionBox(), data::currentDataSet().occasion()); }
    // Types `text` over the box's text as a person would: focus, select all, keys.
    void typeInto(const QString &box, const QString &text)
    {
        auto *edit = f.control<QLineEdit>(box);
        edit->setFocus();
        // Ctrl+A selects the current text so the typed keys replace it. The QCOMPARE then proves
        // nothing, such as completion, altered what was typed.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.start());
        m_party = addOccasion(QStringLiteral("Party"));
        m_birthday = addOccasion(QStringLiteral("Birthday"));
        m_ann = addPerson(QStringLiteral("Ann"));
        m_bart = addPerson(QStringLiteral("Bart"));
        m_cy = addPerson(QStringLiteral("Cy"));
        // m_card is added before m_other, so moveFirst and the window's first card both reach
        // card.jpg.
        m_card = addCard({{QStringLiteral("FileName"), QStringLiteral("card.jpg")},
                          {QStringLiteral("OccasionID"), m_birthday},
                          {QStringLiteral("OccasionDate"), QStringLiteral("c.1998")}},
                         {m_ann, m_bart});
        m_other = addCard(
            {{QStringLiteral("FileName"), QStringLiteral("other.jpg")}, {QStringLiteral("OccasionID"), m_party}});
    }
    void cleanup() { f.stop(); }

    void aViewedCardFollowsLibraryChangesAndStaysOnItsCard()
    {
        viewCardWithTheSetElsewhere();
        f.dialogs().answer(app::Answer::Yes);
        // Cy is current, so Bart is merged into Cy. The card's Ann and Bart become Ann and Cy,
        // while the window keeps card.jpg although the set is on other.jpg.
        runPeopleCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Cy"), QStringLiteral("Bart")});
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        QCOMPARE(f.listed(), (QStringList{"Ann", "Cy"}));
        f.dialogs().answerText(QStringLiteral("Anna"));
        // answerText supplies the new name to the rename prompt.
        runPeopleCommand(QStringLiteral("cmdRename"), {QStringLiteral("Ann")});
        QCOMPARE(f.listed(), (QStringList{"Anna", "Cy"}));
        f.dialogs().answer(app::Answer::Yes);
        // Birthday is merged into Party, so the card's occasion now reads Party.
        runOccasionCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Party"), QStringLiteral("Birthday")});
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        QCOMPARE(occasionBox()->currentText(), QStringLiteral("Party"));
        // Edit and Save now store this card, not the one the shared set stands on.
        f.press(QStringLiteral("Edit-Save"));
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(m_card, QStringLiteral("Town")).toString(), QStringLiteral("Delft"));
        // m_other, where the shared set stands, must gain no Town.
        QVERIFY(f.field(m_other, QStringLiteral("Town")).isNull());
    }

    void anEditedCardMapsItsPeopleThroughTheChange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("status");
        // Merging Bart into Ann, who is already on the card, leaves Ann listed once.
        QTest::newRow("merge into a person on the card")
            << "cmdMerge" << QStringList{"Ann", "Bart"} << QStringList{"Ann"} << "";
        QTest::newRow("merge into another")
            << "cmdMerge" << QStringList{"Cy", "Bart"} << QStringList{"Ann", "Cy"} << "";
        // A delete leaves Ann and writes the status message; merges leave the status empty.
        QTest::newRow("delete") << "cmdDelete" << QStringList{"Bart"} << QStringList{"Ann"}
                                << "Deleted from the Content Names Library: Bart";
    }
    void anEditedCardMapsItsPeopleThroughTheChange()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, rows);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft")); // unsaved input that must survive
        f.dialogs().answer(app::Answer::Yes);                          // the merge or delete question
        runPeopleCommand(command, rows);
        // QTEST reads the expected value from the current row's "listed" column, as it does for
        // "status" on the next line.
        QTEST(f.listed(), "listed");
        QTEST(f.window()->statusBar()->currentMessage(), "status");
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Delft"));
        // A person added now may take a freed identifier: it must not appear on the card.
        catalogue::appendName(catalogue::peopleKind(), QStringLiteral("Newcomer"));
        f.press(QStringLiteral("Edit-Save"));
        QStringList stored;
        // Stored ids are turned back into names. Any stale id would show up as a wrong name or as
        // the Newcomer.
        for (const QString &id : f.peopleOf(m_card))
            stored << catalogue::nameOf(catalogue::peopleKind(), id.toInt());
        QTEST(stored, "listed");
        QCOMPARE(f.field(m_card, QStringLiteral("Town")).toString(), QStringLiteral("Delft"));
    }

    void anEditedCardsOccasionFollowsAMergeAndIsClearedByADelete()
    {
        editCard();
        f.dialogs().answer(app::Answer::Yes);
        // Birthday is merged into Party, and the box follows the merge.
        runOccasionCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Party"), QStringLiteral("Birthday")});
        QCOMPARE(occasionBox()->currentText(), QStringLiteral("Party"));
        // The delete asks first because Party is now used by cards; Yes goes ahead.
        f.dialogs().answer(app::Answer::Yes); // "used by ... cards, delete?"
        runOccasionCommand(QStringLiteral("cmdDelete"), {QStringLiteral("Party")});
        QCOMPARE(occasionBox()->currentText(), QString());
        QCOMPARE(f.window()->statusBar()->currentMessage(),
                 QStringLiteral("The occasion \"Party\" was deleted from the Occasion Library."));
        f.press(QStringLiteral("Edit-Save"));
        // The emptied box is saved as a null OccasionID.
        QVERIFY(f.field(m_card, QStringLiteral("OccasionID")).isNull());
    }

    void aNameAddedInTheLibraryReachesTheCard()
    {
        editCard();
        // The name is added outside both windows. processEvents delivers the notice that adds it
        // to the box.
        catalogue::appendName(catalogue::occasionKind(), QStringLiteral("Easter"));
        QCoreApplication::processEvents();
        QVERIFY(occasionBox()->findText(QStringLiteral("Easter")) >= 0);
        occasionBox()->setEditText(QStringLiteral("Easter"));
        f.press(QStringLiteral("Edit-Save")); // checks the occasion: nothing to ask
        // The count of 1 proves Save found the existing occasion and added no second "Easter".
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Occasion WHERE Occasion = 'Easter'")), 1);
        QCOMPARE(catalogue::nameOf(catalogue::occasionKind(), f.field(m_card, QStringLiteral("OccasionID")).toInt()),
                 QStringLiteral("Easter"));
    }

    void aShortNameTheUserKeepsIsANameOfItsOwn()
    {
        // "Wedding Anna & Bart" begins with "Wedding", the name typed below.
        addOccasion(QStringLiteral("Wedding Anna & Bart"));
        editCard();
        library::FillOccasionList(occasionBox(), data::currentDataSet().occasion());
        // With no item selected and only "Wedding" as edit text, Save must treat it as a new name
        // and not as the longer one.
        occasionBox()->setCurrentIndex(-1);
        occasionBox()->setEditText(QStringLiteral("Wedding"));
        f.dialogs().answer(app::Answer::Yes); // "Add new Occasion"
        f.press(QStringLiteral("Edit-Save"));
        // value(0) returns a default entry rather than failing when nothing was asked, so the
        // title comparison alone catches a missing question.
        QCOMPARE(f.dialogs().asked().value(0).message.title, QStringLiteral("Add new Occasion"));
        QCOMPARE(catalogue::nameOf(catalogue::occasionKind(), f.field(m_card, QStringLiteral("OccasionID")).toInt()),
                 QStringLiteral("Wedding"));
    }

    // Keys go to the widget with the focus, as they do for a person at the keyboard.
    QWidget *focusOccasion()
    {
        // Focus and key events only reach a window that is active. A null return makes the
        // caller's QVERIFY fail instead of typing into nothing.
        QApplication::setActiveWindow(f.window());
        if (!QTest::qWaitForWindowActive(f.window()))
            return nullptr;
        occasionBox()->setFocus();
        // The focus may sit in a child of the combo box, such as its line edit, so keys go to
        // whatever holds focus.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A followed by Delete empties the box before typing.
        QTest::keyClick(focused, Qt::Key_Delete);
        return focused;
    }

    void aShortOccasionIsTypedBesideALongerOne_data()
    {
        QTest::addColumn<bool>("exists"); // "Wedding" is in the library already
        QTest::newRow("existing") << true;
        QTest::newRow("new") << false;
    }
    void aShortOccasionIsTypedBesideALongerOne()
    {
        QFETCH(bool, exists);
        addOccasion(QStringLiteral("Wedding Anna & Bart"));
        // When "Wedding" exists, its id is kept so the test can check the card links to that row
        // rather than to a new one.
        const QString wedding = exists ? addOccasion(QStringLiteral("Wedding")) : QString();
        editCard();
        fillOccasionListAgain();
        QWidget *focused = focusOccasion();
        QVERIFY(focused);
        // Typed key by key, "Wedding" may be completed towards "Wedding Anna & Bart".
        QTest::keyClicks(focused, QStringLiteral("Wedding"));
        QTest::keyClick(focused, Qt::Key_Delete); // drops what type-ahead added, if anything
        QCOMPARE(occasionBox()->currentText(), QStringLiteral("Wedding"));
        if (!exists)
            f.dialogs().answer(app::Answer::Yes); // "Add new Occasion"
        // When "Wedding" is new, the queued Yes agrees to add it; when it exists, Save must ask
        // nothing.
        f.press(QStringLiteral("Edit-Save"));
        const QString stored = f.field(m_card, QStringLiteral("OccasionID")).toString();
        QCOMPARE(catalogue::nameOf(catalogue::occasionKind(), stored.toInt()), QStringLiteral("Wedding"));
        if (exists)
            QCOMPARE(stored, wedding);
    }

    void anOccasionRefusedOnTabIsNotAskedAgainOnSave()
    {
        editCard();
        QWidget *focused = focusOccasion();
        QVERIFY(focused);
        QTest::keyClicks(focused, QStringLiteral("Picnic"));
        f.dialogs().answer(app::Answer::No);
        // Leaving the box with Tab asks about the new name once, and No refuses it.
        QTest::keyClick(focused, Qt::Key_Tab);
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().asked().value(0).message.title, QStringLiteral("Add new Occasion"));
        f.press(QStringLiteral("Edit-Save"));
        // Save must not ask about the refused name again. The card keeps a null occasion, and no
        // "Picnic" row is written.
        QCOMPARE(f.dialogs().asked().size(), 1);
        QVERIFY(f.field(m_card, QStringLiteral("OccasionID")).isNull());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Occasion WHERE Occasion = 'Picnic'")), 0);
    }

    void aDeclinedOccasionIsNotShownAfterSave()
    {
        editCard();
        occasionBox()->setCurrentIndex(-1);
        // This time the new name is only offered at Save, where No declines it.
        occasionBox()->setEditText(QStringLiteral("Picnic"));
        f.dialogs().answer(app::Answer::No);
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(f.field(m_card, QStringLiteral("OccasionID")).isNull());
        // After Save the box must be empty, not still showing the declined name.
        QCOMPARE(occasionBox()->currentText(), QString());
    }

    void anUntouchedDateIsStoredAsItWas()
    {
        editCard();
        // The date box gets focus but is never typed into; only Town changes.
        f.control<QLineEdit>(QStringLiteral("txtOccasionDate"))->setFocus();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.press(QStringLiteral("Edit-Save"));
        // The date must be stored exactly as it was, not rewritten.
        QCOMPARE(f.field(m_card, QStringLiteral("OccasionDate")).toString(), QStringLiteral("c.1998"));
    }

    void aCardDeletedElsewhereCanBeSavedAsANewCard_data()
    {
        QTest::addColumn<app::Answer>("answer");
        QTest::addColumn<int>("towns");
        // "towns" counts the card.jpg rows with Town Delft: Yes saves one as a new card, No leaves
        // none.
        QTest::newRow("save as new") << app::Answer::Yes << 1;
        QTest::newRow("drop the edits") << app::Answer::No << 0;
    }
    void aCardDeletedElsewhereCanBeSavedAsANewCard()
    {
        QFETCH(app::Answer, answer);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        // The card is deleted while its edits are unsaved; processEvents delivers the notice
        // before Save is pressed.
        catalogue::deleteCard(m_card);
        QCoreApplication::processEvents();
        f.dialogs().answer(answer);
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.dialogs().asked().value(0).message.text,
                 QStringLiteral("This PhotoCard was deleted in another window while you were editing it.\rSave your "
                                "changes as a new PhotoCard?"));
        QTEST(int(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE Town = 'Delft' AND FileName = 'card.jpg'"))),
              "towns");
        // Either answer returns the window to viewing with some card on show.
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QVERIFY(!f.text(QStringLiteral("txtFileName")).isEmpty());
    }

    // The explorer or the album thumbnails rename the image of the card being edited.
    void anEditedCardTakesInARenameOfItsImage_data()
    {
        QTest::addColumn<QString>("typedName");  // typed into the Image Name box first, if any
        QTest::addColumn<app::Answer>("answer"); // to "Keep your own changes", when asked
        QTest::addColumn<QString>("stored");
        // With an untouched Image Name box, the rename is simply taken in and no question is
        // asked.
        QTest::newRow("untouched box follows") << QString() << app::Answer::Yes << "renamed.jpg";
        // When both the user and another window changed the name, Yes keeps the typed name and No
        // takes the renamed one.
        QTest::newRow("both changed, keep mine") << "mine.jpg" << app::Answer::Yes << "mine.jpg";
        QTest::newRow("both changed, take theirs") << "mine.jpg" << app::Answer::No << "renamed.jpg";
    }
    void anEditedCardTakesInARenameOfItsImage()
    {
        QFETCH(QString, typedName);
        QFETCH(app::Answer, answer);
        placeCardsIn(QStringLiteral("/pics"));
        editCard();
        typeInto(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        if (!typedName.isEmpty())
            typeInto(QStringLiteral("txtFileName"), typedName);
        // An answer is queued only when a name was typed, because only then is a question asked.
        if (!typedName.isEmpty())
            f.dialogs().answer(answer);
        catalogue::renameImageOfCards(QStringLiteral("card.jpg"), QStringLiteral("/pics"),
                                      QStringLiteral("renamed.jpg"), QStringLiteral("/pics"));
        QCoreApplication::processEvents();
        if (!typedName.isEmpty())
            QCOMPARE(f.dialogs().asked().value(0).message.text,
                     QStringLiteral(
                         "This PhotoCard was changed in another window while you were editing it: Image Name\r"
                         "Keep your own changes to these boxes?"));
        QTEST(f.text(QStringLiteral("txtFileName")), "stored");
        // Town, typed before the rename arrived, must survive in every row.
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Delft"));
        f.press(QStringLiteral("Edit-Save"));
        QTEST(f.field(m_card, QStringLiteral("FileName")).toString(), "stored");
        QCOMPARE(f.field(m_card, QStringLiteral("Town")).toString(), QStringLiteral("Delft"));
    }

    void aNewCopyFollowsARenameOfTheImageItCopied()
    {
        placeCardsIn(QStringLiteral("/pics"));
        viewCardWithTheSetElsewhere();
        // NewCopy-Trash starts a new card copied from the one on show, in New mode.
        f.press(QStringLiteral("NewCopy-Trash"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::New);
        catalogue::renameImageOfCards(QStringLiteral("card.jpg"), QStringLiteral("/pics"),
                                      QStringLiteral("renamed.jpg"), QStringLiteral("/pics"));
        QCoreApplication::processEvents();
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("renamed.jpg"));
        f.press(QStringLiteral("Edit-Save"));
        // Two cards carry renamed.jpg: the original, renamed in the store, and the saved copy that
        // followed it. No card.jpg remains.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FileName = 'renamed.jpg'")), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FileName = 'card.jpg'")), 0);
    }

    void aViewedCardDeletedElsewhereGivesWayToTheNext_data()
    {
        // In the "the last card" row m_other is deleted before opening, so card.jpg is the only
        // card.
        QTest::addColumn<QStringList>("deleted"); // before the card on show, which goes last
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("editable");
        QTest::newRow("the next card") << QStringList{} << "other.jpg" << true;
        // With no card left, nothing is shown and Edit is disabled.
        QTest::newRow("the last card") << QStringList{"other"} << "" << false;
    }
    void aViewedCardDeletedElsewhereGivesWayToTheNext()
    {
        QFETCH(QStringList, deleted);
        if (deleted.contains(QStringLiteral("other")))
            catalogue::deleteCard(m_other);
        f.open();
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        catalogue::deleteCard(m_card);
        QCoreApplication::processEvents();
        QTEST(f.text(QStringLiteral("txtFileName")), "shown");
        QCOMPARE(f.window()->statusBar()->currentMessage(),
                 QStringLiteral("The PhotoCard of \"card.jpg\" was deleted in another window."));
        // Edit stays enabled only while some card remains.
        QTEST(f.button(QStringLiteral("Edit-Save"))->isEnabled(), "editable");
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
    }

    void aCardDeletedWhileEditedIsToldAtOnceAndDroppedOnNo()
    {
        editCard();
        typeInto(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        catalogue::deleteCard(m_card);
        QCoreApplication::processEvents();
        // The notice is shown at once on deletion, before Save.
        QCOMPARE(f.window()->statusBar()->currentMessage(),
                 QStringLiteral(
                     "This PhotoCard was deleted in another window. Save keeps your changes as a new PhotoCard."));
        f.dialogs().answer(app::Answer::No);
        // No at Save drops the edits, and the window moves to the next card, other.jpg, showing
        // its own empty Town.
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("other.jpg"));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QString());
        QCOMPARE(f.window()->statusBar()->currentMessage(),
                 QStringLiteral("The PhotoCard of \"card.jpg\" was deleted in another window."));
        // None of the dropped input was stored on any card.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE Town = 'Delft'")), 0);
    }

    // The PhotoCard window shows an album of three cards, standing on the second.
    QString viewAlbumAtSecondCard()
    {
        const QString third = addCard({{QStringLiteral("FileName"), QStringLiteral("third.jpg")}});
        // The album holds m_other, m_card and third, in that order, so the window opens on
        // other.jpg.
        const QString album =
            addAlbum(QStringLiteral("Trip"), QStringLiteral("3"), QVariant(), {m_other, m_card, third});
        if (!photocard::ShowAlbumInPhotoCard(album, QStringLiteral("Trip"), QStringLiteral("refused"), {}))
            return {};
        f.window()->setTag(QString()); // the cards have no images to view when the window comes up
        // One Next reaches card.jpg. Any failure returns an empty string, which the caller's
        // QVERIFY rejects.
        f.press(QStringLiteral("NextCard"));
        return f.text(QStringLiteral("txtFileName")) == QLatin1String("card.jpg") ? album : QString();
    }

    void anAlbumOnViewFollowsChangesMadeElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("albumView");
        // Deleting the card on show, or taking it out of the album, moves the window to third.jpg,
        // the next card in the album.
        QTest::newRow("card deleted") << "delete"
                                      << "third.jpg"
                                      << "The PhotoCard of \"card.jpg\" was deleted in another window." << true;
        QTest::newRow("card removed") << "remove"
                                      << "third.jpg"
                                      << "The PhotoCard on show was taken out of this album in another window." << true;
        // Taking another card out leaves card.jpg on show with no status message.
        QTest::newRow("another card removed") << "remove other"
                                              << "card.jpg"
                                              << "" << true;
        // Deleting the album switches the window to the whole catalogue, where card.jpg stays on
        // show.
        QTest::newRow("album deleted")
            << "delete album"
            << "card.jpg"
            << "The album on show was deleted in another window; the whole catalogue is shown." << false;
    }
    void anAlbumOnViewFollowsChangesMadeElsewhere()
    {
        QFETCH(QString, change);
        const QString album = viewAlbumAtSecondCard();
        QVERIFY(!album.isEmpty());
        if (change == QLatin1String("delete"))
            catalogue::deleteCard(m_card);
        else if (change == QLatin1String("remove"))
            catalogue::removeCardFromAlbum(album, m_card);
        else if (change == QLatin1String("remove other"))
            catalogue::removeCardFromAlbum(album, m_other);
        else
            catalogue::deleteAlbum(album);
        QCoreApplication::processEvents();
        QTEST(f.text(QStringLiteral("txtFileName")), "shown");
        QTEST(f.window()->statusBar()->currentMessage(), "status");
        QFETCH(bool, albumView);
        QCOMPARE(data::currentDataSet().photoShowsAlbum(), albumView);
        // SelectionID is the album's id while an album is shown, and empty once the whole
        // catalogue is shown.
        QCOMPARE(f.window()->SelectionID(), albumView ? album : QString());
        QVERIFY(f.button(QStringLiteral("Edit-Save"))->isEnabled());
    }

    void closingWhileEditingAsks_data()
    {
        QTest::addColumn<app::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVariant>("town");
        // Save stores Delft and closes. Discard closes and stores nothing. Cancel keeps the window
        // open and stores nothing.
        QTest::newRow("save") << app::Answer::Save << true << QVariant(QStringLiteral("Delft"));
        QTest::newRow("discard") << app::Answer::Discard << true << QVariant();
        QTest::newRow("cancel") << app::Answer::Cancel << false << QVariant();
    }
    void closingWhileEditingAsks()
    {
        QFETCH(app::Answer, answer);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.dialogs().answer(answer);
        // window is only dereferenced after close returned false, when it is still open.
        QPointer<photocard::PhotoCardWindow> window = f.window();
        const bool closed = window->close();
        QTEST(closed, "closed");
        const AskedDialog asked = f.dialogs().asked().value(0);
        QCOMPARE(asked.message.text, QStringLiteral("Save the changes to this PhotoCard?"));
        QCOMPARE(asked.message.buttons, app::Buttons::SaveDiscardCancel);
        // Town is null in both the Discard and Cancel rows.
        QTEST(f.field(m_card, QStringLiteral("Town")), "town");
        if (!closed)
            QCOMPARE(window->EditMode(), ui::CardMode::Editing);
    }

    void aCardAddedToAnEmptyCatalogueCanBeEdited()
    {
        // Both cards are deleted before opening, so the window opens on an empty catalogue with
        // Edit disabled.
        catalogue::deleteCard(m_card);
        catalogue::deleteCard(m_other);
        f.open();
        QVERIFY(!f.button(QStringLiteral("Edit-Save"))->isEnabled());
        // The card is added elsewhere; processEvents delivers the notice that brings it onto the
        // window.
        catalogue::addCardForImage(QStringLiteral("new.jpg"), QStringLiteral("/pics"));
        QCoreApplication::processEvents();
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("new.jpg"));
        // QVERIFY2 names the button key in the failure message, so a failure shows which control
        // stayed disabled.
        for (const char *key : {"Edit-Save", "mnuPhotoCardDelete", "mnuPhotoCardPrintImage"})
            QVERIFY2(f.button(QLatin1String(key))->isEnabled(), key);
    }
};

// QTEST_MAIN supplies main(), and the .moc include serves the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestPhotoCardNotices)
#include "tst_photocardnotices.moc"

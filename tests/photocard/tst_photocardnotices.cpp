// The PhotoCard window beside a library window on the same data set: merges, renames, deletes
// and new names reach a card on view and a card being edited, and Save stores what the user
// sees. Also the card faults found in use: kept short names, untouched dates, cards deleted
// elsewhere, closing with unsaved edits, cards added to an empty catalogue.
#include "photocardfixture.h"

#include "catalogue/cards.h"
#include "catalogue/names.h"
#include "library/occasionlibrarywindow.h"
#include "library/peoplelibrarywindow.h"
#include "library/libraries.h"
#include "library/occasionlist.h"
#include "libraryfixture.h"
#include "ui/cardmode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace snv;
using namespace snv::test;

class TestPhotoCardNotices : public QObject {
    Q_OBJECT
private:
    PhotoCardFixture f;
    QString m_ann, m_bart, m_cy, m_party, m_birthday, m_card, m_other;

    // `command` ("cmdMerge", "cmdRename", "cmdDelete") in a library window over `rows` of its list,
    // the first of them current (the merge target).
    template <typename Window> void runLibraryCommand(const QString &command, const QStringList &rows)
    {
        Window library;
        if constexpr (std::is_same_v<Window, library::PeopleLibraryWindow>) {
            library.setTag(QStringLiteral("DisableSelection"));
            library.Load_List();
        }
        auto *all = requireChild<QListWidget>(&library, QStringLiteral("lstAll"));
        QList<int> selected;
        for (const QString &name : rows)
            selected << entries(all).indexOf(name);
        selectRows(all, selected, selected.first());
        requireChild<QPushButton>(&library, command)->click();
        QCoreApplication::processEvents(); // the change notices reach the card window
    }
    void runPeopleCommand(const QString &command, const QStringList &rows) { runLibraryCommand<library::PeopleLibraryWindow>(command, rows); }
    void runOccasionCommand(const QString &command, const QStringList &rows) { runLibraryCommand<library::OccasionLibraryWindow>(command, rows); }

    // The card window shows m_card; the shared set stands on another card, as after the
    // explorer's quiet "create several".
    void viewCardWithTheSetElsewhere()
    {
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
        QCOMPARE(f.window()->EditMode(), CardMode::Editing);
    }
    QComboBox *occasionBox() { return f.control<QComboBox>(QStringLiteral("cboOccasion")); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.start());
        m_party = addOccasion(QStringLiteral("Party"));
        m_birthday = addOccasion(QStringLiteral("Birthday"));
        m_ann = addPerson(QStringLiteral("Ann"));
        m_bart = addPerson(QStringLiteral("Bart"));
        m_cy = addPerson(QStringLiteral("Cy"));
        m_card = addCard({{QStringLiteral("FileName"), QStringLiteral("card.jpg")}, {QStringLiteral("OccasionID"), m_birthday},
                          {QStringLiteral("OccasionDate"), QStringLiteral("c.1998")}},
                         {m_ann, m_bart});
        m_other = addCard({{QStringLiteral("FileName"), QStringLiteral("other.jpg")}, {QStringLiteral("OccasionID"), m_party}});
    }
    void cleanup() { f.stop(); }

    void aViewedCardFollowsLibraryChangesAndStaysOnItsCard()
    {
        viewCardWithTheSetElsewhere();
        f.dialogs().answer(Answer::Yes);
        runPeopleCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Cy"), QStringLiteral("Bart")});
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        QCOMPARE(f.listed(), (QStringList{"Ann", "Cy"}));
        f.dialogs().answerText(QStringLiteral("Anna"));
        runPeopleCommand(QStringLiteral("cmdRename"), {QStringLiteral("Ann")});
        QCOMPARE(f.listed(), (QStringList{"Anna", "Cy"}));
        f.dialogs().answer(Answer::Yes);
        runOccasionCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Party"), QStringLiteral("Birthday")});
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("card.jpg"));
        QCOMPARE(occasionBox()->currentText(), QStringLiteral("Party"));
        // Edit and Save now store this card, not the one the shared set stands on.
        f.press(QStringLiteral("Edit-Save"));
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(m_card, QStringLiteral("Town")).toString(), QStringLiteral("Delft"));
        QVERIFY(f.field(m_other, QStringLiteral("Town")).isNull());
    }

    void anEditedCardMapsItsPeopleThroughTheChange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("status");
        QTest::newRow("merge into a person on the card") << "cmdMerge" << QStringList{"Ann", "Bart"} << QStringList{"Ann"} << "";
        QTest::newRow("merge into another") << "cmdMerge" << QStringList{"Cy", "Bart"} << QStringList{"Ann", "Cy"} << "";
        QTest::newRow("delete") << "cmdDelete" << QStringList{"Bart"} << QStringList{"Ann"}
                                << "Deleted from the Content Names Library: Bart";
    }
    void anEditedCardMapsItsPeopleThroughTheChange()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, rows);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft")); // unsaved input that must survive
        f.dialogs().answer(Answer::Yes); // the merge or delete question
        runPeopleCommand(command, rows);
        QTEST(f.listed(), "listed");
        QTEST(f.window()->statusBar()->currentMessage(), "status");
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Delft"));
        // A person added now may take a freed identifier: it must not appear on the card.
        catalogue::appendName(catalogue::peopleKind(), QStringLiteral("Newcomer"));
        f.press(QStringLiteral("Edit-Save"));
        QStringList stored;
        for (const QString &id : f.peopleOf(m_card))
            stored << catalogue::nameOf(catalogue::peopleKind(), id.toInt());
        QTEST(stored, "listed");
        QCOMPARE(f.field(m_card, QStringLiteral("Town")).toString(), QStringLiteral("Delft"));
    }

    void anEditedCardsOccasionFollowsAMergeAndIsClearedByADelete()
    {
        editCard();
        f.dialogs().answer(Answer::Yes);
        runOccasionCommand(QStringLiteral("cmdMerge"), {QStringLiteral("Party"), QStringLiteral("Birthday")});
        QCOMPARE(occasionBox()->currentText(), QStringLiteral("Party"));
        f.dialogs().answer(Answer::Yes); // "used by ... cards, delete?"
        runOccasionCommand(QStringLiteral("cmdDelete"), {QStringLiteral("Party")});
        QCOMPARE(occasionBox()->currentText(), QString());
        QCOMPARE(f.window()->statusBar()->currentMessage(),
                 QStringLiteral("The occasion \"Party\" was deleted from the Occasion Library."));
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(f.field(m_card, QStringLiteral("OccasionID")).isNull());
    }

    void aNameAddedInTheLibraryReachesTheCard()
    {
        editCard();
        catalogue::appendName(catalogue::occasionKind(), QStringLiteral("Easter"));
        QCoreApplication::processEvents();
        QVERIFY(occasionBox()->findText(QStringLiteral("Easter")) >= 0);
        occasionBox()->setEditText(QStringLiteral("Easter"));
        f.press(QStringLiteral("Edit-Save")); // checks the occasion: nothing to ask
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Occasion WHERE Occasion = 'Easter'")), 1);
        QCOMPARE(catalogue::nameOf(catalogue::occasionKind(), f.field(m_card, QStringLiteral("OccasionID")).toInt()),
                 QStringLiteral("Easter"));
    }

    void aShortNameTheUserKeepsIsANameOfItsOwn()
    {
        addOccasion(QStringLiteral("Wedding Anna & Bart"));
        editCard();
        library::FillOccasionList(occasionBox(), data::currentDataSet().occasion());
        occasionBox()->setCurrentIndex(-1);
        occasionBox()->setEditText(QStringLiteral("Wedding"));
        f.dialogs().answer(Answer::Yes); // "Add new Occasion"
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.dialogs().asked().value(0).message.title, QStringLiteral("Add new Occasion"));
        QCOMPARE(catalogue::nameOf(catalogue::occasionKind(), f.field(m_card, QStringLiteral("OccasionID")).toInt()),
                 QStringLiteral("Wedding"));
    }

    void aDeclinedOccasionIsNotShownAfterSave()
    {
        editCard();
        occasionBox()->setCurrentIndex(-1);
        occasionBox()->setEditText(QStringLiteral("Picnic"));
        f.dialogs().answer(Answer::No);
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(f.field(m_card, QStringLiteral("OccasionID")).isNull());
        QCOMPARE(occasionBox()->currentText(), QString());
    }

    void anUntouchedDateIsStoredAsItWas()
    {
        editCard();
        f.control<QLineEdit>(QStringLiteral("txtOccasionDate"))->setFocus();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(m_card, QStringLiteral("OccasionDate")).toString(), QStringLiteral("c.1998"));
    }

    void aCardDeletedElsewhereCanBeSavedAsANewCard_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("towns");
        QTest::newRow("save as new") << Answer::Yes << 1;
        QTest::newRow("drop the edits") << Answer::No << 0;
    }
    void aCardDeletedElsewhereCanBeSavedAsANewCard()
    {
        QFETCH(Answer, answer);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        catalogue::deleteCard(m_card);
        QCoreApplication::processEvents();
        f.dialogs().answer(answer);
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.dialogs().asked().value(0).message.text,
                 QStringLiteral("This PhotoCard was deleted in another window while you were editing it.\rSave your changes as a new PhotoCard?"));
        QTEST(int(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE Town = 'Delft' AND FileName = 'card.jpg'"))), "towns");
        QCOMPARE(f.window()->EditMode(), CardMode::Viewing);
        QVERIFY(!f.text(QStringLiteral("txtFileName")).isEmpty());
    }

    void closingWhileEditingAsks_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVariant>("town");
        QTest::newRow("save") << Answer::Save << true << QVariant(QStringLiteral("Delft"));
        QTest::newRow("discard") << Answer::Discard << true << QVariant();
        QTest::newRow("cancel") << Answer::Cancel << false << QVariant();
    }
    void closingWhileEditingAsks()
    {
        QFETCH(Answer, answer);
        editCard();
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Delft"));
        f.dialogs().answer(answer);
        QPointer<photocard::PhotoCardWindow> window = f.window();
        const bool closed = window->close();
        QTEST(closed, "closed");
        const AskedDialog asked = f.dialogs().asked().value(0);
        QCOMPARE(asked.message.text, QStringLiteral("Save the changes to this PhotoCard?"));
        QCOMPARE(asked.message.buttons, Buttons::SaveDiscardCancel);
        QTEST(f.field(m_card, QStringLiteral("Town")), "town");
        if (!closed)
            QCOMPARE(window->EditMode(), CardMode::Editing);
    }

    void aCardAddedToAnEmptyCatalogueCanBeEdited()
    {
        catalogue::deleteCard(m_card);
        catalogue::deleteCard(m_other);
        f.open();
        QVERIFY(!f.button(QStringLiteral("Edit-Save"))->isEnabled());
        catalogue::addCardForImage(QStringLiteral("new.jpg"), QStringLiteral("/pics"));
        QCoreApplication::processEvents();
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("new.jpg"));
        for (const char *key : {"Edit-Save", "mnuPhotoCardDelete", "mnuPhotoCardPrintImage"})
            QVERIFY2(f.button(QLatin1String(key))->isEnabled(), key);
    }
};

QTEST_MAIN(TestPhotoCardNotices)
#include "tst_photocardnotices.moc"

// The PhotoCard window's links to other windows: lost-link recovery and Link Image through the
// new-photo search, and the content list chosen in the people library.
#include "photocardfixture.h"
#include "modalwatch.h"
#include "requirechild.h"

#include "ui/cardmode.h"
#include "intake/newphotosearch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <functional>

using namespace snv;
using namespace snv::test;

// Checks how the PhotoCard window hands off to the new-photo search window and the people library,
// and what it stores once they close. Slots write real image files under the fixture root with
// writeImage and add cards that point at them. Before the press that sets off the flow, they queue
// dialog answers and a modal step. chooseInSearch supplies the step for the search window: it
// shows a folder and picks the first file listed there. The checks then read stored card fields,
// box texts, the dialogs asked and SQL counts, with init and cleanup giving each slot a fresh
// fixture.
class TestPhotoCardLinking : public QObject {
    Q_OBJECT

private:
    // Fixture started in init and stopped in cleanup for each slot.
    PhotoCardFixture f;

    // Creates folder if needed and saves a 32 by 24 dark-red image in it under name, with the
    // format chosen from the file suffix. It returns the folder, so callers can chain it, or an
    // empty string if the save fails, which callers check with isEmpty.
    QString writeImage(const QString &folder, const QString &name)
    {
        QDir().mkpath(folder);
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        return image.save(folder + QLatin1Char('/') + name) ? folder : QString();
    }
    template <typename Step> void whenShown(const QString &name, Step step) { test::whenModalShown(this, name, step); }
    // In the search window: shows `folder` and selects the first file listed there.
    void chooseInSearch(const QString &folder)
    {
        // The step lambda captures by value and is not mutable. The once-only flag therefore lives
        // in a shared bool, so showFolder runs only on the first call when the step is called
        // again.
        auto shown = std::make_shared<bool>(false);
        whenShown(QStringLiteral("frmNewPhoto"), [folder, shown](QWidget *w) {
            auto *search = static_cast<intake::NewPhotoSearch *>(w);
            if (!*shown) {
                search->showFolder(folder);
                *shown = true;
            }
            auto *list = test::requireChild<QListWidget>(search, QStringLiteral("List"));
            // False means the list has not filled yet, so nothing was picked.
            if (list->count() == 0)
                return false;
            list->setCurrentRow(0);
            search->select();
            return true;
        });
    }

private Q_SLOTS:
    void init() { QVERIFY(f.start()); }
    void cleanup() { f.stop(); }

    // Of the card's old folder, two files went to the new folder, one is in both, and two are
    // lost elsewhere: only the two moved files' cards are offered the new folder.
    void lostLinkOffersTheNewFolderToCardsWhoseFilesWentThere_data()
    {
        QTest::addColumn<bool>("moveOthers");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // moveOthers chooses the answer to the question about moving the other cards, and the expected
    // dialogs and folders follow from it.
    void lostLinkOffersTheNewFolderToCardsWhoseFilesWentThere()
    {
        QFETCH(bool, moveOthers);
        // The old folder's name contains a space, single quotes and double quotes, which must
        // reach the message and the stored field unharmed. both.png is written here, so that file
        // exists in both folders.
        const QString oldFolder =
            writeImage(f.root() + QStringLiteral("/gone 'old' \"dir\""), QStringLiteral("both.png"));
        const QString newFolder = f.root() + QStringLiteral("/found");
        for (const char *name : {"lost.png", "moved1.png", "moved2.png", "both.png"})
            QVERIFY(!writeImage(newFolder, QString::fromLatin1(name)).isEmpty());
        QVERIFY(!oldFolder.isEmpty());
        // This card's file, lost.png, is missing from the old folder, which is what sets off the
        // Lost Link question.
        const QString card = addCard({{"FileName", "lost.png"}, {"FolderName", oldFolder}});
        QStringList moved, stay;
        for (const char *name : {"moved1.png", "moved2.png"})
            moved << addCard({{"FileName", name}, {"FolderName", oldFolder}});
        // both.png still exists in the old folder, and the two nowhere files exist in neither
        // folder, so these three cards keep the old folder.
        for (const char *name : {"both.png", "nowhere1.png", "nowhere2.png"})
            stay << addCard({{"FileName", name}, {"FolderName", oldFolder}});
        // A card in an unrelated folder, checked at the end to be untouched.
        addCard({{"FileName", "elsewhere.png"}, {"FolderName", "/elsewhere"}});
        f.open();

        // Answers follow the order of the dialogs: search for the file, then whether to move the
        // others, then Ok on the count of updated cards, which appears only when they move.
        f.dialogs().answer(app::Answer::Yes); // Lost Link: search for it
        f.dialogs().answer(moveOthers ? app::Answer::Yes : app::Answer::No);
        if (moveOthers)
            f.dialogs().answer(app::Answer::Ok);
        chooseInSearch(newFolder);
        f.press(QStringLiteral("View"));

        const auto &asked = f.dialogs().asked();
        // Three dialogs are asked when the others move (search, update question, completion) and
        // two otherwise.
        QCOMPARE(asked.size(), moveOthers ? 3 : 2);
        QCOMPARE(asked.at(1).message.title, QStringLiteral("Update"));
        // The count of 2 covers only moved1 and moved2. both.png, the nowhere files and the
        // /elsewhere card are not counted.
        QCOMPARE(asked.at(1).message.text,
                 QStringLiteral("2 PhotoCard found with the same folder '") + oldFolder
                     + QStringLiteral("' whose image file is now in the new folder.\r")
                     + QStringLiteral("Would you like to replace them with the new folder '") + newFolder
                     + QStringLiteral("' ?"));
        // The update question's default answer is No.
        QCOMPARE(asked.at(1).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        if (moveOthers) {
            QCOMPARE(asked.at(2).message.title, QStringLiteral("Completed"));
            QCOMPARE(asked.at(2).message.text, QStringLiteral("2 PhotoCard Updated."));
        }
        // Whatever the answer, the lost card takes the new folder, keeps its file name and shows
        // the folder in its box.
        QCOMPARE(f.field(card, QStringLiteral("FolderName")).toString(), newFolder);
        QCOMPARE(f.field(card, QStringLiteral("FileName")).toString(), QStringLiteral("lost.png"));
        QCOMPARE(f.text(QStringLiteral("txtFolderName")), newFolder);
        for (const QString &id : moved)
            QCOMPARE(f.field(id, QStringLiteral("FolderName")).toString(), moveOthers ? newFolder : oldFolder);
        for (const QString &id : stay)
            QCOMPARE(f.field(id, QStringLiteral("FolderName")).toString(), oldFolder);
        // The query names /elsewhere literally, and exactly that card must remain in it.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FolderName = '/elsewhere'")), 1);
    }

    // The stored name beach.png matches Beach.PNG on disk only under a different letter case. The
    // card takes the name as found on disk, both in storage and in its box.
    void lostFileFoundUnderOtherLetterCaseTakesItsName()
    {
        const QString newFolder = writeImage(f.root() + QStringLiteral("/scans"), QStringLiteral("Beach.PNG"));
        QVERIFY(!newFolder.isEmpty());
        const QString card = addCard({{"FileName", "beach.png"}, {"FolderName", "/gone"}});
        f.open();
        f.dialogs().answer(app::Answer::Yes); // Lost Link: search for it
        chooseInSearch(newFolder);
        f.press(QStringLiteral("View"));
        QCOMPARE(f.field(card, QStringLiteral("FolderName")).toString(), newFolder);
        QCOMPARE(f.field(card, QStringLiteral("FileName")).toString(), QStringLiteral("Beach.PNG"));
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("Beach.PNG"));
    }

    // While a card is being entered or edited, recovery fills in the boxes only: the card shown
    // before stays as it was, and Save stores the found file with the rest.
    void lostLinkRecoveryWhileEditingChangesOnlyTheBoxes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new card") << "NewBlank";
        QTest::newRow("typed name while editing") << "Edit-Save";
    }
    // command is NewBlank or Edit-Save. In both cases the typed names point to a missing file,
    // which raises the Lost Link question.
    void lostLinkRecoveryWhileEditingChangesOnlyTheBoxes()
    {
        QFETCH(QString, command);
        const QString found = writeImage(f.root() + QStringLiteral("/found"), QStringLiteral("lost.png"));
        QVERIFY(!found.isEmpty());
        const QString shown = addCard({{"FileName", "shown.png"}, {"FolderName", "/shown"}});
        f.open();
        f.press(command);
        f.setText(QStringLiteral("txtFileName"), QStringLiteral("lost.png"));
        f.setText(QStringLiteral("txtFolderName"), QStringLiteral("/gone"));
        f.dialogs().answer(app::Answer::Yes); // Lost Link: search for it
        chooseInSearch(found);
        f.press(QStringLiteral("View"));
        // The card shown before keeps its stored file and folder. Only the boxes changed.
        QCOMPARE(f.field(shown, QStringLiteral("FileName")).toString(), QStringLiteral("shown.png"));
        QCOMPARE(f.field(shown, QStringLiteral("FolderName")).toString(), QStringLiteral("/shown"));
        QCOMPARE(f.text(QStringLiteral("txtFolderName")), found);

        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FileName = 'lost.png' AND FolderName = ?1"),
                         {found}),
                 1);
        // NewBlank adds a second row. Edit-Save overwrites the one shown card, so the count stays
        // at 1.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), command == QStringLiteral("NewBlank") ? 2 : 1);
    }

    // The card shown before New is not the new card: its file went to the new folder too, so it
    // is offered the new folder like any other.
    void lostLinkRecoveryInANewCardOffersTheFolderToTheCardShownBefore()
    {
        const QString oldFolder = f.root() + QStringLiteral("/old");
        const QString found = writeImage(f.root() + QStringLiteral("/found"), QStringLiteral("lost.png"));
        QVERIFY(!found.isEmpty());
        // shown.png is also written to the found folder, so the card shown before New counts as
        // moved there.
        QVERIFY(!writeImage(found, QStringLiteral("shown.png")).isEmpty());
        const QString shown = addCard({{"FileName", "shown.png"}, {"FolderName", oldFolder}});
        f.open();
        f.press(QStringLiteral("NewBlank"));
        f.setText(QStringLiteral("txtFileName"), QStringLiteral("lost.png"));
        f.setText(QStringLiteral("txtFolderName"), oldFolder);
        f.dialogs().answer(app::Answer::Yes); // Lost Link: search for it
        f.dialogs().answer(app::Answer::Yes); // the new folder for the others
        f.dialogs().answer(app::Answer::Ok);
        chooseInSearch(found);
        f.press(QStringLiteral("View"));
        // The second dialog opens with a count of 1, meaning only the shown card.
        QCOMPARE(f.dialogs().asked().value(1).message.text.left(29), QStringLiteral("1 PhotoCard found with the sa"));
        QCOMPARE(f.field(shown, QStringLiteral("FolderName")).toString(), found);
        f.press(QStringLiteral("Edit-Save"));
        // After Save, both the new card and the shown card use the found folder.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FolderName = ?1"), {found}), 2);
    }

    // The file is in the card's own folder under another letter case: the card takes that name,
    // and no folder question follows (nothing moved).
    void lostFileInItsOwnFolderAsksNothingMore()
    {
        const QString folder = writeImage(f.root() + QStringLiteral("/scans"), QStringLiteral("Beach.PNG"));
        QVERIFY(!folder.isEmpty());
        QVERIFY(!writeImage(folder, QStringLiteral("shore.png")).isEmpty());
        const QString card = addCard({{"FileName", "beach.png"}, {"FolderName", folder}});
        const QString fellow = addCard({{"FileName", "shore.png"}, {"FolderName", folder}});
        f.open();
        f.dialogs().answer(app::Answer::Yes); // Lost Link: search for it
        chooseInSearch(folder);
        f.press(QStringLiteral("View"));
        // Only the Lost Link question was asked, and the fellow card in the same folder keeps its
        // folder.
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.field(card, QStringLiteral("FileName")).toString(), QStringLiteral("Beach.PNG"));
        QCOMPARE(f.field(fellow, QStringLiteral("FolderName")).toString(), folder);
    }

    void cancelledSearchChangesNothing()
    {
        const QString card = addCard({{"FileName", "lost.png"}, {"FolderName", "/gone"}});
        f.open();
        f.dialogs().answer(app::Answer::Yes);
        // Closing the search without picking a file must leave the card's folder as /gone and
        // raise no further dialog.
        whenShown(QStringLiteral("frmNewPhoto"), [](QWidget *w) {
            static_cast<intake::NewPhotoSearch *>(w)->closeSearch();
            return true;
        });
        f.press(QStringLiteral("View"));
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.field(card, QStringLiteral("FolderName")).toString(), QStringLiteral("/gone"));
    }

    // With a card in view, Link Image asks whether to add a new card. Yes opens New mode with the
    // chosen file and folder, while other boxes such as the town stay empty.
    void linkImageStartsANewCardWithTheChosenFile()
    {
        const QString folder = writeImage(f.root() + QStringLiteral("/new"), QStringLiteral("fresh.jpg"));
        addCard({{"Town", "Leeds"}});
        f.open();
        f.dialogs().answer(app::Answer::Yes); // "Add new Photo Card?"
        chooseInSearch(folder);
        f.press(QStringLiteral("mnuPhotoCardLinkImage"));
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("Add new Photo Card?"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::New);
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("fresh.jpg"));
        QCOMPARE(f.text(QStringLiteral("txtFolderName")), folder);
        QVERIFY(f.text(QStringLiteral("txtTown")).isEmpty());
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(f.window()->currentPhotoId(), QStringLiteral("FileName")).toString(),
                 QStringLiteral("fresh.jpg"));
        // Save adds a second row beside the Leeds card.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 2);
    }

    // In edit mode Link Image asks, by name, whether to replace the current file. Save then stores
    // the new name and folder on the same card.
    void linkImageWhileEditingReplacesTheFile()
    {
        const QString folder = writeImage(f.root() + QStringLiteral("/new"), QStringLiteral("fresh.jpg"));
        const QString card = addCard({{"FileName", "old.png"}, {"FolderName", "/x"}});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        f.dialogs().answer(app::Answer::Yes); // "Do you want to replace existing old.png?"
        chooseInSearch(folder);
        f.press(QStringLiteral("mnuPhotoCardLinkImage"));
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("Do you want to replace existing old.png?"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(card, QStringLiteral("FileName")).toString(), QStringLiteral("fresh.jpg"));
        QCOMPARE(f.field(card, QStringLiteral("FolderName")).toString(), folder);
    }

    void contentNamesLibraryFillsTheContentList()
    {
        const QString ann = addPerson(QStringLiteral("Ann"));
        // Bo's name contains both kinds of quote, and it must pass through the list and storage
        // unchanged.
        const QString bo = addPerson(QStringLiteral("Bo \"the\" O'Neill"));
        // The card starts linked to Ann only, so Bo is the only name left in the library's list.
        const QString card = addCard({}, {ann});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        whenShown(QStringLiteral("frmPeople"), [](QWidget *w) {
            auto *all = test::requireChild<QListWidget>(w, QStringLiteral("lstAll"));
            all->setCurrentRow(0); // Bo: the only name not selected yet
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdMoveItem_0"))->click();
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdUpdate"))->click();
            return true;
        });
        f.press(QStringLiteral("mnuPhotoCardContentNames"));
        QCOMPARE(f.listed(), QStringList({QStringLiteral("Ann"), QStringLiteral("Bo \"the\" O'Neill")}));
        QCOMPARE(f.peopleOf(card), QStringList{ann}); // written only by Save
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.peopleOf(card), QStringList({ann, bo}));
    }

    // In the card's own Content Names dialog the user moves a name back, merges it into another
    // and cancels: the card keeps its list, mapped through the merge, and Save links no freed id.
    void contentNamesMergeThenCancelKeepsTheCardsMappedList()
    {
        const QString ann = addPerson(QStringLiteral("Ann"));
        const QString bart = addPerson(QStringLiteral("Bart"));
        const QString cy = addPerson(QStringLiteral("Cy"));
        // The card starts with Ann and Bart in its list.
        const QString card = addCard({}, {ann, bart});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        // Yes is queued for the question the merge raises.
        f.dialogs().answer(app::Answer::Yes); // the merge question
        whenShown(QStringLiteral("frmPeople"), [](QWidget *w) {
            auto *selected = test::requireChild<QListWidget>(w, QStringLiteral("lstSelected"));
            selected->setCurrentRow(1); // Bart goes back to the library's list
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdMoveItem_3"))->click();
            auto *all = test::requireChild<QListWidget>(w, QStringLiteral("lstAll"));
            // Row texts are read after the move, because Bart's return changes the row positions
            // in lstAll.
            const QStringList names = [all] {
                QStringList texts;
                for (int i = 0; i < all->count(); ++i)
                    texts << all->item(i)->text();
                return texts;
            }();
            all->clearSelection();
            all->item(names.indexOf(QStringLiteral("Bart")))->setSelected(true);
            // Bart is selected, then Cy is made current and added to the selection. The current
            // row is the merge target.
            all->setCurrentRow(names.indexOf(QStringLiteral("Cy")), QItemSelectionModel::Select); // the target
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdMerge"))->click();
            test::requireChild<QAbstractButton>(w, QStringLiteral("cmdCancel"))->click();
            return true;
        });
        f.press(QStringLiteral("mnuPhotoCardContentNames"));
        // Gives pending events a turn before the content list is read.
        QCoreApplication::processEvents();
        // The merged Bart now reads as Cy, so after the cancel the list holds Ann and Cy.
        QCOMPARE(f.listed(), (QStringList{"Ann", "Cy"}));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.peopleOf(card), (QStringList{ann, cy}));
        // Bart's id has left People after the merge, and the saved card links Cy in its place.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM People WHERE PeopleID = ?1"), {bart}), 0);
    }
};

QTEST_MAIN(TestPhotoCardLinking)
#include "tst_photocardlinking.moc"

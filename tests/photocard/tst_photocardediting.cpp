// The PhotoCard window's editing: new blank and copied cards, edit, trash, save in catalogue and
// album view, delete and remove with album counts, and the occasion box.
#include "photocardfixture.h"

#include "catalogue/changes.h"

#include "app/appcontext.h"
#include "ui/cardmode.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QToolBar>

using namespace snv;
using namespace snv::test;

class TestPhotoCardEditing : public QObject {
    Q_OBJECT

private:
    // The fixture owns the database and the window under test; init starts it and cleanup stops
    // it. Each test function therefore begins with a fresh catalogue that holds two occasions, two
    // people and no cards.
    PhotoCardFixture f;
    // These hold the IDs returned while init runs, so tests compare stored OccasionID and
    // PhotoPeople values against them rather than against literal numbers. The second person's
    // name has an apostrophe, double quotes and accented letters, so list and field checks show
    // such text passes through unchanged.
    QString m_wedding, m_birthday, m_ann, m_obrien;

    // One empty card, opened in an active window and being edited.
    bool editBlankCard()
    {
        // This is the only card, so later checks read its fields under ID 000001.
        addCard();
        f.open();
        // The helper returns false instead of failing, so callers can QVERIFY the result;
        // typeIntoBlankCard turns a false into a null pointer.
        if (!QTest::qWaitForWindowActive(f.window()))
            return false;
        // From viewing, Edit-Save starts editing, and the EditMode check confirms that the press
        // took effect.
        f.press(QStringLiteral("Edit-Save"));
        return f.window()->EditMode() == ui::CardMode::Editing;
    }
    // A blank card being edited, with `typed` typed into the box named `box`.
    QLineEdit *typeIntoBlankCard(const QString &box, const QString &typed)
    {
        if (!editBlankCard())
            return nullptr;
        auto *edit = f.control<QLineEdit>(box);
        // The box gets focus before typing so a test can later leave it by moving focus elsewhere.
        // clear() removes whatever the card held before the keystrokes arrive.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, typed);
        return edit;
    }
    // Toolbar actions carry an "image" property naming the icon they show. The shared buttons
    // Edit-Save and NewCopy-Trash switch it with their role, e.g. from Edit to Save when editing
    // starts.
    QString image(const QString &key) { return f.button(key)->property("image").toString(); }
    void chooseOccasion(const QString &name)
    {
        auto *box = f.control<QComboBox>(QStringLiteral("cboOccasion"));
        // If the name is unknown, findText gives -1, and setCurrentIndex(-1) leaves the box with
        // no current item. Callers pass only names added in init.
        box->setCurrentIndex(box->findText(name));
    }

private Q_SLOTS:
    void init()
    {
        // start must succeed before anything is added. Occasions and people are created before any
        // card, so cards can refer to their IDs.
        QVERIFY(f.start());
        m_wedding = addOccasion(QStringLiteral("Wedding"));
        m_birthday = addOccasion(QStringLiteral("Birthday"));
        m_ann = addPerson(QStringLiteral("Ann"));
        m_obrien = addPerson(QStringLiteral("O'Brien \"Bo\" Ñúñez"));
    }
    void cleanup() { f.stop(); }

    void newBlankCardIsSavedWithNullsForEmptyBoxes()
    {
        // The existing card has a town and an occasion, so an empty Town box on the new card shows
        // that the blank card does not inherit values from the card that was shown.
        addCard({{"Town", "Leeds"}, {"OccasionID", m_wedding}});
        f.open();
        // NewBlank enters New mode, turns the copy button into Trash and Edit into Save, and
        // disables itself so a second new card can't be started.
        f.press(QStringLiteral("NewBlank"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::New);
        QCOMPARE(image(QStringLiteral("NewCopy-Trash")), QStringLiteral("Trash"));
        QCOMPARE(image(QStringLiteral("Edit-Save")), QStringLiteral("Save"));
        QVERIFY(!f.button(QStringLiteral("NewBlank"))->isEnabled());
        QVERIFY(f.text(QStringLiteral("txtTown")).isEmpty());
        QVERIFY(!f.control<QLineEdit>(QStringLiteral("txtTown"))->isReadOnly());
        chooseOccasion(QStringLiteral("Birthday"));
        f.setText(QStringLiteral("txtCountry"), QStringLiteral("Côte d'Ivoire \"CI\""));
        f.control<QPlainTextEdit>(QStringLiteral("txtNote"))->setPlainText(QStringLiteral("first line\nsecond"));
        // On save, boxes left empty (Town, OccasionDate) become NULL fields. Filled boxes keep
        // their quotes and line breaks exactly as entered.
        f.press(QStringLiteral("Edit-Save"));

        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(image(QStringLiteral("Edit-Save")), QStringLiteral("Edit"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 2);
        const QString id = f.window()->currentPhotoId();
        // The saved card takes the next six-digit ID after the existing 000001.
        QCOMPARE(id, QStringLiteral("000002"));
        QCOMPARE(f.field(id, QStringLiteral("OccasionID")).toString(), m_birthday);
        QCOMPARE(f.field(id, QStringLiteral("Country")).toString(), QStringLiteral("Côte d'Ivoire \"CI\""));
        QCOMPARE(f.field(id, QStringLiteral("Note")).toString(), QStringLiteral("first line\nsecond"));
        QVERIFY(f.field(id, QStringLiteral("Town")).isNull());
        QVERIFY(f.field(id, QStringLiteral("OccasionDate")).isNull());
        // The saved card stays the one shown.
        QCOMPARE(f.text(QStringLiteral("txtCountry")), QStringLiteral("Côte d'Ivoire \"CI\""));
        // The shared data set's current record follows the saved card, so anything reading the set
        // sees the new card.
        QCOMPARE(data::currentDataSet().photo().text(QStringLiteral("PhotoID")), id);
    }

    void emptyOccasionIsStoredAsNull()
    {
        addCard({{"OccasionID", m_wedding}});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        // Clearing the combo's edit text and then saving must store NULL, not the old Wedding ID
        // or an empty string.
        f.control<QComboBox>(QStringLiteral("cboOccasion"))->setEditText(QString());
        f.press(QStringLiteral("Edit-Save"));
        QVERIFY(f.field(QStringLiteral("000001"), QStringLiteral("OccasionID")).isNull());
    }

    void newCopyKeepsImageOccasionAndPeople()
    {
        const QString first =
            addCard({{"FileName", "a.jpg"}, {"FolderName", "/photos/x"}, {"OccasionID", m_wedding}, {"Town", "Bath"}},
                    {m_obrien, m_ann});
        f.open();
        // People are listed in the order they were attached to the card, O'Brien before Ann, not
        // alphabetically.
        QCOMPARE(f.listed(), QStringList({QStringLiteral("O'Brien \"Bo\" Ñúñez"), QStringLiteral("Ann")}));
        // Pressing NewCopy while viewing fills the new card from the shown one; the file name
        // shows that the image reference is carried over.
        f.press(QStringLiteral("NewCopy-Trash"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::New);
        QCOMPARE(f.text(QStringLiteral("txtFileName")), QStringLiteral("a.jpg"));
        f.press(QStringLiteral("Edit-Save"));

        const QString copy = f.window()->currentPhotoId();
        // The copy gets its own ID. The loop then compares each copied column with the original.
        QVERIFY(copy != first);
        for (const char *name : {"FileName", "FolderName", "OccasionID", "Town"})
            QCOMPARE(f.field(copy, QLatin1String(name)), f.field(first, QLatin1String(name)));
        // The people rows are duplicated for the copy in the same order, while the original keeps
        // its own rows.
        QCOMPARE(f.peopleOf(copy), QStringList({m_obrien, m_ann}));
        QCOMPARE(f.peopleOf(first), QStringList({m_obrien, m_ann}));
    }

    void trashAfterEditingRestoresTheStoredValues()
    {
        addCard({{"Town", "Leeds"}, {"OccasionID", m_wedding}}, {m_ann});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.window()->EditMode(), ui::CardMode::Editing);
        QVERIFY(!f.button(QStringLiteral("NewBlank"))->isEnabled());
        f.setText(QStringLiteral("txtTown"), QStringLiteral("York"));
        chooseOccasion(QStringLiteral("Birthday"));
        // Clearing the widget changes only the window. Trash must reload the people from the
        // database to show Ann again.
        f.control<QListWidget>(QStringLiteral("lstPeopleName"))->clear();
        // In Editing mode this button is Trash. It discards every edit without writing, returns to
        // Viewing, re-enables NewBlank and makes the boxes read-only again.
        f.press(QStringLiteral("NewCopy-Trash"));

        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Leeds"));
        QCOMPARE(f.control<QComboBox>(QStringLiteral("cboOccasion"))->currentText(), QStringLiteral("Wedding"));
        QCOMPARE(f.listed(), QStringList{QStringLiteral("Ann")});
        QCOMPARE(f.field(QStringLiteral("000001"), QStringLiteral("Town")).toString(), QStringLiteral("Leeds"));
        QVERIFY(f.button(QStringLiteral("NewBlank"))->isEnabled());
        QVERIFY(f.control<QLineEdit>(QStringLiteral("txtTown"))->isReadOnly());
    }

    void editSaveRewritesFieldsAndContentList()
    {
        addCard({{"Town", "Leeds"}});
        const QString second = addCard({{"Town", "Hull"}}, {m_ann});
        f.open();
        f.press(QStringLiteral("NextCard"));
        f.press(QStringLiteral("Edit-Save"));
        // While the card is being edited, the content-names command stays available, but delete
        // and navigation are disabled so the edited card can't be left or removed.
        QVERIFY(f.button(QStringLiteral("mnuPhotoCardContentNames"))->isEnabled());
        QVERIFY(!f.button(QStringLiteral("mnuPhotoCardDelete"))->isEnabled());
        QVERIFY(!f.button(QStringLiteral("NextCard"))->isEnabled());
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Hull \"old town\""));
        // The list is rebuilt by hand, with the ID as the text and the ID as an int under
        // Qt::UserRole. The stored PhotoPeople rows are expected to follow the list's order,
        // O'Brien then Ann.
        auto *list = f.window()->peopleList();
        list->clear();
        for (const QString &id : {m_obrien, m_ann}) {
            auto *item = new QListWidgetItem(id, list);
            item->setData(Qt::UserRole, id.toInt());
        }
        f.press(QStringLiteral("Edit-Save"));

        QCOMPARE(f.field(second, QStringLiteral("Town")).toString(), QStringLiteral("Hull \"old town\""));
        QCOMPARE(f.peopleOf(second), QStringList({m_obrien, m_ann}));
        // There are still two cards: saving an edit rewrites the card in place and adds no new
        // one.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 2);
        QCOMPARE(f.window()->currentPhotoId(), second);
    }

    // Another window (a search, an import) may move the shared set while a card is edited.
    void editedCardIsSavedOrTrashedWhereverTheSetWasMoved_data()
    {
        // key is the button pressed while editing. town is the second card's expected Town
        // afterwards: York once saved, or the stored Hull once trashed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("town");
        QTest::newRow("save") << "Edit-Save"
                              << "York";
        QTest::newRow("trash") << "NewCopy-Trash"
                               << "Hull";
    }
    void editedCardIsSavedOrTrashedWhereverTheSetWasMoved()
    {
        QFETCH(QString, key);
        QFETCH(QString, town);
        const QString first = addCard({{"Town", "Leeds"}}, {m_obrien});
        const QString second = addCard({{"Town", "Hull"}}, {m_ann});
        f.open();
        f.press(QStringLiteral("NextCard"));
        f.press(QStringLiteral("Edit-Save"));
        f.setText(QStringLiteral("txtTown"), QStringLiteral("York"));
        // This moves the shared set to the first card while the window still edits the second. The
        // press must act on the edited card, not on wherever the set points.
        data::currentDataSet().photo().moveFirst();
        f.press(key);

        QCOMPARE(f.field(second, QStringLiteral("Town")).toString(), town);
        QCOMPARE(f.field(first, QStringLiteral("Town")).toString(), QStringLiteral("Leeds"));
        // COUNT(DISTINCT PhotoID) staying at 2 shows no card was added or lost. The first card
        // keeps both its town and its people.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(DISTINCT PhotoID) FROM Photo")), 2);
        QCOMPARE(f.peopleOf(first), QStringList{m_obrien});
        QCOMPARE(f.window()->currentPhotoId(), second);
        QCOMPARE(f.text(QStringLiteral("txtTown")), town);
        // Afterwards the window and the shared set are back together on the second card.
        QCOMPARE(data::currentDataSet().photo().text(QStringLiteral("PhotoID")), second);
    }

    void deleteShowsTheCardAfterTheDeletedOneWhereverTheSetWasMoved()
    {
        addCard({{"Town", "Leeds"}});
        const QString second = addCard({{"Town", "Hull"}});
        const QString third = addCard({{"Town", "Ely"}});
        addCard({{"Town", "Bath"}});
        f.open();
        f.press(QStringLiteral("NextCard"));
        // The set is moved to the last card, yet the window must delete the card it shows (the
        // second) and then show the one after it, the third. It must not show the card after the
        // set's position.
        data::currentDataSet().photo().moveLast();
        // Answers are queued before the press and used in the order the window asks. Here the
        // single Yes confirms the deletion.
        f.dialogs().answer(app::Answer::Yes);
        f.press(QStringLiteral("mnuPhotoCardDelete"));

        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1"), {second}), 0);
        QCOMPARE(f.window()->currentPhotoId(), third);
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely"));
    }

    void albumViewRefusesNewCardsButEditsAndSaves()
    {
        addCard({{"Town", "Leeds"}});
        const QString a = addCard({{"Town", "Hull"}});
        const QString b = addCard({{"Town", "Ely"}});
        // The album holds the second and third cards, so the catalogue has three cards but the
        // album view has two.
        const QString album = addAlbum(QStringLiteral("Trip"), QStringLiteral("2"), QStringLiteral("000001"), {a, b});
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("Trip"), QStringLiteral("refused"),
                                                QStringLiteral("Albums")));
        // In album view, the album name appears in parentheses in the title.
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Photo Card (Trip)"));
        QVERIFY(f.window()->showsAlbum());
        QVERIFY(f.button(QStringLiteral("mnuPhotoCardRemoveFromAlbum"))->isEnabled());

        // Both new-card buttons are refused in album view. The refusal message is titled with the
        // window title and the mode stays Viewing; each refusal uses one queued Ok.
        for (const char *key : {"NewBlank", "NewCopy-Trash"}) {
            f.dialogs().answer(app::Answer::Ok);
            f.press(QLatin1String(key));
            QCOMPARE(f.dialogs().lastMessage(),
                     QStringLiteral("You can't add new photo card when you are viewing an album."));
            QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Photo Card (Trip)"));
            QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        }
        // The album starts at its own first card (Hull), so NextCard goes to Ely, not to the
        // catalogue's first card Leeds.
        f.press(QStringLiteral("NextCard"));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely"));
        f.press(QStringLiteral("Edit-Save"));
        f.setText(QStringLiteral("txtTown"), QStringLiteral("Ely Cathedral"));
        f.press(QStringLiteral("Edit-Save"));

        QCOMPARE(f.field(b, QStringLiteral("Town")).toString(), QStringLiteral("Ely Cathedral"));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely Cathedral"));
        QCOMPARE(f.window()->currentPhotoId(), b);
        // The count stays at 3, so saving in album view edits the card without adding one.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 3);
    }

    void closingAnAlbumReopensTheCatalogue()
    {
        const QString a = addCard({{"Town", "Hull"}});
        addCard({{"Town", "Ely"}});
        const QString album = addAlbum(QStringLiteral("Trip"), QStringLiteral("1"), QStringLiteral("000001"), {a});
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("Trip"), QStringLiteral("refused"),
                                                QStringLiteral("Albums")));
        // Closing the album view returns the shared set to the whole catalogue (both cards) and
        // leaves no window; photoCardWindow(false) returns none.
        f.window()->close();
        QVERIFY(!data::currentDataSet().photoShowsAlbum());
        QCOMPARE(data::currentDataSet().photo().recordCount(), 2);
        QVERIFY(!photocard::photoCardWindow(false));
    }

    void deleteAsksAboutAlbumsAndLowersTheirCounts_data()
    {
        QTest::addColumn<bool>("fromAlbum");
        // The expected second question depends on the view. From the catalogue it counts all 3
        // albums; from album One it counts the 2 others as "more".
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("catalogue, yes") << false << "PhotoCard is part of 3 album\r\rDelete PhotoCard ?" << true;
        QTest::newRow("catalogue, no") << false << "PhotoCard is part of 3 album\r\rDelete PhotoCard ?" << false;
        QTest::newRow("album, yes") << true << "PhotoCard is part of 2 more album\r\rDelete PhotoCard ?" << true;
    }
    void deleteAsksAboutAlbumsAndLowersTheirCounts()
    {
        QFETCH(bool, fromAlbum);
        QFETCH(QString, question);
        QFETCH(bool, confirmed);
        const QString card = addCard({{"Town", "Hull"}}, {m_ann});
        const QString other = addCard({{"Town", "Ely"}});
        // Stored sizes are strings: One is "2" (card and other), Two is "1" (card only), and Three
        // has no size. After a confirmed delete they are expected to read 1, 0 and 0.
        const QStringList albums{addAlbum(QStringLiteral("One"), QStringLiteral("2"), QStringLiteral("000001"),
                                          {card, other}),
                                 addAlbum(QStringLiteral("Two"), QStringLiteral("1"), QStringLiteral("000001"), {card}),
                                 addAlbum(QStringLiteral("Three"), QString(), QStringLiteral("000002"), {card})};
        QStringList changed;
        // The listener is the connection's context object. When it is destroyed at the end of the
        // test, Qt drops the connection, so the lambda never runs after the captured locals are
        // gone.
        QObject listener;
        connect(&catalogue::changes(), &catalogue::Changes::albumsChanged, &listener,
                [&](const QStringList &ids) { changed << ids; });
        if (fromAlbum)
            QVERIFY(
                photocard::ShowAlbumInPhotoCard(albums.first(), QStringLiteral("One"), QStringLiteral("refused"), {}));
        else
            f.open();
        // Both openings start on the card to delete, since it is the first card of the catalogue
        // and of album One.
        QCOMPARE(f.window()->currentPhotoId(), card);

        // The first Yes answers the general confirmation. The second answer decides the album
        // question, so one row declines at the second step.
        f.dialogs().answer(app::Answer::Yes);
        f.dialogs().answer(confirmed ? app::Answer::Yes : app::Answer::No);
        f.press(QStringLiteral("mnuPhotoCardDelete"));
        const auto &asked = f.dialogs().asked();
        // Both questions are asked even when the answer is No, and both default to No, so a plain
        // Enter deletes nothing.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).message.text, QStringLiteral("ARE SURE"));
        QCOMPARE(asked.at(0).message.title, QStringLiteral("Delete PhotoCard"));
        QCOMPARE(asked.at(0).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(asked.at(1).message.text, question);
        QCOMPARE(asked.at(1).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(asked.at(1).message.title, f.window()->windowTitle());

        const QStringList sizes{QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1")};
        // This reads one album's AlbumSize as a string, indexed like the albums list: 0 is One, 1
        // is Two, 2 is Three.
        auto size = [&](int i) { return f.db().scalar(sizes.first(), {albums.at(i)}).toString(); };
        // Declining leaves the card in place and album One still at size 2.
        if (!confirmed) {
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1"), {card}), 1);
            QCOMPARE(size(0), QStringLiteral("2"));
            return;
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE PhotoID = ?1"), {card}), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM PhotoPeople WHERE PhotoID = ?1"), {card}), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE PhotoID = ?1"), {card}), 0);
        // The card's people and album memberships go with it. Each album's size drops to match the
        // members left, including Three, which ends at 0 rather than staying empty.
        QCOMPARE(QStringList({size(0), size(1), size(2)}), QStringList({"1", "0", "0"}));
        // Sorting makes the check independent of the order in which albumsChanged reported the
        // three albums.
        changed.sort();
        QCOMPARE(changed, albums);
        // The next card is shown.
        QCOMPARE(f.window()->currentPhotoId(), other);
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Ely"));
    }

    void deletingTheLastCardOfAnAlbumClosesTheWindow()
    {
        const QString card = addCard({{"Town", "Hull"}});
        addCard({{"Town", "Ely"}});
        const QString album = addAlbum(QStringLiteral("One"), QStringLiteral("1"), QStringLiteral("000001"), {card});
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("One"), QStringLiteral("refused"), {}));
        f.dialogs().answer(app::Answer::Yes);
        // Yes confirms the deletion, and Ok dismisses the notice that the album is now empty.
        f.dialogs().answer(app::Answer::Ok);
        f.press(QStringLiteral("mnuPhotoCardDelete"));
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("Album is empty"));
        // Deleting the album's only card closes the window and returns the set to the catalogue.
        // The other card still exists.
        QVERIFY(!photocard::photoCardWindow(false));
        QVERIFY(!data::currentDataSet().photoShowsAlbum());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 1);
    }

    void removeFromAlbumKeepsTheCard()
    {
        const QString a = addCard({{"Town", "Hull"}});
        const QString b = addCard({{"Town", "Ely"}});
        // Card a belongs to both albums and b only to One, so removing a from One must leave Two
        // unchanged.
        const QString album = addAlbum(QStringLiteral("One"), QStringLiteral("2"), QStringLiteral("000003"), {a, b});
        const QString other = addAlbum(QStringLiteral("Two"), QStringLiteral("1"), QStringLiteral("000003"), {a});
        QStringList changed;
        QObject listener;
        connect(&catalogue::changes(), &catalogue::Changes::albumsChanged, &listener,
                [&](const QStringList &ids) { changed << ids; });
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("One"), QStringLiteral("refused"), {}));
        // A single Yes answers the removal question, whose default is No.
        f.dialogs().answer(app::Answer::Yes);
        f.press(QStringLiteral("mnuPhotoCardRemoveFromAlbum"));
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Remove PhotoCard"));
        QCOMPARE(f.dialogs().asked().last().message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        // Removing a card from an album deletes only the membership. Both cards still exist in
        // Photo.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {album}), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {other}), 1);
        QCOMPARE(
            f.db().scalar(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {album}).toString(),
            "1");
        // Only album One is reported as changed. Its size drops to 1, the window moves on to b,
        // and the shared set now holds the single remaining member.
        QCOMPARE(changed, QStringList{album});
        QCOMPARE(f.window()->currentPhotoId(), b);
        QCOMPARE(data::currentDataSet().photo().recordCount(), 1);
    }

    void emptySetDisablesCardCommands()
    {
        f.open();
        // With no cards, every command that needs a card is disabled; QVERIFY2 reports the name of
        // the first command still enabled.
        for (const char *key :
             {"mnuPhotoCardDelete", "mnuPhotoCardRemoveFromAlbum", "mnuPhotoCardWhichAlbum", "mnuPhotoCardPrintImage",
              "mnuExportPCF", "NewCopy-Trash", "Edit-Save", "FirstCard", "PreviousCard", "NextCard", "LastCard"})
            QVERIFY2(!f.button(QLatin1String(key))->isEnabled(), key);
        // NewBlank still works on an empty set and enables Trash, Save and the content names. The
        // first save creates 000001, after which Delete becomes available.
        f.press(QStringLiteral("NewBlank"));
        QVERIFY(f.button(QStringLiteral("NewCopy-Trash"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("Edit-Save"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("mnuPhotoCardContentNames"))->isEnabled());
        f.setText(QStringLiteral("txtAlbumRef"), QStringLiteral("A1"));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.field(QStringLiteral("000001"), QStringLiteral("AlbumRef")).toString(), QStringLiteral("A1"));
        QVERIFY(f.button(QStringLiteral("mnuPhotoCardDelete"))->isEnabled());
    }

    void occasionTypeAheadCompletesAndBackspaceStops()
    {
        QVERIFY(editBlankCard());
        auto *box = f.control<QComboBox>(QStringLiteral("cboOccasion"));
        box->setFocus();
        box->lineEdit()->clear();
        // Typing "birth" completes to Birthday and selects the added "day". Backspace deletes that
        // selection and leaves "Birth", and typing "d" completes it again.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("birth"));
        QCOMPARE(box->currentText(), QStringLiteral("Birthday"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("day"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QStringLiteral("Birth"));
        QTest::keyClicks(box->lineEdit(), QStringLiteral("d"));
        QCOMPARE(box->currentText(), QStringLiteral("Birthday"));
        // Saving stores Birthday's ID without any question about a new occasion.
        f.press(QStringLiteral("Edit-Save"));
        // Saving settles the box on the entry it begins.
        QCOMPARE(f.field(QStringLiteral("000001"), QStringLiteral("OccasionID")).toString(), m_birthday);
        QVERIFY(f.dialogs().asked().isEmpty());
    }

    void newOccasionIsOfferedWhenLeavingTheBox_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void newOccasionIsOfferedWhenLeavingTheBox()
    {
        QFETCH(bool, add);
        QVERIFY(editBlankCard());
        auto *box = f.control<QComboBox>(QStringLiteral("cboOccasion"));
        box->setFocus();
        const QString name = QStringLiteral("Tom's \"big\" día");
        // The name has an apostrophe, quotes and an accent, and no occasion with this name exists
        // yet.
        box->lineEdit()->setText(name);
        f.dialogs().answer(add ? app::Answer::Yes : app::Answer::No);
        // Moving focus to another box is what triggers the single "Add new Occasion" question,
        // whose message is the typed name.
        f.control<QLineEdit>(QStringLiteral("txtTown"))->setFocus();
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Add new Occasion"));
        QCOMPARE(f.dialogs().lastMessage(), name);
        const QVariant id =
            f.db().scalar(QStringLiteral("SELECT OccasionID FROM Occasion WHERE Occasion = ?1"), {name});
        // Yes inserts the occasion and selects it in the box (currentData is its ID). No inserts
        // nothing.
        QCOMPARE(id.isNull(), !add);
        if (add)
            QCOMPARE(box->currentData().toInt(), id.toString().toInt());
        f.press(QStringLiteral("Edit-Save")); // a name refused once is not asked about again
        QCOMPARE(f.dialogs().asked().size(), 1);
        // The card stores the new ID after Yes, or NULL after No.
        QCOMPARE(f.field(QStringLiteral("000001"), QStringLiteral("OccasionID")), add ? id : QVariant());
    }

    void switchingToAnotherWindowAsksNothing()
    {
        QVERIFY(editBlankCard());
        auto *box = f.control<QComboBox>(QStringLiteral("cboOccasion"));
        box->setFocus();
        box->lineEdit()->setText(QStringLiteral("Not yet an occasion"));
        // Losing focus because another window became active must not ask about the unknown
        // occasion. The event is sent straight to the box with that reason.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &away);
        QVERIFY(f.dialogs().asked().isEmpty());
    }

    void dateAndTimeBoxesRewriteWhenLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Leaving a date box pads a one-digit day and month and expands a two-digit year, so
        // 3/4/99 becomes 03/04/1999.
        QTest::newRow("date, one-digit day and month") << "txtOccasionDate"
                                                       << "3/4/99"
                                                       << "03/04/1999";
        // A time box pads both parts, so 9:5 becomes 09:05. Text that isn't a time, such as
        // "late", stays as typed and raises no question.
        QTest::newRow("time 9:5") << "txtOccasionTime"
                                  << "9:5"
                                  << "09:05";
        QTest::newRow("time late") << "txtOccasionTime"
                                   << "late"
                                   << "late";
    }
    void dateAndTimeBoxesRewriteWhenLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit *edit = typeIntoBlankCard(box, typed);
        QVERIFY(edit);
        // Moving focus to Town leaves the typed box, and that triggers the rewrite checked next.
        f.control<QLineEdit>(QStringLiteral("txtTown"))->setFocus();
        QCOMPARE(edit->text(), shown);
        f.press(QStringLiteral("Edit-Save"));
        // mid(3) drops the "txt" prefix and gives the column name, OccasionDate or OccasionTime.
        const QVariant stored = f.field(QStringLiteral("000001"), box.mid(3));
        QCOMPARE(stored, shown.isEmpty() ? QVariant() : QVariant(shown));
        QVERIFY(f.dialogs().asked().isEmpty());
    }

    // Toolbar buttons take no focus: a box being typed in is never left before the card is saved.
    void saveFromAFocusedBoxStoresItsRewrittenText_data() { dateAndTimeBoxesRewriteWhenLeft_data(); }
    void saveFromAFocusedBoxStoresItsRewrittenText()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit *edit = typeIntoBlankCard(box, typed);
        QVERIFY(edit);
        // QTRY_VERIFY waits until the box really holds focus, so the click below starts from a box
        // still being typed in.
        QTRY_VERIFY(edit->hasFocus());
        auto *toolbar = f.control<QToolBar>(QStringLiteral("Toolbar"));
        // The save is clicked through the toolbar's own widget with the mouse, so focus never
        // leaves the box. The save itself must apply the rewrite, both to the stored value and to
        // the text shown.
        QTest::mouseClick(toolbar->widgetForAction(f.button(QStringLiteral("Edit-Save"))), Qt::LeftButton);

        QCOMPARE(f.window()->EditMode(), ui::CardMode::Viewing);
        const QVariant stored = f.field(QStringLiteral("000001"), box.mid(3));
        QCOMPARE(stored, shown.isEmpty() ? QVariant() : QVariant(shown));
        QCOMPARE(edit->text(), shown);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed because this Q_OBJECT
// class is defined in the .cpp file.
QTEST_MAIN(TestPhotoCardEditing)
#include "tst_photocardediting.moc"

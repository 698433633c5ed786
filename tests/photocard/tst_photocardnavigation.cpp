// The PhotoCard window's navigation through the current set, and viewing and printing a card's
// image from disk and from the internal image store.
#include "photocardfixture.h"

#include "catalogue/cards.h"
#include "data/imagestore.h"
#include "components/imageviewer.h"
#include "components/printpreview.h"

#include <QApplication>
#include <QDir>
#include <QImage>

using namespace snv;
using namespace snv::test;

// Qt Test runs each test slot between init and cleanup, which start and stop the fixture f. Tests
// add their cards before calling f.open(), so the window opens on a data set that already holds
// them.
class TestPhotoCardNavigation : public QObject {
    Q_OBJECT

private:
    PhotoCardFixture f;

    // Adds n cards whose Town is "Town 1" to "Town n", in that order, and returns their ids in the
    // same order. So ids.at(k - 1) is the card with Town k, and n of 0 returns an empty list.
    QStringList addCards(int n)
    {
        QStringList ids;
        for (int i = 1; i <= n; ++i)
            ids << addCard({{"Town", QStringLiteral("Town %1").arg(i)}});
        return ids;
    }
    // Returns at the first top-level widget with this object name, cast to T. The result is null
    // both when no such window exists and when that first match is not a T.
    template <typename T> T *tool(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return qobject_cast<T *>(w);
        return nullptr;
    }
    // A card linked to a 64 x 48 image written into `folder`, with the window opened on it.
    bool openCardWithImage(const QString &folder, const QString &name)
    {
        // When the image cannot be written, no card is added and the window is not opened, so the
        // caller's QVERIFY fails before anything is pressed.
        if (writeImage(folder, name).isEmpty())
            return false;
        // The card is added before f.open() so the window comes up standing on it.
        addCard({{"FileName", name}, {"FolderName", folder}});
        f.open();
        return true;
    }
    QString writeImage(const QString &folder, const QString &name)
    {
        // mkpath creates any missing parent folders. Its result is not checked; a failure shows up
        // as save returning false.
        QDir().mkpath(folder);
        // These 64 x 48 pixels are the size the view and print tests compare against.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder + QLatin1Char('/') + name;
        // QImage::save picks the format from the file's suffix, e.g. ".png". An empty string tells
        // the caller the write failed.
        return image.save(path) ? path : QString();
    }

private Q_SLOTS:
    void init() { QVERIFY(f.start()); }
    void cleanup() { f.stop(); }

    // Each row gives the card count and the buttons pressed, as indexes into keys (0 First, 1
    // Previous, 2 Next, 3 Last). It also gives the card expected on show and the expected enabled
    // state. Example: "previous from the last" has 4 cards; Last then Previous lands on card 3,
    // away from both ends, so all four buttons are on.
    void buttonsFollowTheEndsOfTheSet_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("shown");           // 1-based card number
        QTest::addColumn<QList<bool>>("enabled"); // First, Previous, Next, Last
        using L = QList<int>;
        using B = QList<bool>;
        QTest::newRow("opened on the first card") << 4 << L{} << 1 << B{true, true, true, true};
        QTest::newRow("next") << 4 << L{2} << 2 << B{true, true, true, true};
        // Three Next presses from card 1 reach card 4, the last, so only Next and Last turn off.
        QTest::newRow("next on the second-to-last") << 4 << L{2, 2, 2} << 4 << B{true, true, false, false};
        QTest::newRow("last") << 4 << L{3} << 4 << B{true, true, false, false};
        QTest::newRow("previous from the last") << 4 << L{3, 1} << 3 << B{true, true, true, true};
        QTest::newRow("previous to the first") << 4 << L{2, 1} << 1 << B{false, false, true, true};
        QTest::newRow("first") << 4 << L{3, 0} << 1 << B{false, false, true, true};
        // With two cards, one Next already reaches the last card.
        QTest::newRow("two cards, next") << 2 << L{2} << 2 << B{true, true, false, false};
        // With a single card every button stays off, even with no move made.
        QTest::newRow("one card") << 1 << L{} << 1 << B{false, false, false, false};
    }
    void buttonsFollowTheEndsOfTheSet()
    {
        QFETCH(int, cards);
        QFETCH(QList<int>, moves);
        QFETCH(int, shown);
        QFETCH(QList<bool>, enabled);
        const QStringList ids = addCards(cards);
        f.open();
        // The order of keys matches the order of the enabled column, so both line up index by
        // index.
        const char *keys[] = {"FirstCard", "PreviousCard", "NextCard", "LastCard"};
        for (int move : moves)
            f.press(QLatin1String(keys[move]));
        // shown is 1-based, so shown - 1 indexes ids. The Town check proves the controls were
        // refreshed, not just the id moved.
        QCOMPARE(f.window()->currentPhotoId(), ids.at(shown - 1));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Town %1").arg(shown));
        // On first opening the buttons only know the set's size; after a move they know the ends.
        if (!moves.isEmpty() || cards < 2)
            QCOMPARE(f.navigationEnabled(), enabled);
    }

    // NavRecord is called directly, so moves the disabled buttons would not allow are still tried.
    // Previous on the first card and Next on the last leave the card where it was. The buttons are
    // then set by the end reached.
    void movingPastAnEndStaysThere()
    {
        const QStringList ids = addCards(3);
        f.open();
        // Unlike a fresh opening, this move tells the buttons the set's start has been reached, so
        // First and Previous go off.
        f.window()->NavRecord(ui::Nav::Previous);
        QCOMPARE(f.window()->currentPhotoId(), ids.first());
        QCOMPARE(f.navigationEnabled(), QList<bool>({false, false, true, true}));
        f.window()->NavRecord(ui::Nav::Last);
        f.window()->NavRecord(ui::Nav::Next);
        QCOMPARE(f.window()->currentPhotoId(), ids.last());
        QCOMPARE(f.navigationEnabled(), QList<bool>({true, true, false, false}));
    }

    // The same steps run over the whole catalogue and over an album holding the same four cards.
    void stepsFromTheCardShownWhereverTheSetWasMoved_data()
    {
        QTest::addColumn<bool>("album");
        QTest::newRow("catalogue") << false;
        QTest::newRow("album") << true;
    }

    void stepsFromTheCardShownWhereverTheSetWasMoved()
    {
        QFETCH(bool, album);
        const QStringList ids = addCards(4);
        if (album) {
            // This local QString shadows the bool album inside the branch. ShowAlbumInPhotoCard
            // opens the window on the album, so f.open() is not called on this path.
            const QString album = addAlbum(QStringLiteral("A"), QStringLiteral("4"), QVariant(), ids);
            QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("A"), QString(), QString()));
        } else {
            f.open();
        }
        f.window()->NavRecord(ui::Nav::Next);
        QCOMPARE(f.window()->currentPhotoId(), ids.at(1));
        // The shared set is moved without the window knowing. The next Next must step from the
        // card shown (2) to 3, not from the set's own position at 4.
        data::currentDataSet().photo().moveLast(); // as another window would
        f.window()->NavRecord(ui::Nav::Next);
        QCOMPARE(f.window()->currentPhotoId(), ids.at(2));
        // Likewise, with the set moved to the first card, Previous still steps from card 3 back to
        // card 2.
        data::currentDataSet().photo().moveFirst();
        f.window()->NavRecord(ui::Nav::Previous);
        QCOMPARE(f.window()->currentPhotoId(), ids.at(1));
    }

    void oneCardIgnoresNavigation()
    {
        const QStringList ids = addCards(1);
        f.open();
        // Next on a one-card set leaves the same card on show and all buttons off.
        f.window()->NavRecord(ui::Nav::Next);
        QCOMPARE(f.window()->currentPhotoId(), ids.first());
        QCOMPARE(f.navigationEnabled(), QList<bool>({false, false, false, false}));
    }

    // Cards added elsewhere wake the buttons toward them only: on the first card, First and
    // Previous stay off.
    void cardsAddedElsewhereWakeOnlyTheButtonsTowardThem()
    {
        addCards(1);
        f.open();
        QCOMPARE(f.navigationEnabled(), QList<bool>({false, false, false, false}));
        // A card saved outside the window joins the set after the card on show. The window learns
        // of it through a notice, so QTRY_COMPARE polls until the buttons change.
        catalogue::saveCard(catalogue::Card{});
        QTRY_COMPARE(f.navigationEnabled(), QList<bool>({false, false, true, true}));
        f.press(QStringLiteral("LastCard"));
        QCOMPARE(f.navigationEnabled(), QList<bool>({true, true, false, false}));
        // Now on card 2 of 3, the window has cards on both sides, so all four buttons are on.
        catalogue::saveCard(catalogue::Card{});
        QTRY_COMPARE(f.navigationEnabled(), QList<bool>({true, true, true, true}));
    }

    void editingDisablesNavigation()
    {
        addCards(3);
        f.open();
        f.press(QStringLiteral("NextCard"));
        // The first Edit-Save press enters editing and turns navigation off. The second saves and
        // returns to viewing on card 2 of 3, so both directions reopen.
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.navigationEnabled(), QList<bool>({false, false, false, false}));
        f.press(QStringLiteral("Edit-Save"));
        QCOMPARE(f.navigationEnabled(), QList<bool>({true, true, true, true}));
    }

    void showPhotoCardFindsTheCardAtOrAboveAnId()
    {
        const QStringList ids = addCards(4);
        // Card 3's row is removed straight from the Photo table. ShowPhotoCard on its id therefore
        // lands on the next card, card 4.
        f.db().execute(QStringLiteral("DELETE FROM Photo WHERE PhotoID = ?1"), {ids.at(2)});
        QVERIFY(photocard::ShowPhotoCard(ids.at(2)));
        QCOMPARE(f.window()->currentPhotoId(), ids.at(3));
        // An id that exists is found exactly; here card 2 is on show.
        QVERIFY(photocard::ShowPhotoCard(ids.at(1)));
        QCOMPARE(f.text(QStringLiteral("txtTown")), QStringLiteral("Town 2"));
        // ShowPhotoCard returns false when it finds no card for the id.
        QVERIFY(!photocard::ShowPhotoCard(QStringLiteral("000009")));
        // An empty id still returns true; the window then reports card 4 as current.
        QVERIFY(photocard::ShowPhotoCard(QString()));
        QCOMPARE(f.window()->currentPhotoId(), ids.at(3));
    }

    void emptyAlbumLeavesTheCatalogue()
    {
        addCards(2);
        // The album is created with no cards.
        const QString album = addAlbum(QStringLiteral("None"), QStringLiteral("0"), QStringLiteral("000001"), {});
        // Answers are queued before the call that raises the message box, because the dialog is
        // asked during ShowAlbumInPhotoCard.
        f.dialogs().answer(app::Answer::Ok);
        QVERIFY(!photocard::ShowAlbumInPhotoCard(album, QStringLiteral("None"), QStringLiteral("refused"), {}));
        QCOMPARE(f.dialogs().lastMessage(), QStringLiteral("Album is empty"));
        // After refusing the empty album, the set stays on the whole catalogue with both cards.
        QVERIFY(!data::currentDataSet().photoShowsAlbum());
        QCOMPARE(data::currentDataSet().photo().recordCount(), 2);
    }

    void albumIsRefusedWhileACardIsEdited()
    {
        const QStringList ids = addCards(2);
        const QString album = addAlbum(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("000001"), {ids.at(1)});
        f.open();
        f.press(QStringLiteral("Edit-Save"));
        f.dialogs().answer(app::Answer::Ok);
        const QString refusal = QStringLiteral("Save or trash photo card changes before viewing albums.");
        // While a card is being edited, the album is refused. The third and fourth arguments
        // become the refusal's message and title, as the next two checks show.
        QVERIFY(!photocard::ShowAlbumInPhotoCard(album, QStringLiteral("A"), refusal, QStringLiteral("Album Card")));
        QCOMPARE(f.dialogs().lastMessage(), refusal);
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Album Card"));
        QVERIFY(!data::currentDataSet().photoShowsAlbum());
    }

    void viewShowsADiskImage()
    {
        // The folder name holds a space, single quotes and a non-ASCII letter. The path must reach
        // the viewer unaltered for the 64 x 48 image to load.
        QVERIFY(openCardWithImage(f.root() + QStringLiteral("/pics 'quoted' ü"), QStringLiteral("one.png")));
        f.press(QStringLiteral("View"));
        auto *viewer = tool<components::ImageViewer>(QStringLiteral("frmImageViewer"));
        QVERIFY(viewer);
        QCOMPARE(viewer->image().size(), QSize(64, 48));
    }

    void albumOpeningViewsItsFirstImageOnActivation()
    {
        const QString folder = f.root() + QStringLiteral("/pics");
        QVERIFY(!writeImage(folder, QStringLiteral("one.png")).isEmpty());
        const QString card = addCard({{"FileName", "one.png"}, {"FolderName", folder}});
        const QString album = addAlbum(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("000001"), {card});
        // No View press is made here. Opening the album is enough, and the viewer appears later,
        // so QTRY_VERIFY waits for it.
        QVERIFY(photocard::ShowAlbumInPhotoCard(album, QStringLiteral("A"), QStringLiteral("refused"), {}));
        // While an album is shown, SelectionID returns the album's id.
        QCOMPARE(f.window()->SelectionID(), album);
        QTRY_VERIFY(tool<components::ImageViewer>(QStringLiteral("frmImageViewer")));
        QCOMPARE(tool<components::ImageViewer>(QStringLiteral("frmImageViewer"))->image().size(), QSize(64, 48));
        QVERIFY(f.window()->tag().isEmpty());
    }

    void viewShowsAStoredImageFromATemporaryFile()
    {
        const QString source = writeImage(f.root() + QStringLiteral("/in"), QStringLiteral("kept.png"));
        QString name = QStringLiteral("kept.png");
        // ImportImageToStore copies the file into the image store and returns the folder the card
        // must carry. name is passed by reference and may be changed, so the card is added with
        // name as it stands after the call.
        const QString folder = data::ImportImageToStore(source, name);
        QCOMPARE(folder, QStringLiteral("@:\\Home"));
        addCard({{"FileName", name}, {"FolderName", folder}});
        // The temp folder's file list is taken before viewing and compared after, so viewing a
        // stored image must leave no new file there.
        const QStringList tempBefore = QDir::temp().entryList(QDir::Files);
        f.open();
        f.press(QStringLiteral("View"));
        auto *viewer = tool<components::ImageViewer>(QStringLiteral("frmImageViewer"));
        QVERIFY(viewer);
        QCOMPARE(viewer->image().size(), QSize(64, 48));
        QCOMPARE(QDir::temp().entryList(QDir::Files), tempBefore);
        data::ReleaseImageStoreCache();
    }

    // Each row sets a card's folder and file, the command pressed, and the one dialog expected
    // with its title, text and icon.
    void viewAndPrintTellWhatIsWrong_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString notLinked =
            QStringLiteral("PhotoCard is not Linked to an image file.\rUse Photo Explorer to locate and link.");
        // A file name of a single space counts as not linked.
        QTest::newRow("view, no file") << "/somewhere"
                                       << " "
                                       << "View"
                                       << "PhotoCard" << notLinked << int(app::Icon::Information);
        // An empty folder counts as not linked, even with a file name.
        QTest::newRow("print, no folder") << ""
                                          << "a.jpg"
                                          << "mnuPhotoCardPrintImage"
                                          << "PhotoCard" << notLinked << int(app::Icon::Information);
        // A folder starting with "@:\" is looked up in the image store; a missing image there
        // gives a warning.
        QTest::newRow("view, not in the store")
            << "@:\\Home\\x"
            << "a.jpg"
            << "View"
            << "Error"
            << "IIS Image does not exist in the specified virtual path." << int(app::Icon::Warning);
        // For a missing disk file, Print only warns, while View (next row) asks whether to search.
        QTest::newRow("print, missing disk file")
            << "/no/such/folder"
            << "a.jpg"
            << "mnuPhotoCardPrintImage"
            << "Error"
            << "Image file not found\rUse Photo Explorer to locate it" << int(app::Icon::Warning);
        QTest::newRow("view, missing disk file")
            << "/no/such/folder"
            << "a.jpg"
            << "View"
            << "Lost Link"
            << "Image file not found\rWould like to search for it?" << int(app::Icon::Question);
    }
    void viewAndPrintTellWhatIsWrong()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, icon);
        addCard({{"FileName", file}, {"FolderName", folder}});
        f.open();
        // Only the Lost Link question gets No, so no search follows. Every other dialog just needs
        // Ok.
        f.dialogs().answer(command == QLatin1String("View") && title == QLatin1String("Lost Link") ? app::Answer::No
                                                                                                   : app::Answer::Ok);
        f.press(command);
        // Exactly one dialog must be asked, so no error leads to a second message.
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().lastTitle(), title);
        QCOMPARE(f.dialogs().lastMessage(), message);
        QCOMPARE(int(f.dialogs().asked().first().message.icon), icon);
        // The viewer either never opened or holds a null image.
        QVERIFY(!tool<components::ImageViewer>(QStringLiteral("frmImageViewer"))
                || tool<components::ImageViewer>(QStringLiteral("frmImageViewer"))->image().isNull());
        // A failed command must leave the card's stored folder as it was, whatever answer was
        // given.
        QCOMPARE(f.field(QStringLiteral("000001"), QStringLiteral("FolderName")).toString(), folder);
    }

    void printHandsTheImageToThePreview()
    {
        const QString folder = f.root() + QStringLiteral("/pics");
        // Print is pressed on a card whose image exists on disk.
        QVERIFY(openCardWithImage(folder, QStringLiteral("p.png")));
        f.press(QStringLiteral("mnuPhotoCardPrintImage"));
        auto *preview = tool<components::PrintPreview>(QStringLiteral("frmPrintPreview"));
        QVERIFY(preview);
        QVERIFY(preview->hasImage());
        // The preview's caption is the image's full path, built as the folder plus "/p.png".
        QCOMPARE(preview->caption(), folder + QStringLiteral("/p.png"));
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPhotoCardNavigation)
#include "tst_photocardnavigation.moc"

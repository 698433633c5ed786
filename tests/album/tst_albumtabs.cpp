// The album tabs window on a fresh data set: dividers and icons as stored, every album and
// divider command with its messages, album changes announced elsewhere, and the
// refusals before an album opens as thumbnails.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "album/albumiconmodel.h"
#include "album/albumtabswindow.h"
#include "album/albumthumbnailswindow.h"
#include "app/appcontext.h"
#include "app/settings.h"
#include "catalogue/albums.h"
#include "catalogue/dividers.h"
#include "data/dataset.h"

#include <QAction>
#include <QImage>
#include <QListView>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace snv;
using album::AlbumIconModel;
using album::AlbumTabsWindow;
using test::rowCount;

namespace {
// Divider ids are six-digit, zero-padded strings. First is the id a new data set's own divider
// gets. Second is the id the window is expected to pick as the lowest free number when 000001 and
// 000003 are taken.
const QString First = QStringLiteral("000001");
const QString Second = QStringLiteral("000002");
} // namespace

class TestAlbumTabs : public QObject {
    Q_OBJECT

private:
    // Rebuilt in every init, so each test function and each data row starts on a freshly opened
    // data set. It is reset last in cleanup, after the windows that use its dialogs are gone.
    std::unique_ptr<test::TestEnvironment> m_env;
    // A QPointer goes null when the window is destroyed, for example when
    // albumChangesElsewhereReadTheShownDividerOnce deletes it itself. Cleanup can then test it and
    // delete it without a dangling pointer; deleting a null pointer does nothing.
    QPointer<AlbumTabsWindow> m_window;

    // Answers are queued here before the command that asks for them. Cleanup fails the test if any
    // queued answer was never consumed.
    test::ScriptedDialogs &dialogs() { return m_env->dialogs(); }
    // loadDividers runs before show, so the first tab and its icon model exist when the window
    // appears. Each call makes a new window and overwrites m_window without deleting the previous
    // one.
    AlbumTabsWindow &openWindow()
    {
        m_window = new AlbumTabsWindow;
        m_window->loadDividers();
        m_window->show();
        return *m_window;
    }
    // Reads the names straight from the icon model in row order, so a comparison checks both which
    // albums are shown and the order the model keeps them in.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < m_window->icons()->rowCount(); ++row)
            names << m_window->icons()->album(row).name;
        return names;
    }
    // QAction::trigger emits synchronously, so the command's dialogs and database writes have
    // happened by the next line. Only changes that arrive through notices need QTRY or
    // processEvents.
    void trigger(const char *name) { m_window->command(QString::fromLatin1(name))->trigger(); }

private Q_SLOTS:
    // A failed QVERIFY in init fails the current test function before it runs.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }
    // The thumbnails window is reached through the tabs window's accessor, so it must be deleted
    // while the tabs window still exists. The answers check comes before the environment reset
    // because the dialogs belong to the environment.
    void cleanup()
    {
        if (m_window && m_window->thumbnailsWindow())
            delete m_window->thumbnailsWindow();
        delete m_window.data();
        QVERIFY(dialogs().allAnswersUsed());
        m_env.reset();
    }

    // A new data set starts with no dividers, and loadDividers writes one with id First. Its name
    // is stored as NULL, not as an empty string, and the window title is the plain "Albums".
    void aNewDataSetOpensWithOneUnnamedDivider()
    {
        openWindow();
        QCOMPARE(m_window->tabCount(), 1);
        QCOMPARE(m_window->tabIdAt(0), First);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab WHERE TabID = ?1 AND TabName IS NULL"), {First}), 1);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Albums"));
    }

    // Closing writes the geometry into the settings group Dialog\D22, read back as numbers. A
    // second window opened in the same environment then takes its 640x480 size from those values.
    void theWindowKeepsItsPlaceUnderD22()
    {
        openWindow();
        m_window->setGeometry(140, 90, 640, 480);
        m_window->close();
        // Reads one stored geometry value under the application title and that group.
        const auto stored = [](const char *key) {
            return app::GetSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D22"), QString::fromLatin1(key))
                .toDouble();
        };
        QCOMPARE(stored("Width"), 640.0);
        QCOMPARE(stored("Height"), 480.0);
        openWindow();
        QCOMPARE(m_window->size(), QSize(640, 480));
    }

    // failOn makes every INSERT into Tab fail, so the first divider of the new data set cannot be
    // written. The window is never shown; only loadDividers is tried, and it reports failure
    // through its return value and the damage signal.
    void aFirstDividerThatCannotBeWrittenCallsForRepair()
    {
        test::failOn(QStringLiteral("Tab"), QStringLiteral("INSERT"));
        m_window = new AlbumTabsWindow;
        QSignalSpy damaged(m_window.data(), &AlbumTabsWindow::dataSetDamaged);
        // Two OK answers are queued because the failure shows two messages in turn. lastMessage
        // and the Critical icon are checked on the second one, the repair warning.
        dialogs().answer(app::Answer::Ok); // the error report
        dialogs().answer(app::Answer::Ok);
        QVERIFY(!m_window->loadDividers());
        QCOMPARE(dialogs().lastMessage(),
                 QStringLiteral("Snapvale data & configuration files behaving unpredictably.\nWill attempt to repair "
                                "and compact damaged file."));
        QCOMPARE(dialogs().asked().last().message.icon, app::Icon::Critical);
        QCOMPARE(damaged.count(), 1);
    }

    // Albums are seeded out of name order and on two dividers. This checks that only the shown
    // divider's albums appear, sorted by name, with a spoken count that is singular for "1" and
    // plural for "3".
    void iconsShowTheDividersAlbumsByNameWithSpokenCounts()
    {
        test::addDivider(First, QStringLiteral("Family"));
        test::addDivider(Second, QStringLiteral("Holidays"));
        test::addAlbumOnDivider(First, QStringLiteral("Zoo"), QStringLiteral("1"));
        test::addAlbumOnDivider(First, QStringLiteral("Beach"), QStringLiteral("3"),
                                m_env->root() + QStringLiteral("/gone.jpg"));
        test::addAlbumOnDivider(Second, QStringLiteral("Rome"));
        openWindow();
        // Beach was added after Zoo but comes first, so the rows are ordered by name, not by
        // insertion.
        QCOMPARE(shownNames(), (QStringList{QStringLiteral("Beach"), QStringLiteral("Zoo")}));
        const QModelIndex beach = m_window->icons()->index(0);
        QCOMPARE(beach.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Beach, 3 photos"));
        QCOMPARE(m_window->icons()->index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Zoo, 1 photo"));
        // A picture that no longer exists: no picture and nothing told.
        QVERIFY(beach.data(Qt::DecorationRole).value<QPixmap>().isNull());
        // Icons are laid out as an icon grid, not a list.
        QCOMPARE(m_window->iconView()->viewMode(), QListView::IconMode);
        // Rome sits on Second, so it appears only once tab 1 is selected.
        m_window->selectTab(1);
        QCOMPARE(shownNames(), QStringList{QStringLiteral("Rome")});
    }

    // On a new data set the window makes the first divider; the AlbumCard then saves a new album
    // and builds it while the tabs are open: both show at once.
    void anAlbumSavedAndBuiltElsewhereShowsOnItsDivider()
    {
        // The photo exists before the window opens, so storeBuild below has a stored photo id to
        // put in the album.
        const QString photo = test::addPhoto(QStringLiteral("a.jpg"), QStringLiteral("/p"));
        openWindow();
        catalogue::Album album;
        album.name = QStringLiteral("Coast");
        // The album is saved with no divider given and lands on the first divider, the one on
        // show. QTRY polls because the window learns of it through a change notice, not a direct
        // call.
        const QString id = catalogue::saveAlbum(album);
        QTRY_COMPARE(shownNames(), QStringList{QStringLiteral("Coast")});
        // The build stores one photo with Overwrite as the answer, so the spoken count moves from
        // the album's previous count to "1 photo".
        catalogue::storeBuild(id, {photo}, catalogue::BuildAnswer::Overwrite);
        QTRY_COMPARE(m_window->icons()->index(0).data(Qt::AccessibleTextRole).toString(),
                     QStringLiteral("Coast, 1 photo"));
    }

    // A 300x150 picture must be scaled into the icon box keeping its shape. Scaling 300 down to 45
    // is a factor of 0.15, so 150 becomes 22.5, truncated to 22, giving 45x22.
    void anAlbumPictureIsShownFittedIntoTheIconBox()
    {
        const QString picture = m_env->root() + QStringLiteral("/pic.png");
        QVERIFY(QImage(300, 150, QImage::Format_RGB32).save(picture));
        test::addDivider(First);
        test::addAlbumOnDivider(First, QStringLiteral("A"), QStringLiteral("0"), picture);
        openWindow();
        // QTRY is needed because the pixmap may not be ready on the first read of the decoration.
        QTRY_VERIFY(!m_window->icons()->index(0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        const QSize size = m_window->icons()->index(0).data(Qt::DecorationRole).value<QPixmap>().size();
        QCOMPARE(size, QSize(45, 22));
    }

    // An icon with a picture still shows its count and name: each item has room for what its
    // delegate draws, the picture and both lines, whichever icon is first.
    void anIconWithAPictureKeepsItsCountAndName_data()
    {
        // Both orders run, so the row without a picture is measured both before and after the row
        // that has one.
        QTest::addColumn<bool>("pictureFirst");
        QTest::newRow("picture first") << true;
        QTest::newRow("picture second") << false;
    }
    // Each item's visual rectangle is measured against two limits: what the style says an item
    // with a top picture and wrapped text needs, and the icon height plus two text lines.
    void anIconWithAPictureKeepsItsCountAndName()
    {
        QFETCH(bool, pictureFirst);
        const QString picture = m_env->root() + QStringLiteral("/pic.png");
        QVERIFY(QImage(300, 300, QImage::Format_RGB32).save(picture));
        test::addDivider(First);
        test::addAlbumOnDivider(First, QStringLiteral("Alps"), QStringLiteral("12"),
                                pictureFirst ? QVariant(picture) : QVariant());
        test::addAlbumOnDivider(First, QStringLiteral("Beach"), QStringLiteral("3"),
                                pictureFirst ? QVariant() : QVariant(picture));
        openWindow();
        m_window->show();
        QListView *view = m_window->iconView();
        const int withPicture = pictureFirst ? 0 : 1;
        QTRY_VERIFY(!m_window->icons()->index(withPicture).data(Qt::DecorationRole).value<QPixmap>().isNull());
        // Lets the view lay itself out again after the picture arrives, so visualRect reflects the
        // item size with the picture.
        QCoreApplication::processEvents();
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = m_window->icons()->index(row);
            // What the style needs for this item drawn with a picture and its two lines.
            QStyleOptionViewItem option;
            option.initFrom(view);
            // HasDecoration and WrapText make sizeFromContents reserve room for a decoration of
            // decorationSize above text wrapped to the width given in option.rect.
            option.features =
                QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
            option.text = index.data(Qt::DisplayRole).toString();
            option.icon = QIcon(QPixmap(view->iconSize()));
            option.decorationSize = view->iconSize();
            option.decorationPosition = QStyleOptionViewItem::Top;
            option.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
            const QRect shown = view->visualRect(index);
            option.rect = shown;
            // An empty size hint is passed, so the style computes the size from the option alone.
            const QSize needed = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
            QVERIFY2(shown.height() >= needed.height(),
                     qPrintable(QStringLiteral("row %1: %2 < %3").arg(row).arg(shown.height()).arg(needed.height())));
            // This check does not depend on the style. For an icon height of 32 and a line spacing
            // of 15, the rectangle must be at least 62 pixels high.
            QVERIFY(shown.height() >= view->iconSize().height() + 2 * view->fontMetrics().lineSpacing());
        }
    }

    // Quotes and non-ASCII letters are stored unchanged. Longer names are cut to 50 characters, so
    // 200 'z' becomes 50 'z'.
    void renamingKeepsTheIconInPlaceAndStoresTheNameCut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes") << QStringLiteral("Grandma's \"80th\"") << QStringLiteral("Grandma's \"80th\"");
        QTest::newRow("non-ASCII") << QStringLiteral("Été à Łódź") << QStringLiteral("Été à Łódź");
        QTest::newRow("200 characters") << QString(200, QLatin1Char('z')) << QString(50, QLatin1Char('z'));
        // Characters, as the AlbumCard counts them: an emoji is one, not two UTF-16 units.
        QTest::newRow("60 emoji") << QStringLiteral("\U0001F600").repeated(60)
                                  << QStringLiteral("\U0001F600").repeated(50);
    }
    // Only the selected album, Apples, is renamed, through one text answer. The request's default
    // text is the album's current name.
    void renamingKeepsTheIconInPlaceAndStoresTheNameCut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("Apples"));
        test::addAlbumOnDivider(First, QStringLiteral("Bananas"));
        openWindow();
        m_window->selectAlbum(album);
        dialogs().answerText(typed);
        trigger("mnuAlbumRename");
        // asked() records every request in order; index 0 is the only one made here.
        const app::InputRequest asked = dialogs().asked().at(0).input;
        QCOMPARE(asked.title, QStringLiteral("Rename Album"));
        QCOMPARE(asked.prompt, QStringLiteral("Enter Album name"));
        QCOMPARE(asked.defaultText, QStringLiteral("Apples"));
        QCOMPARE(catalogue::albumName(album), stored);
        // A new name such as 50 'z' sorts after Bananas, yet it stays in row 0. The model row is
        // renamed in place rather than re-sorted.
        QCOMPARE(m_window->icons()->album(0).name, stored); // still first until the tab is read again
    }

    void anEmptyOrCancelledNameChangesNothing_data()
    {
        // An empty string stands for an OK with nothing typed, and std::nullopt stands for Cancel.
        // The test expects both to leave the album and the divider names as they were.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    void anEmptyOrCancelledNameChangesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        test::addDivider(First, QStringLiteral("Tab"));
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("Apples"));
        openWindow();
        m_window->selectAlbum(album);
        // One answer is queued per command, since the album rename and the divider rename each ask
        // once.
        dialogs().answerText(answer);
        trigger("mnuAlbumRename");
        dialogs().answerText(answer);
        trigger("mnuTabRename");
        QCOMPARE(catalogue::albumName(album), QStringLiteral("Apples"));
        QCOMPARE(catalogue::dividers().at(0).name, QStringLiteral("Tab"));
    }

    // The divider prompts say "Folder". A name of 60 'é' characters is cut to 50, the same limit
    // as album names.
    void renamingADividerRenamesItsTab()
    {
        test::addDivider(First);
        openWindow();
        dialogs().answerText(QString(60, QChar(0x00E9)));
        trigger("mnuTabRename");
        QCOMPARE(dialogs().asked().at(0).input.title, QStringLiteral("Rename Folder"));
        QCOMPARE(dialogs().asked().at(0).input.prompt, QStringLiteral("Enter Folder name"));
        QCOMPARE(catalogue::dividers().at(0).name, QString(50, QChar(0x00E9)));
    }

    // chooseDivider receives the divider captions in tab order and returns the chosen index; an
    // empty optional means no choice. Returning 1 picks divider B, whose id is Second.
    void movingAnAlbumTakesItToTheChosenDivider()
    {
        test::addDivider(First, QStringLiteral("A"));
        test::addDivider(Second, QStringLiteral("B"));
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("Travels"));
        openWindow();
        QStringList offered;
        m_window->chooseDivider = [&](const QStringList &captions) {
            offered = captions;
            return std::optional<int>(1);
        };
        m_window->selectAlbum(album);
        trigger("mnuAlbumMove");
        QCOMPARE(offered, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // The moved album leaves the shown divider at once, without waiting for a notice.
        QVERIFY(shownNames().isEmpty());
        QCOMPARE(catalogue::dividerOfAlbum(album), Second);
        m_window->selectTab(1);
        QCOMPARE(shownNames(), QStringList{QStringLiteral("Travels")});
    }

    // With a single divider there is nowhere to move the album. The chooser must not be called,
    // and no dialog is answered either.
    void anAlbumOnTheOnlyDividerCannotMove()
    {
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("Travels"));
        openWindow();
        bool asked = false;
        m_window->chooseDivider = [&](const QStringList &) {
            asked = true;
            return std::optional<int>(0);
        };
        m_window->selectAlbum(album);
        trigger("mnuAlbumMove");
        QVERIFY(!asked);
    }

    // chooseAlbumImage supplies the picture path, which is stored in Selection.AlbumImage, and the
    // icon then shows it.
    void choosingAnAlbumPictureStoresAndShowsIt()
    {
        const QString picture = m_env->root() + QStringLiteral("/icon.png");
        QVERIFY(QImage(20, 20, QImage::Format_RGB32).save(picture));
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("A"));
        openWindow();
        m_window->chooseAlbumImage = [&] { return picture; };
        m_window->selectAlbum(album);
        trigger("mnuAlbumIcone");
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE AlbumImage = ?1"), {picture}), 1);
        QTRY_VERIFY(!m_window->icons()->index(0).data(Qt::DecorationRole).value<QPixmap>().isNull());
    }

    // albumsLeft counts both the album row and its single photo link, so one number checks both
    // tables.
    void deletingAnAlbumAsksFirst_data()
    {
        QTest::addColumn<app::Answer>("answer");
        QTest::addColumn<int>("albumsLeft");
        QTest::newRow("yes") << app::Answer::Yes << 0;
        // Answering No keeps the album, its photo link and its icon.
        QTest::newRow("no") << app::Answer::No << 1;
    }
    void deletingAnAlbumAsksFirst()
    {
        QFETCH(app::Answer, answer);
        QFETCH(int, albumsLeft);
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("A"));
        test::putInAlbum(album, test::addPhoto());
        openWindow();
        m_window->selectAlbum(album);
        dialogs().answer(answer);
        trigger("mnuAlbumDelete");
        QCOMPARE(dialogs().lastTitle(), QStringLiteral("Delete Album"));
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("ARE SURE"));
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection")), albumsLeft);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), albumsLeft);
        QCOMPARE(m_window->icons()->rowCount(), albumsLeft);
    }

    // Two dividers exist, so Move would have a target. The silence here comes from having no
    // selected album, not from the single-divider rule.
    void albumCommandsWithoutASelectedAlbumDoNothing()
    {
        test::addDivider(First);
        test::addDivider(Second);
        test::addAlbumOnDivider(First, QStringLiteral("A"));
        openWindow();
        bool opened = false;
        // Replaces the shared album card hook, so opening the card is seen as a flag rather than a
        // window.
        app::ctx().showAlbumCard = [&](const QString &) { opened = true; };
        // None of these commands may ask anything or open the album card while no album is
        // selected.
        for (const char *name :
             {"mnuAlbumRename", "mnuAlbumMove", "mnuAlbumIcone", "mnuAlbumDelete", "View", "Thumbnail", "AlbumCard"})
            trigger(name);
        QVERIFY(dialogs().asked().isEmpty());
        QVERIFY(!opened);
    }

    // The album card hook receives the selected album's id, and it is called exactly once.
    void theAlbumCardOpensOnTheSelectedAlbum()
    {
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("A"));
        openWindow();
        QStringList opened;
        app::ctx().showAlbumCard = [&](const QString &id) { opened << id; };
        m_window->selectAlbum(album);
        trigger("AlbumCard");
        QCOMPARE(opened, QStringList{album});
    }

    // With 000001 and 000003 taken, the lowest free number is 2, so the new divider gets "000002".
    // It is appended as the third tab, at index 2, not placed between the others.
    void aNewDividerTakesTheLowestFreeNumberAtTheEnd()
    {
        test::addDivider(First, QStringLiteral("B"));
        test::addDivider(QStringLiteral("000003"), QStringLiteral("A"));
        openWindow();
        trigger("mnuTabAdd");
        QCOMPARE(m_window->tabCount(), 3);
        QCOMPARE(m_window->tabIdAt(2), Second);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab WHERE TabID = ?1"), {Second}), 1);
    }

    // With one divider left, the command only shows a refusal titled "Albums", answered with OK,
    // and the Tab table keeps its row.
    void theLastDividerCannotBeDeleted()
    {
        test::addDivider(First);
        openWindow();
        dialogs().answer(app::Answer::Ok);
        trigger("mnuTabDelete");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("You can't delete all the Dividers"));
        QCOMPARE(dialogs().lastTitle(), QStringLiteral("Albums"));
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), 1);
    }

    // The first question defaults to No. The second is asked only because the divider holds
    // albums. With Yes, the divider, its album and the album's person link all go; with No, all
    // stay.
    void deletingADividerWithAlbumsAsksTwice_data()
    {
        QTest::addColumn<app::Answer>("second");
        QTest::addColumn<int>("dividersLeft");
        QTest::newRow("yes") << app::Answer::Yes << 1;
        QTest::newRow("no") << app::Answer::No << 2;
    }
    void deletingADividerWithAlbumsAsksTwice()
    {
        QFETCH(app::Answer, second);
        QFETCH(int, dividersLeft);
        test::addDivider(First);
        test::addDivider(Second);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("A"));
        test::putInAlbum(album, test::addPhoto());
        test::addAlbumPerson(album, QStringLiteral("000001"));
        openWindow();
        // The first confirmation is always Yes, so the outcome rests on the second answer alone.
        dialogs().answer(app::Answer::Yes);
        dialogs().answer(second);
        trigger("mnuTabDelete");
        QCOMPARE(dialogs().asked().at(0).message.text, QStringLiteral("Delete the selected Album Divider"));
        QCOMPARE(dialogs().asked().at(0).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(dialogs().asked().at(1).message.text,
                 QStringLiteral(
                     "Album divider contains Albums\nDeleting it will permanently delete albums currently on the album "
                     "divider\nDo you want to delete the album divider ?"));
        QCOMPARE(m_window->tabCount(), dividersLeft);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Tab")), dividersLeft);
        // Each count is one less than the dividers left, because only the deleted divider held an
        // album, a person link and a photo.
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection")), dividersLeft - 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPeople")), dividersLeft - 1);
        // After a delete the window shows the remaining divider, Second.
        if (dividersLeft == 1)
            QCOMPARE(m_window->shownTabId(), Second);
    }

    // Albums saved, built or emptied elsewhere reach the window through the change notices only:
    // the divider on show is read once per change.
    void albumChangesElsewhereReadTheShownDividerOnce()
    {
        // Each modelReset of the icon model counts as one read of the shown divider.
        test::addDivider(First);
        test::addDivider(Second);
        openWindow();
        QSignalSpy reads(m_window->icons(), &QAbstractItemModel::modelReset);
        catalogue::Album album;
        album.name = QStringLiteral("Built");
        const QString built = catalogue::saveAlbum(album); // goes on the first divider, on show
        // Delivers the change notice; exactly one read must follow each change.
        QCoreApplication::processEvents();
        QCOMPARE(shownNames(), QStringList{QStringLiteral("Built")});
        QCOMPARE(reads.count(), 1);
        // Moving the album off the shown divider is another change, so the shown divider is read
        // once more and the count reaches 2.
        catalogue::moveAlbum(built, Second);
        QCoreApplication::processEvents();
        QVERIFY(shownNames().isEmpty());
        QCOMPARE(reads.count(), 2);
        // The window is deleted before the next change, so its notice arrives with no window to
        // read it. Nothing is checked afterwards, and cleanup finds m_window null.
        delete m_window.data();
        catalogue::renameAlbum(built, QStringLiteral("Gone")); // the window is gone: nothing to read
        QCoreApplication::processEvents();
    }

    // An empty album is refused with "Album is empty" and opens no thumbnails. The full album
    // opens them, titled with its name. While they are open, both Thumbnail and View are refused,
    // each refusal needing its own OK.
    void thumbnailsOpenOnlyForAnAlbumWithPhotos()
    {
        test::addDivider(First);
        const QString empty = test::addAlbumOnDivider(First, QStringLiteral("Empty"));
        const QString full = test::addAlbumOnDivider(First, QStringLiteral("Full"));
        test::putInAlbum(full, test::addPhoto());
        openWindow();
        m_window->selectAlbum(empty);
        dialogs().answer(app::Answer::Ok);
        trigger("Thumbnail");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Album is empty"));
        QVERIFY(!m_window->thumbnailsWindow());
        m_window->selectAlbum(full);
        trigger("Thumbnail");
        QVERIFY(m_window->thumbnailsWindow());
        QCOMPARE(m_window->thumbnailsWindow()->windowTitle(), QStringLiteral("Album Thumbnails (Full)"));
        m_window->selectAlbum(empty);
        dialogs().answer(app::Answer::Ok);
        trigger("Thumbnail");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Close previously opened Album Thumbnail first."));
        dialogs().answer(app::Answer::Ok);
        trigger("View");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Close previously opened Album Thumbnail first."));
    }

    // Deleting the album whose thumbnails are open is confirmed with Yes. The QPointer turns null
    // once the thumbnails window is destroyed, and QTRY allows for that happening through the
    // event loop.
    void deletingTheAlbumClosesItsThumbnails()
    {
        test::addDivider(First);
        const QString album = test::addAlbumOnDivider(First, QStringLiteral("Full"));
        test::putInAlbum(album, test::addPhoto());
        openWindow();
        m_window->selectAlbum(album);
        trigger("Thumbnail");
        QPointer<album::AlbumThumbnailsWindow> thumbnails = m_window->thumbnailsWindow();
        QVERIFY(thumbnails);
        dialogs().answer(app::Answer::Yes);
        trigger("mnuAlbumDelete");
        QTRY_VERIFY(!thumbnails);
    }
};

// QTEST_MAIN builds the application and runs every private slot as a test. init and cleanup run
// around each one, and each _data function feeds its rows to the test of the same name.
QTEST_MAIN(TestAlbumTabs)
#include "tst_albumtabs.moc"

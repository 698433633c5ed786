// Window placement in the settings store, and the loaded-window registry.
#include "app/appcontext.h"
#include "app/settings.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"
#include "testenvironment.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QCloseEvent>
#include <QWidget>

using namespace snv;

namespace {
// Reads one key of the window's placement section, with "none" when the key is absent, so a test
// can tell an unwritten key from a written one.
QString stored(int number, const QString &key)
{
    return app::GetSetting("Snapvale", ui::placementSection(number), key, "none");
}

// Makes a 200x150 top-level window named frmD<number> with placement installed. The number selects
// the settings section, so a second window with the same number reads what the first one wrote.
// Tests that write values directly use "Dialog\\D<number>", which must match placementSection.
std::unique_ptr<QWidget> placedWindow(int number, ui::Placement placement)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmD%1").arg(number));
    window->resize(200, 150);
    ui::installWindowPlacement(window.get(), number, placement);
    return window;
}
} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<test::TestEnvironment>(); }
    void cleanup()
    {
        // Deleting every top-level window first keeps windows from one test out of the next,
        // before the settings environment is reset.
        qDeleteAll(QApplication::topLevelWidgets());
        env.reset();
    }

    // The stored place is the inner rectangle, the one restored: a window reopens where it was
    // instead of creeping by its title bar's height at every open.
    void positionRoundTrip()
    {
        // Position-only placement: Left and Top are written when the window closes.
        auto first = placedWindow(20, ui::Placement::Position);
        first->show();
        first->setGeometry(QRect(QPoint(150, 120), first->size()));
        first->close();
        QCOMPARE(stored(20, "Left"), QString("150"));
        QCOMPARE(stored(20, "Top"), QString("120"));
        QCOMPARE(stored(20, "Width"), QString("none")); // a fixed window keeps no size

        // Three reopenings each land at 150,120 and leave Top at 120. If the frame's top were
        // stored instead, every open would move the window down by the title bar's height.
        for (int open = 0; open < 3; ++open) {
            auto again = placedWindow(20, ui::Placement::Position);
            again->show();
            QCOMPARE(again->geometry().topLeft(), QPoint(150, 120));
            again->close();
        }
        QCOMPARE(stored(20, "Top"), QString("120"));
    }

    void sizeAndStateRoundTrip()
    {
        auto first = placedWindow(22, ui::Placement::PositionAndSize);
        first->show();
        first->setGeometry(40, 60, 420, 310);
        // The stored WindowState is "0" for this normal window; the next test uses "2" to restore
        // a maximised one.
        QCOMPARE(stored(22, "Width"), QString("420")); // written at resize, before closing
        first->close();
        QCOMPARE(stored(22, "Left"), QString("40"));
        QCOMPARE(stored(22, "Height"), QString("310"));
        QCOMPARE(stored(22, "WindowState"), QString("0"));

        auto second = placedWindow(22, ui::Placement::PositionAndSize);
        second->show();
        QCOMPARE(second->geometry(), QRect(40, 60, 420, 310));
    }

    void maximisedStateIsRestoredAndNotOverwritten()
    {
        // Stores a 500x400 size with state 2. The window must open maximised, and showing it that
        // way must not write its maximised size over Width.
        app::SaveSetting("Snapvale", "Dialog\\D23", "Width", "500");
        app::SaveSetting("Snapvale", "Dialog\\D23", "Height", "400");
        app::SaveSetting("Snapvale", "Dialog\\D23", "WindowState", "2");
        auto window = placedWindow(23, ui::Placement::PositionAndSize);
        window->show();
        QVERIFY(window->isMaximized());
        QCOMPARE(stored(23, "WindowState"), QString("2"));
        QCOMPARE(stored(23, "Width"), QString("500"));
    }

    void storedFractionsAreRounded()
    {
        // Fractions are rounded to the nearest whole value: "100.6" gives 101 and "80.2" gives 80.
        app::SaveSetting("Snapvale", "Dialog\\D12", "Left", "100.6");
        app::SaveSetting("Snapvale", "Dialog\\D12", "Top", "80.2");
        auto window = placedWindow(12, ui::Placement::Position);
        window->show();
        QCOMPARE(window->geometry().topLeft(), QPoint(101, 80));
    }

    void unreadableValueKeepsCurrentPlace()
    {
        // Values are read again at each show. An unreadable Left keeps the current x of 30, while
        // the readable Top of 90 is applied.
        auto window = placedWindow(24, ui::Placement::Position);
        window->show();
        window->setGeometry(QRect(QPoint(30, 10), window->size()));
        window->hide();
        app::SaveSetting("Snapvale", "Dialog\\D24", "Left", "left edge");
        app::SaveSetting("Snapvale", "Dialog\\D24", "Top", "90");
        window->show();
        QCOMPARE(window->geometry().topLeft(), QPoint(30, 90));
    }

    void windowWithoutStoredPlaceIsPlacedByTheSystem()
    {
        // With nothing stored the window is left where the system puts it (WA_Moved stays off),
        // and that place is written when the window hides.
        auto window = placedWindow(25, ui::Placement::Position);
        window->show();
        QVERIFY(!window->testAttribute(Qt::WA_Moved));
        const QPoint shownAt = window->geometry().topLeft();
        window->hide();
        QCOMPARE(stored(25, "Left"), QString::number(shownAt.x()));
        QCOMPARE(stored(25, "Top"), QString::number(shownAt.y()));
    }

    // A place stored at the screen's corner is a place, not "none stored".
    void placeAtTheCornerIsRestored()
    {
        // A stored 0,0 counts as a stored place, so the window is moved. Its frame ends up at the
        // top left of the available area, title bar included.
        app::SaveSetting("Snapvale", "Dialog\\D27", "Left", "0");
        app::SaveSetting("Snapvale", "Dialog\\D27", "Top", "0");
        auto window = placedWindow(27, ui::Placement::Position);
        window->show();
        QVERIFY(window->testAttribute(Qt::WA_Moved));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->frameGeometry().topLeft(), screen.topLeft());
    }

    // Stored places and sizes that leave part of the frame off the screen are brought wholly
    // onto it, also when only the bottom or the size is out.
    void wholeFrameIsBroughtOntoTheScreen_data()
    {
        // A Top of "-1" is replaced below by the screen's bottom minus 100, so a 150 px tall
        // window always reaches below the screen, whatever its size.
        QTest::addColumn<QStringList>("place"); // Left, Top, Width, Height
        QTest::newRow("far away") << QStringList{"-5000", "90000", "200", "150"};
        QTest::newRow("bottom off") << QStringList{"10", "-1", "200", "150"};
        QTest::newRow("taller than the screen") << QStringList{"10", "10", "300", "9000"};
        QTest::newRow("wider than the screen") << QStringList{"0", "20", "9000", "100"};
    }

    void wholeFrameIsBroughtOntoTheScreen()
    {
        QFETCH(QStringList, place);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QStringList keys{"Left", "Top", "Width", "Height"};
        // Writes all four keys into window 19's section before the window is created.
        for (int i = 0; i < keys.size(); ++i)
            app::SaveSetting("Snapvale", "Dialog\\D19", keys.at(i),
                             place.at(i) == "-1" ? QString::number(screen.bottom() - 100) : place.at(i));
        auto window = placedWindow(19, ui::Placement::PositionAndSize);
        window->show();
        // The whole frame, title bar included, must lie inside the available area, whichever of
        // place or size was out.
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
    }

    // A window opened at its designed size on a smaller screen is made to fit.
    void designedSizeFitsTheScreen()
    {
        // A 5000 px tall designed size must be reduced until the frame fits within the available
        // height.
        auto window = placedWindow(26, ui::Placement::PositionAndSize);
        window->resize(700, 5000);
        window->show();
        QVERIFY(window->frameGeometry().height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
    }

    // The frame margins are 4 left, 20 top, 4 right and 4 bottom, so the client area of the first
    // screen spans x 4..995 and y 20..595.
    void placeOnScreen_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("placed");
        // Two screens side by side: 0..999 and 1000..1799 wide; a frame of 4 px with a 20 px title.
        QTest::newRow("on first screen") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        QTest::newRow("on second screen") << QRect(1200, 50, 300, 200) << QRect(1200, 50, 300, 200);
        // The client area covers x 900..1199, which is 100 px on the first screen and 200 px on
        // the second. It moves to the second screen, whose left edge 1000 plus the 4 px frame
        // gives 1004.
        QTest::newRow("straddling goes where most of it is") << QRect(900, 30, 300, 200) << QRect(1004, 30, 300, 200);
        // A top of 5 would put the 20 px title bar above the screen, so the client area moves down
        // to 20.
        QTest::newRow("title bar above the screen") << QRect(100, 5, 300, 200) << QRect(100, 20, 300, 200);
        // The client's bottom may reach 600 - 4 = 596 at most, so a 200 px tall area starts at
        // 396.
        QTest::newRow("bottom below the screen") << QRect(100, 500, 300, 200) << QRect(100, 396, 300, 200);
        QTest::newRow("left of every screen") << QRect(-500, 100, 300, 200) << QRect(4, 100, 300, 200);
        QTest::newRow("below second screen") << QRect(1300, 900, 300, 200) << QRect(1300, 396, 300, 200);
        // The nearest screen is the second one. Its right edge 1800 minus the 4 px frame and the
        // 300 px width gives x 1496, and y is 396 as above.
        QTest::newRow("far away goes to the nearest") << QRect(9000, 9000, 300, 200) << QRect(1496, 396, 300, 200);
        QTest::newRow("far left goes to the first") << QRect(-9000, 200, 300, 200) << QRect(4, 200, 300, 200);
        // The first screen's client area holds at most 1000 - 8 = 992 by 600 - 24 = 576, so the
        // rectangle is shrunk to that size and placed at 4,20.
        QTest::newRow("larger than the screen is made smaller") << QRect(-50, -50, 1200, 900) << QRect(4, 20, 992, 576);
    }

    void placeOnScreen()
    {
        QFETCH(QRect, client);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 0, 1000, 600), QRect(1000, 0, 800, 600)};
        // The screens are passed in, so the result doesn't depend on the screens of the machine
        // running the test.
        QCOMPARE(snv::ui::placeOnScreen(client, QMargins(4, 20, 4, 4), screens), placed);
    }

    void tiledFramesNeitherOverlapNorLeaveTheScreen_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("four") << 4;
    }

    // For each count, the frames must lie on the screen, stay off the toolbar's area, be at least
    // 400x300 each and not overlap one another.
    void tiledFramesNeitherOverlapNorLeaveTheScreen()
    {
        QFETCH(int, count);
        const QRect screen(0, 0, 1280, 1000);
        const QRect toolbar(0, 0, 420, 60);
        const QList<QRect> frames = ui::tiledFrames(screen, toolbar, count);
        QCOMPARE(frames.size(), count);
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(screen.contains(frames.at(i)));
            QVERIFY(!frames.at(i).intersects(toolbar));
            QVERIFY(frames.at(i).width() >= 400 && frames.at(i).height() >= 300);
            for (int j = i + 1; j < frames.size(); ++j)
                QVERIFY(!frames.at(i).intersects(frames.at(j)));
        }
    }

    void clearOf_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("taken");
        QTest::addColumn<QRect>("placed");
        const QRect top(0, 0, 420, 60);
        // A frame at x 500 doesn't meet the toolbar's x 0..419, so it stays where it is.
        QTest::newRow("clear of it stays") << QRect(500, 0, 300, 200) << top << QRect(500, 0, 300, 200);
        // An overlapping frame keeps its left edge and moves to y 68, which is 8 px below the 60
        // px toolbar.
        QTest::newRow("over it at the top left goes below") << QRect(0, 0, 300, 200) << top << QRect(0, 68, 300, 200);
        QTest::newRow("over its middle keeps its left") << QRect(100, 20, 300, 200) << top << QRect(100, 68, 300, 200);
        // The toolbar covers y 940..999, so the frame goes above it, ending 8 px short: 940 - 8 -
        // 200 = 732.
        QTest::newRow("toolbar at the bottom goes above")
            << QRect(0, 900, 300, 200) << QRect(0, 940, 420, 60) << QRect(0, 732, 300, 200);
        // Once moved below, the frame may be at most 1000 - 68 = 932 tall.
        QTest::newRow("too tall is made shorter") << QRect(0, 0, 300, 1200) << top << QRect(0, 68, 300, 932);
        // The frame overlaps the toolbar, so it goes to y 68. It is also pulled in from the right
        // edge to 1280 - 300 = 980.
        QTest::newRow("off the right is brought in")
            << QRect(1200, 0, 300, 200) << QRect(1000, 0, 280, 60) << QRect(980, 68, 300, 200);
    }
    void clearOf()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, taken);
        QFETCH(QRect, placed);
        // Every row uses a 1280x1000 screen.
        QCOMPARE(snv::ui::clearOf(frame, taken, QRect(0, 0, 1280, 1000)), placed);
    }

    // A window opened for the first time, with or without a parent, opens below the toolbar.
    void aNewWindowOpensClearOfTheToolbar_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("no parent") << false;
        QTest::newRow("the toolbar as parent") << true;
    }
    void aNewWindowOpensClearOfTheToolbar()
    {
        QFETCH(bool, withParent);
        // The frameless toolbar at 0,0 is registered as the main toolbar. Window 40 has nothing
        // stored, and its whole frame must miss the toolbar's frame, whether or not the toolbar is
        // its parent.
        QWidget toolbar(nullptr, Qt::FramelessWindowHint);
        toolbar.setGeometry(0, 0, 420, 60);
        toolbar.show();
        app::ctx().mainToolbar = &toolbar;
        auto window = std::make_unique<QWidget>(withParent ? &toolbar : nullptr, Qt::Window);
        window->setObjectName(QStringLiteral("frmD40"));
        window->resize(300, 200);
        ui::installWindowPlacement(window.get(), 40, ui::Placement::Position);
        window->show();
        QVERIFY(!window->frameGeometry().intersects(toolbar.frameGeometry()));
        window.reset();
        // Clearing the context's pointer keeps later tests from reaching this toolbar, which lives
        // only on this function's stack.
        app::ctx().mainToolbar = nullptr;
    }

    void isWindowLoadedByExactName()
    {
        // The match is exact and case-sensitive: "frmalbum" and a longer name that starts with it
        // don't count. A window counts from its creation, stays loaded while hidden, and stops
        // counting once deleted.
        QVERIFY(!ui::IsWindowLoaded("frmAlbum"));
        auto album = std::make_unique<QWidget>();
        album->setObjectName("frmAlbum");
        QVERIFY(ui::IsWindowLoaded("frmAlbum")); // loaded before it is shown
        QVERIFY(!ui::IsWindowLoaded("frmalbum"));
        QVERIFY(!ui::IsWindowLoaded("frmAlbumThumbnails"));
        album->show();
        album->hide();
        QVERIFY(ui::IsWindowLoaded("frmAlbum")); // hidden, not unloaded
        album.reset();
        QVERIFY(!ui::IsWindowLoaded("frmAlbum"));
    }

    void controlsAreNotWindows()
    {
        QWidget window;
        window.setObjectName("frmToolbar");
        // A child widget carrying a window's name is not a window, so it doesn't count as loaded.
        auto *control = new QWidget(&window);
        control->setObjectName("frmPhotoCard");
        QVERIFY(ui::IsWindowLoaded("frmToolbar"));
        QVERIFY(!ui::IsWindowLoaded("frmPhotoCard"));
    }

    void closedDeleteOnCloseWindowIsUnloaded()
    {
        // With the registry installed, closing a WA_DeleteOnClose window makes it count as
        // unloaded at once. The QPointer then shows the deferred deletion really happens.
        ui::installWindowRegistry();
        auto *card = new QWidget;
        card->setObjectName("frmPhotoCard");
        card->setAttribute(Qt::WA_DeleteOnClose);
        card->show();
        QVERIFY(ui::IsWindowLoaded("frmPhotoCard"));
        QPointer<QWidget> watch(card);
        card->close();
        QVERIFY(!ui::IsWindowLoaded("frmPhotoCard")); // before its deferred deletion ran
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!ui::IsWindowLoaded("frmPhotoCard"));
    }

    void refusedCloseKeepsWindowLoaded()
    {
        ui::installWindowRegistry();
        struct Refusing : QWidget {
            void closeEvent(QCloseEvent *event) override { event->ignore(); }
        } card;
        card.setObjectName("frmAlbumCard");
        card.setAttribute(Qt::WA_DeleteOnClose);
        card.show();
        // The close event is ignored, so close() returns false and the window stays loaded.
        QVERIFY(!card.close());
        QVERIFY(ui::IsWindowLoaded("frmAlbumCard"));
        card.setAttribute(Qt::WA_DeleteOnClose, false); // it lives on the stack
    }

    void contextHookAsksTheRegistry()
    {
        // Installing the registry sets the context's isWindowLoaded hook, which answers as
        // IsWindowLoaded does: true for the existing thumbnails window and false for a name no
        // window has.
        ui::installWindowRegistry();
        QWidget thumbnails;
        thumbnails.setObjectName("frmAlbumThumbnails");
        QVERIFY(app::ctx().isWindowLoaded);
        QVERIFY(app::ctx().isWindowLoaded("frmAlbumThumbnails"));
        QVERIFY(!app::ctx().isWindowLoaded("frmAlbumCard"));
    }
};

// Runs the slots with a QApplication, which the windows and screens need.
QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"

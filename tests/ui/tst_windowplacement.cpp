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
QString stored(int number, const QString &key) { return GetSetting("Snapvale", placementSection(number), key, "none"); }

std::unique_ptr<QWidget> placedWindow(int number, Placement placement)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmD%1").arg(number));
    window->resize(200, 150);
    installWindowPlacement(window.get(), number, placement);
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
        qDeleteAll(QApplication::topLevelWidgets());
        env.reset();
    }

    void positionRoundTrip()
    {
        auto first = placedWindow(20, Placement::Position);
        first->show();
        first->move(150, 120);
        first->close();
        QCOMPARE(stored(20, "Left"), QString("150"));
        QCOMPARE(stored(20, "Top"), QString("120"));
        QCOMPARE(stored(20, "Width"), QString("none")); // a fixed window keeps no size

        auto second = placedWindow(20, Placement::Position);
        second->show();
        QCOMPARE(second->pos(), QPoint(150, 120));
    }

    void sizeAndStateRoundTrip()
    {
        auto first = placedWindow(22, Placement::PositionAndSize);
        first->show();
        first->move(40, 60);
        first->resize(420, 310);
        QCOMPARE(stored(22, "Width"), QString("420")); // written at resize, before closing
        first->close();
        QCOMPARE(stored(22, "Left"), QString("40"));
        QCOMPARE(stored(22, "Height"), QString("310"));
        QCOMPARE(stored(22, "WindowState"), QString("0"));

        auto second = placedWindow(22, Placement::PositionAndSize);
        second->show();
        QCOMPARE(second->pos(), QPoint(40, 60));
        QCOMPARE(second->size(), QSize(420, 310));
    }

    void maximisedStateIsRestoredAndNotOverwritten()
    {
        SaveSetting("Snapvale", "Dialog\\D23", "Width", "500");
        SaveSetting("Snapvale", "Dialog\\D23", "Height", "400");
        SaveSetting("Snapvale", "Dialog\\D23", "WindowState", "2");
        auto window = placedWindow(23, Placement::PositionAndSize);
        window->show();
        QVERIFY(window->isMaximized());
        QCOMPARE(stored(23, "WindowState"), QString("2"));
        QCOMPARE(stored(23, "Width"), QString("500"));
    }

    void storedFractionsAreRounded()
    {
        SaveSetting("Snapvale", "Dialog\\D12", "Left", "100.6");
        SaveSetting("Snapvale", "Dialog\\D12", "Top", "80.2");
        auto window = placedWindow(12, Placement::Position);
        window->show();
        QCOMPARE(window->pos(), QPoint(101, 80));
    }

    void unreadableValueKeepsCurrentPlace()
    {
        auto window = placedWindow(24, Placement::Position);
        window->show();
        window->move(30, 10);
        window->hide();
        SaveSetting("Snapvale", "Dialog\\D24", "Left", "left edge");
        SaveSetting("Snapvale", "Dialog\\D24", "Top", "90");
        window->show();
        QCOMPARE(window->pos(), QPoint(30, 90));
    }

    void windowWithoutStoredPlaceIsPlacedByTheSystem()
    {
        auto window = placedWindow(25, Placement::Position);
        window->show();
        QVERIFY(!window->testAttribute(Qt::WA_Moved));
        const QPoint shownAt = window->pos();
        window->hide();
        QCOMPARE(stored(25, "Left"), QString::number(shownAt.x()));
        QCOMPARE(stored(25, "Top"), QString::number(shownAt.y()));
    }

    void offScreenPlaceIsBroughtBack()
    {
        SaveSetting("Snapvale", "Dialog\\D19", "Left", "-5000");
        SaveSetting("Snapvale", "Dialog\\D19", "Top", "90000");
        auto window = placedWindow(19, Placement::Position);
        window->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(window->frameGeometry()), "window not on the screen");
    }

    void visibleTopLeft_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("topLeft");
        // Two screens side by side: 0..999 and 1000..1799 wide.
        QTest::newRow("on first screen") << QRect(100, 100, 300, 200) << QPoint(100, 100);
        QTest::newRow("on second screen") << QRect(1200, 50, 300, 200) << QPoint(1200, 50);
        QTest::newRow("straddling, top middle on a screen") << QRect(900, 10, 300, 200) << QPoint(900, 10);
        QTest::newRow("left of every screen") << QRect(-500, 100, 300, 200) << QPoint(0, 100);
        QTest::newRow("below second screen") << QRect(1300, 900, 300, 200) << QPoint(1300, 400);
        QTest::newRow("above, mostly over second") << QRect(1100, -150, 300, 200) << QPoint(1100, 0);
        QTest::newRow("far away goes to the nearest") << QRect(9000, 9000, 300, 200) << QPoint(1500, 400);
        QTest::newRow("far left goes to the first") << QRect(-9000, 200, 300, 200) << QPoint(0, 200);
        QTest::newRow("larger than the screen") << QRect(-50, -50, 1200, 900) << QPoint(0, 0);
    }

    void visibleTopLeft()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, topLeft);
        const QList<QRect> screens{QRect(0, 0, 1000, 600), QRect(1000, 0, 800, 600)};
        QCOMPARE(snv::visibleTopLeft(frame, screens), topLeft);
    }

    void isWindowLoadedByExactName()
    {
        QVERIFY(!IsWindowLoaded("frmAlbum"));
        auto album = std::make_unique<QWidget>();
        album->setObjectName("frmAlbum");
        QVERIFY(IsWindowLoaded("frmAlbum")); // loaded before it is shown
        QVERIFY(!IsWindowLoaded("frmalbum"));
        QVERIFY(!IsWindowLoaded("frmAlbumThumbnails"));
        album->show();
        album->hide();
        QVERIFY(IsWindowLoaded("frmAlbum")); // hidden, not unloaded
        album.reset();
        QVERIFY(!IsWindowLoaded("frmAlbum"));
    }

    void controlsAreNotWindows()
    {
        QWidget window;
        window.setObjectName("frmToolbar");
        auto *control = new QWidget(&window);
        control->setObjectName("frmPhotoCard");
        QVERIFY(IsWindowLoaded("frmToolbar"));
        QVERIFY(!IsWindowLoaded("frmPhotoCard"));
    }

    void closedDeleteOnCloseWindowIsUnloaded()
    {
        installWindowRegistry();
        auto *card = new QWidget;
        card->setObjectName("frmPhotoCard");
        card->setAttribute(Qt::WA_DeleteOnClose);
        card->show();
        QVERIFY(IsWindowLoaded("frmPhotoCard"));
        QPointer<QWidget> watch(card);
        card->close();
        QVERIFY(!IsWindowLoaded("frmPhotoCard")); // before its deferred deletion ran
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!IsWindowLoaded("frmPhotoCard"));
    }

    void refusedCloseKeepsWindowLoaded()
    {
        installWindowRegistry();
        struct Refusing : QWidget {
            void closeEvent(QCloseEvent *event) override { event->ignore(); }
        } card;
        card.setObjectName("frmAlbumCard");
        card.setAttribute(Qt::WA_DeleteOnClose);
        card.show();
        QVERIFY(!card.close());
        QVERIFY(IsWindowLoaded("frmAlbumCard"));
        card.setAttribute(Qt::WA_DeleteOnClose, false); // it lives on the stack
    }

    void contextHookAsksTheRegistry()
    {
        installWindowRegistry();
        QWidget thumbnails;
        thumbnails.setObjectName("frmAlbumThumbnails");
        QVERIFY(ctx().isWindowLoaded);
        QVERIFY(ctx().isWindowLoaded("frmAlbumThumbnails"));
        QVERIFY(!ctx().isWindowLoaded("frmAlbumCard"));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"

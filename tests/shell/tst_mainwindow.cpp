// The main window: toolbar and menus, reduce and restore, what it writes at exit, reopening
// the tools, the password gate and compaction.
#include "catalogueseed.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "components/imageexplorer.h"
#include "components/imagesorter.h"
#include "components/notesbinder.h"
#include "components/printpreview.h"
#include "components/toolset.h"
#include "data/compaction.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "data/imagestore.h"
#include "datachildprocess.h"
#include "compactwindow.h"
#include "datasetopening.h"
#include "album/albumtabswindow.h"
#include "mainwindow.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/windowregistry.h"
#include "ui/helpwindow.h"
#include "components/imageviewer.h"
#include "app/passwordhash.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QCloseEvent>
#include <QScreen>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace snv;
using namespace snv::shell;

// Qt Test suite for the main window. Each private slot is a test, and the data slots feed rows to
// the test of the same name. init and cleanup run around every test, so each one starts with a
// fresh TestEnvironment and a new, empty data set.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Walks every top-level widget and returns the first one whose objectName matches, or nullptr.
    // It does not check visibility, so a hidden window with that name also counts.
    static QWidget *topLevel(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == name)
                return top;
        return nullptr;
    }

    // Created in init and dropped in cleanup. Tests use its dialogs() to queue scripted answers
    // and to read back what was asked, and root() and dataFolder() to build file paths.
    std::unique_ptr<test::TestEnvironment> m_env;

    // Reads one key of the General\Loaded group under the application title. The "unset" default
    // tells a key that was never written apart from one written as "0".
    static QString loaded(const QString &key)
    {
        return app::GetSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), key, QStringLiteral("unset"));
    }

    // All caption-strip buttons share the objectName cmdCaption and differ only in their Index
    // property. From the tooltips checked below, 1 closes, 2 reduces and 3 minimizes. Returns
    // nullptr when no button carries the index.
    static QToolButton *captionButton(MainWindow &w, int index)
    {
        for (QToolButton *b : w.findChildren<QToolButton *>(QStringLiteral("cmdCaption")))
            if (b->property("Index").toInt() == index)
                return b;
        return nullptr;
    }

private Q_SLOTS:
    // A QVERIFY failing here fails the current test before its body runs, so no test runs without
    // an open data set.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }
    // Dropping the environment after each test keeps settings, dialogs and data files from leaking
    // into the next test.
    void cleanup() { m_env.reset(); }

    // Collects objectName, tooltip and accessible name per action in toolbar order, so the same
    // position in the three lists always refers to the same button.
    void toolbarButtonsInOrder()
    {
        MainWindow w;
        QStringList keys, tips, spoken;
        auto *toolbar = test::requireChild<QToolBar>(w, QStringLiteral("Toolbar"));
        for (QAction *a : toolbar->actions()) {
            keys << a->objectName();
            tips << a->toolTip();
            // The accessible name sits on the button Qt created for the action, which
            // widgetForAction returns, and not on the QAction itself.
            spoken << toolbar->widgetForAction(a)->accessibleName();
        }
        // Screen readers hear what a button opens, not its key.
        QCOMPARE(spoken,
                 (QStringList{"PhotoCard", "AlbumCard", "Albums", "Image Explorer", "Notes", "Print Preview",
                              "Image Sorter", "Tools", "Mail or Web", "Libraries", "Help"}));
        QCOMPARE(keys,
                 (QStringList{"PhotoCard", "AlbumCard", "Album", "Explorer", "Notes", "Print", "ImageSort", "Tools",
                              "Mail", "Library", "Help"}));
        // Only the first ten tooltips are compared, so the eleventh button, Help, is not checked
        // here.
        QCOMPARE(tips.mid(0, 10),
                 (QStringList{"PhotoCard", "AlbumCard", "Albums", "Image Explorer Tool", "Notes Pad Tool",
                              "Image Pad Tool", "Image Sorting Tool", "Tools", "Open Mail or Internet Browser",
                              "Occasion / Content Names Library"}));
        // The window draws its own caption strip, which reduceAndRestore exercises, so it must
        // have no system frame.
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    }

    // Each expected entry is "objectName=text", and '&' marks the mnemonic letter. A separator
    // shows up with empty text, as in "mnuHelpBar1=".
    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("caption") << "mnuCaption"
                                 << QStringList{"mnuCaptionReduce=&Reduce", "mnuCaptionMinimize=&Minimize",
                                                "mnuCaptionClose=&Close"};
        QTest::newRow("mail") << "mnuMail"
                              << QStringList{"mnuTellAFriend=Tell A &Friend", "mnuNewEmail=&Mail Message",
                                             "mnuInternetBrowser=&Internet Browser"};
        QTest::newRow("library") << "mnuLibrary"
                                 << QStringList{"mnuOccasionLibrary=Occasion", "mnuContentLibrary=Content Names"};
        QTest::newRow("tools") << "mnuTools" << QStringList{"mnuToolsMaintenance=&Maintenance...",
                                                            "mnuToolsFingerprint=&Fingerprint All Images",
                                                            "mnuToolsVerify=&Verify All Images",
                                                            "mnuToolsFindMissing=Find &Missing Images",
                                                            "mnuEnablePassword=Enable Content &Password",
                                                            "mnuChangePassword=&Change Content Password"};
        QTest::newRow("help") << "mnuHelp"
                              << QStringList{"mnuHelpTopic=&Contents",
                                             "mnuHelpBar1=", "mnuWWWHomepage=Snapvale on the &Web",
                                             "mnuHelpAbout=&About"};
    }

    // Because QCOMPARE compares whole lists, a missing, extra or reordered menu item fails the
    // row.
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        MainWindow w;
        QStringList seen;
        for (QAction *a : w.menu(menu)->actions())
            seen << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(seen, items);
    }

    void libraryMenuOpensTheLibraries_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("occasions") << "mnuOccasionLibrary"
                                   << "frmOccasion";
        QTest::newRow("people") << "mnuContentLibrary"
                                << "frmPeople";
    }

    // The library windows open modal, so trigger() does not return until they close. The
    // zero-delay timer is queued before the trigger and fires inside the modal's own event loop.
    // It records the modal's name and closes it, which lets trigger() return. If nothing modal
    // opened, seen stays empty and the compare fails.
    void libraryMenuOpensTheLibraries()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        MainWindow w;
        QString seen;
        QTimer::singleShot(0, this, [&seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                modal->close();
            }
        });
        w.menuItem(item)->trigger();
        QCOMPARE(seen, window);
    }

    // Seeds one card, then clicks the PhotoCard button and looks for a visible frmPhotoCard among
    // the top-level windows. The filename field proves the window opened at that card. The window
    // is closed at the end so it does not linger into the next test.
    void photoCardButtonOpensTheCardWindow()
    {
        test::addCard(1, {{"FileName", QStringLiteral("first.jpg")}});
        MainWindow w;
        w.toolbarAction(QStringLiteral("PhotoCard"))->trigger();
        QWidget *card = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmPhotoCard") && top->isVisible())
                card = top;
        QVERIFY(card);
        QCOMPARE(test::requireChild<QLineEdit>(card, QStringLiteral("txtFileName"))->text(),
                 QStringLiteral("first.jpg"));
        card->close();
    }

    // The same check for the AlbumCard button: album 1 is seeded and its name must show in the
    // album card window.
    void albumCardButtonOpensTheAlbumCardWindow()
    {
        test::addAlbum(1, {{"AlbumName", QStringLiteral("Coast")}});
        MainWindow w;
        QVERIFY(app::ctx().showAlbumCard); // the album tabs window opens albums through it
        w.toolbarAction(QStringLiteral("AlbumCard"))->trigger();
        QWidget *card = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmAlbumCard") && top->isVisible())
                card = top;
        QVERIFY(card);
        QCOMPARE(test::requireChild<QLineEdit>(card, QStringLiteral("txtAlbumName"))->text(), QStringLiteral("Coast"));
        card->close();
    }

    // The window is created on the heap so that close() runs its exit handling, with the album
    // tabs open, before the explicit delete.
    void albumButtonOpensTheAlbumTabsAndClosingRemembersThem()
    {
        auto *w = new MainWindow;
        w->show();
        w->toolbarAction(QStringLiteral("Album"))->trigger();
        QWidget *albums = topLevel(QStringLiteral("frmAlbum"));
        QVERIFY(albums && albums->isVisible());
        // A second click must reuse the open album tabs window rather than create another, which
        // the compare against showAlbums() confirms.
        w->toolbarAction(QStringLiteral("Album"))->trigger(); // the same window again
        // The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(static_cast<QWidget *>(w->showAlbums()), albums);
        QVERIFY(w->close());
        // Closing with the album tabs open records Album as "1" for the next start.
        QCOMPARE(loaded(QStringLiteral("Album")), QStringLiteral("1"));
        delete w;
    }

    // The explorer asks its questions through signals whose last argument is filled in by
    // reference. Two cards share a.jpg in /p, so the count is 2, the file exists, and the ID is
    // card 1's, written zero-padded to six digits as "000001".
    void explorerQuestionsAreAnsweredFromTheCards()
    {
        for (int id : {1, 2})
            test::addCard(id, {{"FileName", QStringLiteral("a.jpg")}, {"FolderName", QStringLiteral("/p")}});
        MainWindow w;
        components::ImageExplorer &explorer = w.tools().explorer();
        int count = -1;
        // In the same thread the default connection calls the main window's slot directly, so
        // count already holds the answer on the next line.
        Q_EMIT explorer.photoCardCount(QStringLiteral("a.jpg"), QStringLiteral("/p"), count);
        QCOMPARE(count, 2);
        bool exists = false;
        Q_EMIT explorer.photoCardExist(QStringLiteral("a.jpg"), QStringLiteral("/p"), exists);
        QVERIFY(exists);
        QString id;
        Q_EMIT explorer.photoCardID(QStringLiteral("a.jpg"), QStringLiteral("/p"), id);
        QCOMPARE(id, QStringLiteral("000001"));
    }

    // Adding several files, No to All at the first image that has cards answers for the rest of
    // them; a file without cards is added all the same, and the next batch asks again.
    void severalFilesAnswerForAll()
    {
        // a.jpg and b.jpg already have cards; c.jpg has none.
        test::addCard(1, {{"FileName", QStringLiteral("a.jpg")}, {"FolderName", QStringLiteral("/p")}});
        test::addCard(2, {{"FileName", QStringLiteral("b.jpg")}, {"FolderName", QStringLiteral("/p")}});
        MainWindow w;
        components::ImageExplorer &explorer = w.tools().explorer();
        // Counts Photo rows by file name straight from the database, so the check does not go
        // through any window.
        const auto cardsOf = [](const char *file) {
            return data::currentDataSet()
                .db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FileName = ?1"), {QString::fromLatin1(file)})
                .toInt();
        };
        // Only one answer is queued. A second prompt in this batch would have nothing scripted,
        // and the later size check of 1 would fail.
        m_env->dialogs().answer(app::Answer::NoToAll);
        Q_EMIT explorer.photoCardAdd(QStringLiteral("a.jpg"), QStringLiteral("/p"), true);
        QCOMPARE(m_env->dialogs().asked().last().message.buttons, app::Buttons::YesNoToAll);
        // The prompt offers Yes, No and the to-All choices, with No as its default button.
        QCOMPARE(m_env->dialogs().asked().last().message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        // b.jpg has a card but is not asked about, because NoToAll answers for the rest of the
        // batch. c.jpg has no card, so it is added without a prompt.
        Q_EMIT explorer.photoCardAdd(QStringLiteral("b.jpg"), QStringLiteral("/p"), true);
        Q_EMIT explorer.photoCardAdd(QStringLiteral("c.jpg"), QStringLiteral("/p"), true);
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        // Worked through: a and b keep their single cards (1, 1), and c gets its first card (1).
        QCOMPARE((QList<int>{cardsOf("a.jpg"), cardsOf("b.jpg"), cardsOf("c.jpg")}), (QList<int>{1, 1, 1}));
        // Ending the batch clears the remembered NoToAll. The next add of a.jpg asks again, and
        // Yes adds a second card, so the count becomes 2.
        Q_EMIT explorer.photoCardAddDone();
        m_env->dialogs().answer(app::Answer::Yes);
        Q_EMIT explorer.photoCardAdd(QStringLiteral("a.jpg"), QStringLiteral("/p"), true);
        QCOMPARE(m_env->dialogs().asked().size(), 2);
        QCOMPARE(cardsOf("a.jpg"), 2);
    }

    // With the database closed, the add fails inside the main window's slot. The failure is shown
    // in the error-reporting dialog, whose message starts with an Area line naming the explorer
    // and ending in CRLF.
    void explorerEventFailuresAreReported()
    {
        MainWindow w;
        data::currentDataSet().db().close(); // every statement now fails
        // One Ok is queued for that error dialog.
        m_env->dialogs().answer(app::Answer::Ok);
        Q_EMIT w.tools().explorer().photoCardAdd(QStringLiteral("a.jpg"), QStringLiteral("/p"), true);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale Error Reporting"));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Area: Snapvale, Image Explorer\r\n")));
    }

    // Builds a minimal freedesktop icon theme on disk: an index.theme declaring one 24x24
    // directory and one magenta PNG named internet-mail.
    void toolbarIconsComeFromTheIconTheme()
    {
        // A theme with one icon: that button uses it, every other one its own.
        const QString themes = m_env->root() + QStringLiteral("/icons");
        QVERIFY(QDir().mkpath(themes + QStringLiteral("/Tiny/24x24/apps")));
        QFile index(themes + QStringLiteral("/Tiny/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Tiny\nDirectories=24x24/apps\n\n[24x24/apps]\nSize=24\n");
        index.close();
        QImage mail(24, 24, QImage::Format_ARGB32);
        mail.fill(Qt::magenta);
        QVERIFY(mail.save(themes + QStringLiteral("/Tiny/24x24/apps/internet-mail.png")));
        // The theme search paths and name are global to QIcon. They are saved here and restored by
        // the scope guard, even when a QVERIFY returns early.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(searchPaths);
            QIcon::setThemeName(theme);
        });
        QIcon::setThemeSearchPaths({themes});
        QIcon::setThemeName(QStringLiteral("Tiny"));
        MainWindow w;

        // The Mail button takes its icon from the theme by name, so the icon's name reports the
        // theme entry.
        QCOMPARE(w.toolbarAction(QStringLiteral("Mail"))->icon().name(), QStringLiteral("internet-mail"));
        // Each button looks different from every other one (no shared folder, no stray disk).
        QList<QImage> pictures;
        // Rendering every button at 24x24 and converting to one pixel format lets QImage's
        // pixel-wise equality detect two buttons that look the same.
        for (QAction *action : test::requireChild<QToolBar>(w, QStringLiteral("Toolbar"))->actions()) {
            const QImage picture = action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!picture.isNull(), qPrintable(action->objectName() + QStringLiteral(" has no icon")));
            QVERIFY2(!pictures.contains(picture),
                     qPrintable(action->objectName() + QStringLiteral(" looks like another button")));
            pictures << picture;
        }
        // Together with the per-button checks, this proves all 11 buttons have distinct, non-null
        // icons.
        QCOMPARE(pictures.size(), 11);
    }

    // Caption button 2 toggles the reduced state. Reduced, the window is shorter, the button's
    // Symbol property changes from "3" to "4", and its tooltip flips between Close and Open
    // Toolbar.
    void reduceAndRestore()
    {
        MainWindow w;
        w.show();
        const int height = w.height();
        QToolButton *reduce = captionButton(w, 2);
        QCOMPARE(reduce->toolTip(), QStringLiteral("Close Toolbar"));
        reduce->click();
        QVERIFY(w.isReduced());
        QVERIFY(w.height() < height);
        QCOMPARE(reduce->property("Symbol").toString(), QStringLiteral("4"));
        QCOMPARE(reduce->toolTip(), QStringLiteral("Open Toolbar"));
        // The strip keeps its height and its title shows whole.
        const QWidget *strip = test::requireChild<QWidget>(w, QStringLiteral("picCaption"));
        const QLabel *title = strip->findChild<QLabel *>();
        // QTRY_COMPARE polls until the layout settles after the resize, because the strip's height
        // may not be final right after the click.
        QTRY_COMPARE(strip->height(), strip->sizeHint().height());
        QVERIFY(title->height() >= title->sizeHint().height());
        QVERIFY(title->width() >= title->sizeHint().width());
        // The caption menu's Reduce item toggles the same state. Here it restores the original
        // height and the button's symbol.
        w.menuItem(QStringLiteral("mnuCaptionReduce"))->trigger();
        QCOMPARE(w.height(), height);
        QCOMPARE(reduce->property("Symbol").toString(), QStringLiteral("3"));
        QCOMPARE(captionButton(w, 1)->toolTip(), QStringLiteral("Close Snapvale"));
        QCOMPARE(captionButton(w, 3)->toolTip(), QStringLiteral("Minimize Toolbar"));
    }

    // Building the window writes the PcfKey parameter into the data set with this fixed default
    // value.
    void storesTheDefaultPcfKey()
    {
        MainWindow w;
        QCOMPARE(data::ParameterValue(data::currentDataSet().db(), data::parameter::PcfKey),
                 QStringLiteral("Tavernix-K3917q-Wumbo-#-582!"));
    }

    // Of the tools, only the notes binder and the print preview are shown. After close(), only
    // PrintPreview and QRN read back "1"; Album, ImageExplorer and ISort read back "0".
    void closingRecordsTheOpenToolsAndClosesTheDataSet()
    {
        auto *w = new MainWindow;
        w->show();
        w->move(123, 77);
        w->tools().notes().show();
        w->tools().printPreview().show();
        QVERIFY(w->close());
        QCOMPARE(loaded(QStringLiteral("Album")), QStringLiteral("0"));
        QCOMPARE(loaded(QStringLiteral("ImageExplorer")), QStringLiteral("0"));
        QCOMPARE(loaded(QStringLiteral("PrintPreview")), QStringLiteral("1")); // written as "Printpreview"
        QCOMPARE(loaded(QStringLiteral("QRN")), QStringLiteral("1"));
        QCOMPARE(loaded(QStringLiteral("ISort")), QStringLiteral("0"));
        // The window's x position is written as Left under Dialog\D18 at close.
        QCOMPARE(app::GetSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D18"), QStringLiteral("Left")),
                 QString::number(w->x()));
        // Closing the main window also drops the data set held in the application context and
        // closes the notes binder.
        QVERIFY(!app::ctx().dataSet);
        QVERIFY(!w->tools().notes().isOpen());
        delete w;
        // Opening the data set again succeeds only if closing released the data file.
        QVERIFY(OpenDataSet(false)); // the file was let go
    }

    // Each "stored" pair is written under General\Loaded before the window starts. The "open"
    // names follow the order the test body checks them in, not the order the tools open.
    void reopensTheToolsOfTheLastRun_data()
    {
        QTest::addColumn<QStringList>("stored"); // key=value written before start
        QTest::addColumn<QStringList>("open");   // explorer, print, notes, sorter
        // With no keys stored, a start opens the explorer, the notes binder and the sorter, but
        // not the print preview or the album tabs.
        QTest::newRow("nothing stored") << QStringList{} << QStringList{"explorer", "notes", "sorter"};
        QTest::newRow("all off") << QStringList{"ImageExplorer=0", "Printpreview=0", "QRN=0", "ISort=0"}
                                 << QStringList{};
        QTest::newRow("print only") << QStringList{"ImageExplorer=0", "PrintPreview=1", "QRN=0", "ISort=0"}
                                    << QStringList{"print"};
        // This row writes no print key, and the print preview stays closed as in the "nothing
        // stored" row.
        QTest::newRow("albums") << QStringList{"Album=1", "ImageExplorer=0", "QRN=0", "ISort=0"}
                                << QStringList{"albums"};
    }

    void reopensTheToolsOfTheLastRun()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, open);
        // section(0, 0) is the text before the first '=', and section(1) is everything after it.
        // For example, "ImageExplorer=0" becomes key "ImageExplorer" and value "0".
        for (const QString &pair : stored)
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"),
                             pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        MainWindow w;
        // There is no content password in a fresh data set, so openAfterStart() passes the gate
        // and returns true.
        QVERIFY(w.openAfterStart());
        QStringList opened;
        if (w.tools().explorer().isOpen())
            opened << QStringLiteral("explorer");
        if (w.tools().printPreview().isOpen())
            opened << QStringLiteral("print");
        if (w.tools().notes().isOpen())
            opened << QStringLiteral("notes");
        if (w.tools().sorter().isOpen())
            opened << QStringLiteral("sorter");
        // The album tabs window is found by name and deleted, so it does not survive into the next
        // row. closeAll below handles the four tools.
        if (QWidget *albums = topLevel(QStringLiteral("frmAlbum"))) {
            opened << QStringLiteral("albums");
            delete albums;
        }
        QCOMPARE(opened, open);
        w.tools().closeAll();
    }

    // The start-up gate: a wrong password is told and asked again, three tries in all.
    // A first start opens the explorer, the notes binder and the image sorter side by side below
    // the toolbar, all on the screen.
    void firstStartToolsNeitherOverlapNorLeaveTheScreen()
    {
        // A fresh environment stores no Loaded keys, so this is a first start and the explorer,
        // notes binder and sorter all open.
        MainWindow w;
        w.show();
        QVERIFY(w.openAfterStart());
        const QList<QWidget *> tools{&w.tools().explorer(), &w.tools().notes(), &w.tools().sorter()};
        const QRect screen = w.screen()->availableGeometry();
        // Each tool must sit inside the screen's available area and clear of the main window.
        // Starting j at i + 1 checks every pair of tools once.
        for (int i = 0; i < tools.size(); ++i) {
            const QRect frame = tools.at(i)->frameGeometry();
            QVERIFY(tools.at(i)->isVisible());
            QVERIFY2(screen.contains(frame), qPrintable(tools.at(i)->objectName()));
            QVERIFY2(!frame.intersects(w.frameGeometry()), qPrintable(tools.at(i)->objectName()));
            for (int j = i + 1; j < tools.size(); ++j)
                QVERIFY2(!frame.intersects(tools.at(j)->frameGeometry()),
                         qPrintable(tools.at(i)->objectName() + QStringLiteral(" over ") + tools.at(j)->objectName()));
        }
        w.tools().closeAll();
    }

    // Opened at their designed sizes, the viewer, the print preview and help fit the screen
    // (800x800 here, smaller than the print preview's design).
    void toolWindowsFitTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("viewer") << "viewer";
        QTest::newRow("print preview") << "print";
        QTest::newRow("help") << "help";
    }

    // The viewer and print preview belong to the main window's toolset. The help window does not,
    // so it is owned by the unique_ptr and destroyed when the test ends.
    void toolWindowsFitTheScreen()
    {
        QFETCH(QString, window);
        MainWindow w;
        std::unique_ptr<ui::HelpWindow> help;
        QWidget *shown = nullptr;
        if (window == QLatin1String("viewer"))
            shown = &w.tools().viewer();
        else if (window == QLatin1String("print"))
            shown = &w.tools().printPreview();
        else
            shown = (help = std::make_unique<ui::HelpWindow>(app::ctx().programFolder)).get();
        shown->show();
        const QRect screen = shown->screen()->availableGeometry();
        // On failure, the message gives the window's frame size against the available screen size.
        QVERIFY2(screen.contains(shown->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(shown->frameGeometry().width())
                                .arg(shown->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
        w.tools().closeAll();
    }

    // The toolbar stays above every window only when the setting asks for it.
    void toolbarOnTopOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("onTop");
        // An empty setting in a row means the key is not written at all, which must behave like
        // "0".
        QTest::newRow("unset") << QString() << false;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("on") << "1" << true;
    }

    void toolbarOnTopOnlyWhenAsked()
    {
        QFETCH(QString, setting);
        QFETCH(bool, onTop);
        if (!setting.isEmpty())
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("Toolbar"), QStringLiteral("AlwaysOnTop"), setting);
        MainWindow w;
        QCOMPARE(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    }

    // At exit the other windows close the last opened first, whatever order Qt keeps them in.
    void exitClosesWindowsLastOpenedFirst()
    {
        // The window registry is installed before any window below is shown.
        ui::installWindowRegistry();
        QStringList closed;
        // Noting appends its objectName to a shared list when it gets a close event, so the list
        // records the order in which the main window's exit closes them.
        struct Noting : QWidget {
            QStringList *closed = nullptr;
            void closeEvent(QCloseEvent *event) override
            {
                *closed << objectName();
                QWidget::closeEvent(event);
            }
        };
        std::vector<std::unique_ptr<Noting>> windows;
        for (const char *name : {"frmA", "frmB", "frmC", "frmD"}) {
            windows.push_back(std::make_unique<Noting>());
            windows.back()->setObjectName(QString::fromLatin1(name));
            windows.back()->closed = &closed;
        }
        auto *w = new MainWindow;
        w->show();
        // Shows C, A, D and B in that order. Hiding and showing C again moves it to the end, so
        // the opening order becomes A, D, B, C. Closing last opened first gives C, B, D, A.
        for (int i : {2, 0, 3, 1})
            windows.at(i)->show();
        windows.at(2)->hide();
        windows.at(2)->show(); // shown again: the last opened now
        QVERIFY(w->close());
        delete w;
        QCOMPARE(closed, (QStringList{"frmC", "frmB", "frmD", "frmA"}));
    }

    // Each entry answers one password prompt, in order. "told" lists the Content Password messages
    // expected between the prompts.
    void passwordGate_data()
    {
        QTest::addColumn<QStringList>("entries"); // typed into the prompts; "<cancel>" cancels
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<QStringList>("told");
        const QString wrong = QStringLiteral("The content password is wrong. Please try again.");
        const QString last = QStringLiteral("The content password was wrong 3 times. Snapvale will close.");
        QTest::newRow("right at once") << QStringList{"s3cret"} << true << QStringList{};
        // "S3CRET" is wrong, so the comparison is case-sensitive. The third try is right and the
        // user is admitted after two messages.
        QTest::newRow("right at the third try")
            << QStringList{"wrong", "S3CRET", "s3cret"} << true << QStringList{wrong, wrong};
        // The empty entry and "s3cret " with its trailing space both count as wrong. The third
        // failure shows the closing message instead of the retry one, and the user is not
        // admitted.
        QTest::newRow("wrong three times")
            << QStringList{"wrong", "", "s3cret "} << false << QStringList{wrong, wrong, last};
        // Cancelling the second prompt ends the gate without admission and without a further
        // message.
        QTest::newRow("cancelled after a wrong one") << QStringList{"wrong", "<cancel>"} << false << QStringList{wrong};
    }

    void passwordGate()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, admitted);
        QFETCH(QStringList, told);
        data::Database &db = data::currentDataSet().db();
        // Turns content protection on and stores the hash of "s3cret" as the content password, so
        // the gate runs at start.
        data::ParameterValue(db, data::parameter::ContentProtection, QStringLiteral("1"));
        data::ParameterValue(db, data::parameter::ContentPassword, app::hashPassword(QStringLiteral("s3cret")));
        // The three tool keys are set to "0" so that no tool opens after start, leaving only the
        // gate's dialogs to script.
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("ImageExplorer"),
                         QStringLiteral("0"));
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("QRN"),
                         QStringLiteral("0"));
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("ISort"),
                         QStringLiteral("0"));
        // Queues one text answer per entry, with std::nullopt standing for a cancel. An Ok is
        // queued after each of the first told.size() entries, one for each message that follows a
        // wrong try.
        for (int i = 0; i < entries.size(); ++i) {
            m_env->dialogs().answerText(
                entries.at(i) == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(entries.at(i)));
            if (i < told.size())
                m_env->dialogs().answer(app::Answer::Ok);
        }
        MainWindow w;
        QCOMPARE(w.openAfterStart(), admitted);
        // The menu offers to disable protection because it is on, whether or not the user was
        // admitted.
        QCOMPARE(w.menuItem(QStringLiteral("mnuEnablePassword"))->text(), QStringLiteral("Disable Content &Password"));
        // If every queued answer was consumed, the gate asked exactly as many prompts and messages
        // as were scripted.
        QVERIFY(m_env->dialogs().allAnswersUsed());
        QStringList messages;
        // Only message dialogs are collected here; the password prompts are recorded as another
        // kind.
        for (const test::AskedDialog &asked : m_env->dialogs().asked())
            if (asked.kind == test::AskedDialog::Kind::Message) {
                QCOMPARE(asked.message.title, QStringLiteral("Content Password"));
                messages << asked.message.text;
            }
        QCOMPARE(messages, told);
    }

    void compactionKeepsTheDataAndClosesOtherWindows()
    {
        data::Database &db = data::currentDataSet().db();
        // The apostrophe, double quotes and non-ASCII letter check that the file name survives
        // compaction unchanged.
        test::addCard(1, {{"FileName", QStringLiteral("Zoë's \"day\".jpg")}, {"FolderName", QStringLiteral("/p")}});
        // 200 rows of 2000 random bytes, then deleted, leave free pages in the file. The
        // freelist_count check below confirms they exist before compacting.
        db.execute(QStringLiteral("CREATE TABLE Bulk (x)"));
        for (int i = 0; i < 200; ++i)
            db.execute(QStringLiteral("INSERT INTO Bulk VALUES (randomblob(2000))"));
        db.execute(QStringLiteral("DELETE FROM Bulk"));
        // A stale file at the compacted-copy name stands in the way. The final listing shows it is
        // gone after the compaction.
        QFile leftover(m_env->dataFolder() + data::CompactedFileName);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half written by an earlier run");
        leftover.close();
        QVERIFY(db.scalar(QStringLiteral("PRAGMA freelist_count")).toInt() > 0);

        MainWindow w;
        w.show();
        w.tools().explorer().show();
        w.tools().notes().show();
        w.tools().sorter().show(0);
        // A plain top-level window named frmAbout checks that windows outside the toolset are
        // closed and stay closed.
        QWidget other;
        other.setObjectName(QStringLiteral("frmAbout"));
        other.show();
        // Only one Ok is queued, for the message reporting the sizes before and after.
        m_env->dialogs().answer(app::Answer::Ok);
        w.compactDataFile();
        QVERIFY(!other.isVisible());
        // The tools that hold no data set stay; the explorer closed for the compaction and is back.
        QVERIFY(w.tools().notes().isOpen());
        QVERIFY(w.tools().sorter().isOpen());
        QVERIFY(w.tools().explorer().isOpen());
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Compact and Repair"));
        // The "after" size is the data file's current size, formatted with the default locale to
        // one decimal in traditional units, as the message is expected to end with it.
        const QLocale locale;
        const QString after = locale.formattedDataSize(QFileInfo(m_env->dataFolder() + data::DataSetFileName).size(), 1,
                                                       QLocale::DataSizeTraditionalFormat);
        QVERIFY2(m_env->dialogs().lastMessage().startsWith(
                     QStringLiteral("Compacting and repairing finished.\nSnapvale.cfg: "))
                     && m_env->dialogs().lastMessage().endsWith(QStringLiteral(" before, ") + after
                                                                + QStringLiteral(" after.")),
                 qPrintable(m_env->dialogs().lastMessage()));
        // Only the data set (with its open log while it is open again) and the notes binder's file remain.
        QCOMPARE(QDir(m_env->dataFolder()).entryList(QDir::Files),
                 (QStringList{"Snapvale.cfg", "Snapvale.cfg-wal", "Snapvale.qrn", "Snapvale.qrn-wal",
                              "Template1.cfg"}));
        // After compaction the free pages from the deleted Bulk rows are gone.
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("PRAGMA freelist_count")).toInt(),
                 0); // free pages are gone
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("SELECT FileName FROM Photo")).toString(),
                 QStringLiteral("Zoë's \"day\".jpg"));
        // The photo table still reports the single seeded card.
        QCOMPARE(data::currentDataSet().photo().recordCount(), 1);
        w.tools().closeAll();
    }

    // The card window is closed while the file is compacted and opens again after it, at the
    // card it showed.
    void compactionReopensTheCardWindow_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("shown");
        // steps is how many times NextCard is pressed before compacting, and shown is the file
        // name expected on the card afterwards.
        QTest::newRow("at the first card") << 0 << "first.jpg";
        QTest::newRow("at the second card") << 1 << "second.jpg";
    }
    void compactionReopensTheCardWindow()
    {
        QFETCH(int, steps);
        QFETCH(QString, shown);
        test::addCard(1, {{"FileName", QStringLiteral("first.jpg")}});
        test::addCard(2, {{"FileName", QStringLiteral("second.jpg")}});
        MainWindow w;
        w.show();
        w.toolbarAction(QStringLiteral("PhotoCard"))->trigger();
        for (int i = 0; i < steps; ++i)
            photocard::photoCardWindow(false)->findChild<QAction *>(QStringLiteral("NextCard"))->trigger();
        // The cast gives both return statements the same type, so the lambda's return type deduces
        // to QWidget *.
        const auto cardWindow = [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("frmPhotoCard") && top->isVisible())
                    return top;
            return static_cast<QWidget *>(nullptr);
        };
        QVERIFY(cardWindow());
        m_env->dialogs().answer(app::Answer::Ok);
        w.compactDataFile();
        QWidget *after = cardWindow();
        QVERIFY(after);
        // The reopened card window shows the card it showed before the compaction, not the first
        // card.
        QCOMPARE(test::requireChild<QLineEdit>(after, QStringLiteral("txtFileName"))->text(), shown);
        after->close();
    }

    // Overwrites the root page of the Tab table with a repeated byte, so that table cannot be read
    // while Photo stays intact.
    void compactionRepairsADamagedTableAndSaysWhatWasLost()
    {
        data::Database &db = data::currentDataSet().db();
        test::addCard(1);
        test::addTab(QStringLiteral("Summer"));
        // SQLite numbers pages from 1, so the page starts at byte (page - 1) * pageSize. For
        // example, root page 3 with 4096-byte pages starts at byte 8192.
        const qint64 page =
            db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Tab'")).toLongLong();
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        MainWindow w;
        // Dropping the data set releases the database file so it can be written to directly, and
        // compactDataFile works on the damaged file from disk.
        app::ctx().dataSet.reset();
        QFile file(m_env->dataFolder() + data::DataSetFileName);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize));
        file.write(QByteArray(pageSize, char(0x5a)));
        file.close();
        m_env->dialogs().answer(app::Answer::Ok); // the repair
        m_env->dialogs().answer(app::Answer::Ok); // the sizes
        w.compactDataFile();
        // The repair report comes first and names the table whose rows were lost. The last message
        // is the usual size report.
        const test::AskedDialog repair = m_env->dialogs().asked().first();
        QCOMPARE(repair.message.title, QStringLiteral("Compact and Repair"));
        QVERIFY2(repair.message.text.endsWith(QStringLiteral("missing from: Tab.")), qPrintable(repair.message.text));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Compacting and repairing finished.")));
        // The card survives the repair, while the damaged Tab table comes back empty.
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toInt(), 1);
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tab")).toInt(), 0);
    }

    // A damaged image database: what could be read is kept, the user is told what was saved and
    // what was lost, and the cards of the lost images are listed in an album.
    void compactionRepairsADamagedImageDatabaseAndListsTheCardsOfLostImages()
    {
        // A 200 KiB random file is imported into the store twice, under two names, and each import
        // lands in the store's home folder.
        const QString image = m_env->root() + QStringLiteral("/photo.jpg");
        QVERIFY(test::writeRandomFile(image, 200 * 1024));
        QString first = QStringLiteral("beach.jpg");
        QString second = QStringLiteral("hill.jpg");
        QCOMPARE(data::ImportImageToStore(image, first), data::StoreHomeFolder);
        QCOMPARE(data::ImportImageToStore(image, second), data::StoreHomeFolder);
        test::addCard(1, {{"FileName", first}, {"FolderName", data::StoreHomeFolder}});
        // Card 2 names the stored hill.jpg in upper case, and card 3 names hill.jpg in another
        // folder. The album check below shows only cards 1 and 2 count as showing lost images, so
        // the match ignores case but not folder.
        test::addCard(2, {{"FileName", QStringLiteral("HILL.JPG")}, {"FolderName", data::StoreHomeFolder}});
        test::addCard(3, {{"FileName", QStringLiteral("hill.jpg")}, {"FolderName", QStringLiteral("/photos")}});
        MainWindow w;
        app::ctx().dataSet.reset();
        // Writing 100 bytes at the start of the image store file damages it after the data set has
        // been released.
        QFile file(m_env->dataFolder() + QStringLiteral("snvi0001.dat"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, char(0x5a)));
        file.close();
        m_env->dialogs().answer(app::Answer::Ok); // the sizes
        m_env->dialogs().answer(app::Answer::Ok); // the image store
        w.compactDataFile();
        QCOMPARE(m_env->dialogs().asked().size(), 2);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Compact and Repair"));
        // Parts of the message are separated by a bare CR. Neither stored image could be read, and
        // the damaged file was kept under a new name.
        QCOMPARE(
            m_env->dialogs().lastMessage(),
            QStringLiteral(
                "The image store file 'snvi0001.dat' was damaged and has been repaired: 0 images saved, 2 could not be "
                "read.\r"
                "The damaged file was kept as 'snvi0001.damaged.dat'.\r"
                "Images lost: @:\\Home\\beach.jpg, @:\\Home\\hill.jpg.\r"
                "The 2 PhotoCards that showed the lost images are listed in the album \"Images lost in repair\"."));
        data::Database &db = data::currentDataSet().db();
        // The lost-images album is found by its name. It lists cards 1 and 2, has AlbumSize "2",
        // and is placed in a tab.
        const QString album =
            db.scalar(QStringLiteral("SELECT SelectionID FROM Selection WHERE AlbumName = ?1"), {LostImagesAlbumName})
                .toString();
        QVERIFY(!album.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(PhotoID, ',') FROM (SELECT PhotoID FROM SelectionPhoto "
                                          "WHERE SelectionID = ?1 ORDER BY PhotoID)"),
                           {album})
                     .toString(),
                 QStringLiteral("000001,000002"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {album}).toString(),
                 QStringLiteral("2"));
        QVERIFY(!db.scalar(QStringLiteral("SELECT TabID FROM Selection WHERE SelectionID = ?1"), {album}).isNull());
        // Imports go on into a sound file.
        QString next = QStringLiteral("next.jpg");
        // A new import after the repair still lands in the store's home folder.
        QCOMPARE(data::ImportImageToStore(image, next), data::StoreHomeFolder);
    }

    void failedCompactionLeavesTheDataSet()
    {
        test::addCard(1);
        MainWindow w;
        // A folder where the compacted copy should go makes the compaction fail.
        QVERIFY(QDir().mkpath(m_env->dataFolder() + data::CompactedFileName + QStringLiteral("/x")));
        m_env->dialogs().answer(app::Answer::Ok);
        w.compactDataFile();
        // The folder in the way is a setup problem the user can put right: told so, once.
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale"));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("Snapvale compacts the data set into '%1', but a folder of that name is in the way. "
                                "Move or rename that folder, then compact again.")
                     .arg(m_env->dataFolder() + data::CompactedFileName));
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toInt(), 1);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

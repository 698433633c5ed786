// Help: context numbers open their pages in the help window, F1 included.
#include "app/appcontext.h"
#include "requirechild.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowregistry.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace snv;

namespace {
// Scans the application's top-level widgets for one named "frmHelp" and returns null when none is
// open, a case the callers below handle.
QWidget *helpWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmHelp"))
            return window;
    return nullptr;
}

// Reads the URL shown by the help window's "txtHelp" browser; with no window or no browser it
// returns an empty QUrl, so a comparison fails with a mismatch rather than a null dereference.
QUrl shownSource()
{
    QWidget *window = helpWindow();
    auto *browser = window ? window->findChild<QTextBrowser *>("txtHelp") : nullptr;
    return browser ? browser->source() : QUrl();
}

// Only the file name is compared, so the folder the help pages come from doesn't matter; the
// anchor is checked separately through the URL's fragment.
QString shownPage()
{
    return shownSource().fileName();
}
} // namespace

// Each test runs under a fresh TestEnvironment; cleanup deletes every top-level window before
// resetting it, so a help window opened by one test is never found by helpWindow in the next.
class TestHelp : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<test::TestEnvironment>(); }
    void cleanup()
    {
        qDeleteAll(QApplication::topLevelWidgets());
        env.reset();
    }

    // Each row pairs a help context number with the page file and the anchor expected in the shown
    // URL, where an empty anchor means the page opens at its top. Several contexts share a page
    // and differ only by anchor, e.g. PcfExport and PcfImport both open pcf.html, at "export" and
    // at "import".
    void topicOpensItsPage_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("main window") << ui::helpcontext::MainWindow << "mainwindow.html"
                                     << "";
        QTest::newRow("data set") << ui::helpcontext::DataSet << "dataset.html"
                                  << "";
        QTest::newRow("photocard") << ui::helpcontext::PhotoCard << "photocard.html"
                                   << "";
        QTest::newRow("album membership") << ui::helpcontext::AlbumMembership << "photocard.html"
                                          << "membership";
        QTest::newRow("pcf export") << ui::helpcontext::PcfExport << "pcf.html"
                                    << "export";
        QTest::newRow("pcf import") << ui::helpcontext::PcfImport << "pcf.html"
                                    << "import";
        QTest::newRow("albumcard") << ui::helpcontext::AlbumCard << "albumcard.html"
                                   << "";
        QTest::newRow("search result") << ui::helpcontext::SearchResult << "albumcard.html"
                                       << "build";
        QTest::newRow("albums") << ui::helpcontext::Albums << "albums.html"
                                << "";
        QTest::newRow("move album") << ui::helpcontext::MoveAlbum << "albums.html"
                                    << "move";
        QTest::newRow("thumbnails") << ui::helpcontext::Thumbnails << "thumbnails.html"
                                    << "";
        QTest::newRow("occasions") << ui::helpcontext::OccasionLibrary << "occasions.html"
                                   << "";
        QTest::newRow("people") << ui::helpcontext::PeopleLibrary << "people.html"
                                << "";
        QTest::newRow("new photo search") << ui::helpcontext::NewPhotoSearch << "photosearch.html"
                                          << "";
        QTest::newRow("album image browser") << ui::helpcontext::AlbumImageBrowser << "albumcard.html"
                                             << "icon";
        QTest::newRow("content password") << ui::helpcontext::ContentPassword << "password.html"
                                          << "";
        QTest::newRow("compaction") << ui::helpcontext::Compaction << "compaction.html"
                                    << "";
        QTest::newRow("about") << ui::helpcontext::About << "about.html"
                               << "";
        QTest::newRow("image explorer") << ui::helpcontext::ImageExplorer << "explorer.html"
                                        << "";
        QTest::newRow("image store") << ui::helpcontext::ImageStore << "imagestore.html"
                                     << "";
        QTest::newRow("image viewer") << ui::helpcontext::ImageViewer << "viewer.html"
                                      << "";
        QTest::newRow("print preview") << ui::helpcontext::PrintPreview << "printpreview.html"
                                       << "";
        QTest::newRow("image sorter") << ui::helpcontext::ImageSorter << "imagesorter.html"
                                      << "";
        QTest::newRow("notes binder") << ui::helpcontext::NotesBinder << "notesbinder.html"
                                      << "";
        QTest::newRow("help window") << ui::helpcontext::HelpWindow << "usinghelp.html"
                                     << "";
        QTest::newRow("contents") << ui::helpcontext::Contents << "contents.html"
                                  << "";
        // A number that no context names, 4242 here, falls back to the contents page instead of
        // failing.
        QTest::newRow("unknown number") << 4242 << "contents.html"
                                        << "";
    }

    void topicOpensItsPage()
    {
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        ui::ShowHelpTopic(context);
        // The help window must also count as loaded under "frmHelp" in the window registry, not
        // only be found among the top-level widgets.
        QVERIFY(ui::IsWindowLoaded("frmHelp"));
        QCOMPARE(shownPage(), page);
        QCOMPARE(shownSource().fragment(), anchor);
        auto *browser = test::requireChild<QTextBrowser>(helpWindow(), "txtHelp");
        // Besides the right URL, the browser must hold some text, so a page file that is missing
        // or empty on disk fails here.
        QVERIFY(!browser->document()->toPlainText().trimmed().isEmpty());
        // Opening a known page must not ask any message through the environment's dialogs.
        QVERIFY(env->dialogs().asked().isEmpty());
    }

    // Pages say what a window does and its keys; each is listed on the contents page.
    void everyPageIsListedInTheContentsAndNamesItsKeys()
    {
        // The pages are read straight from the help folder on disk, and each one must be linked
        // from contents.html by an exact href="name" attribute.
        const QDir folder(ui::helpFolder());
        QFile contents(folder.filePath(QStringLiteral("contents.html")));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        const QString listed = QString::fromUtf8(contents.readAll());
        const QStringList pages = folder.entryList({QStringLiteral("*.html")});
        // Without this, an empty or wrong folder would make the loop below pass with nothing
        // checked.
        QVERIFY(pages.size() > 20);
        for (const QString &page : pages) {
            // The contents page is not required to link to itself.
            if (page == QLatin1String("contents.html"))
                continue;
            QVERIFY2(listed.contains(QStringLiteral("href=\"") + page + QLatin1Char('"')), qPrintable(page));
        }
        // Only these fourteen pages must carry a Keys heading. The match is on the exact
        // "<h2>Keys</h2>" markup, so a heading written any other way fails.
        for (const char *page : {"photocard.html", "mainwindow.html", "explorer.html", "imagestore.html", "viewer.html",
                                 "printpreview.html", "imagesorter.html", "notesbinder.html", "occasions.html",
                                 "people.html", "password.html", "photosearch.html", "usinghelp.html", "about.html"}) {
            QFile file(folder.filePath(QLatin1String(page)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<h2>Keys</h2>")), page);
        }
    }

    // Opening the contents while a topic is shown must reuse the help window that is already open,
    // not create a second one.
    void contentsAndOneWindow()
    {
        ui::ShowHelpTopic(ui::helpcontext::Albums);
        QWidget *first = helpWindow();
        ui::ShowHelpContents();
        QCOMPARE(helpWindow(), first); // the same window moves to the new page
        QCOMPARE(shownPage(), QString("contents.html"));
    }

    // F1 is pressed on a line edit inside the window, so the help key installed on the window must
    // work while focus is on one of its children.
    void f1OpensTheWindowsTopic()
    {
        QWidget window;
        window.setObjectName("frmOccasion");
        auto *entry = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(entry);
        ui::installHelpKey(&window, ui::helpcontext::OccasionLibrary);
        window.show();
        window.activateWindow();
        // Waits for activation so that the F1 below goes to a focused edit in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        entry->setFocus();
        // Confirms no help window is open beforehand, so the check after the key proves F1 opened
        // it.
        QVERIFY(!ui::IsWindowLoaded("frmHelp"));
        QTest::keyClick(entry, Qt::Key_F1);
        // QTRY_ polls, so the help window may appear after the key event has been processed rather
        // than during keyClick.
        QTRY_VERIFY(ui::IsWindowLoaded("frmHelp"));
        QCOMPARE(shownPage(), QString("occasions.html"));
    }

    void missingHelpIsToldNotCrashed()
    {
        // Points the program folder at a path that has no help pages, and gives the environment's
        // dialogs Ok as the answer to the message expected next.
        app::ctx().programFolder = env->root() + "/nowhere/";
        env->dialogs().answer(app::Answer::Ok);
        ui::ShowHelpTopic(ui::helpcontext::PhotoCard);
        // Instead of a window, exactly one message is asked. It is titled with the program name,
        // and its text names the folder that was looked in, the program folder followed by
        // "help/".
        QVERIFY(!ui::IsWindowLoaded("frmHelp"));
        QCOMPARE(env->dialogs().asked().size(), 1);
        QCOMPARE(env->dialogs().lastTitle(), QString("Snapvale"));
        QVERIFY(env->dialogs().lastMessage().contains(env->root() + "/nowhere/help/"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test, with
// init before it and cleanup after it.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"

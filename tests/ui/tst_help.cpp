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
QWidget *helpWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmHelp"))
            return window;
    return nullptr;
}

QUrl shownSource()
{
    QWidget *window = helpWindow();
    auto *browser = window ? window->findChild<QTextBrowser *>("txtHelp") : nullptr;
    return browser ? browser->source() : QUrl();
}

QString shownPage()
{
    return shownSource().fileName();
}
} // namespace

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

    void topicOpensItsPage_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("main window") << helpcontext::MainWindow << "mainwindow.html"
                                     << "";
        QTest::newRow("data set") << helpcontext::DataSet << "dataset.html"
                                  << "";
        QTest::newRow("photocard") << helpcontext::PhotoCard << "photocard.html"
                                   << "";
        QTest::newRow("album membership") << helpcontext::AlbumMembership << "photocard.html"
                                          << "membership";
        QTest::newRow("pcf export") << helpcontext::PcfExport << "pcf.html"
                                    << "export";
        QTest::newRow("pcf import") << helpcontext::PcfImport << "pcf.html"
                                    << "import";
        QTest::newRow("albumcard") << helpcontext::AlbumCard << "albumcard.html"
                                   << "";
        QTest::newRow("search result") << helpcontext::SearchResult << "albumcard.html"
                                       << "build";
        QTest::newRow("albums") << helpcontext::Albums << "albums.html"
                                << "";
        QTest::newRow("move album") << helpcontext::MoveAlbum << "albums.html"
                                    << "move";
        QTest::newRow("thumbnails") << helpcontext::Thumbnails << "thumbnails.html"
                                    << "";
        QTest::newRow("occasions") << helpcontext::OccasionLibrary << "occasions.html"
                                   << "";
        QTest::newRow("people") << helpcontext::PeopleLibrary << "people.html"
                                << "";
        QTest::newRow("new photo search") << helpcontext::NewPhotoSearch << "photosearch.html"
                                          << "";
        QTest::newRow("album image browser") << helpcontext::AlbumImageBrowser << "albumcard.html"
                                             << "icon";
        QTest::newRow("content password") << helpcontext::ContentPassword << "password.html"
                                          << "";
        QTest::newRow("compaction") << helpcontext::Compaction << "compaction.html"
                                    << "";
        QTest::newRow("about") << helpcontext::About << "about.html"
                               << "";
        QTest::newRow("image explorer") << helpcontext::ImageExplorer << "explorer.html"
                                        << "";
        QTest::newRow("image store") << helpcontext::ImageStore << "imagestore.html"
                                     << "";
        QTest::newRow("image viewer") << helpcontext::ImageViewer << "viewer.html"
                                      << "";
        QTest::newRow("print preview") << helpcontext::PrintPreview << "printpreview.html"
                                       << "";
        QTest::newRow("image sorter") << helpcontext::ImageSorter << "imagesorter.html"
                                      << "";
        QTest::newRow("notes binder") << helpcontext::NotesBinder << "notesbinder.html"
                                      << "";
        QTest::newRow("help window") << helpcontext::HelpWindow << "usinghelp.html"
                                     << "";
        QTest::newRow("contents") << helpcontext::Contents << "contents.html"
                                  << "";
        QTest::newRow("unknown number") << 4242 << "contents.html"
                                        << "";
    }

    void topicOpensItsPage()
    {
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        ShowHelpTopic(context);
        QVERIFY(IsWindowLoaded("frmHelp"));
        QCOMPARE(shownPage(), page);
        QCOMPARE(shownSource().fragment(), anchor);
        auto *browser = test::requireChild<QTextBrowser>(helpWindow(), "txtHelp");
        QVERIFY(!browser->document()->toPlainText().trimmed().isEmpty());
        QVERIFY(env->dialogs().asked().isEmpty());
    }

    // Pages say what a window does and its keys; each is listed on the contents page.
    void everyPageIsListedInTheContentsAndNamesItsKeys()
    {
        const QDir folder(helpFolder());
        QFile contents(folder.filePath(QStringLiteral("contents.html")));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        const QString listed = QString::fromUtf8(contents.readAll());
        const QStringList pages = folder.entryList({QStringLiteral("*.html")});
        QVERIFY(pages.size() > 20);
        for (const QString &page : pages) {
            if (page == QLatin1String("contents.html"))
                continue;
            QVERIFY2(listed.contains(QStringLiteral("href=\"") + page + QLatin1Char('"')), qPrintable(page));
        }
        for (const char *page : {"photocard.html", "mainwindow.html", "explorer.html", "imagestore.html", "viewer.html",
                                 "printpreview.html", "imagesorter.html", "notesbinder.html", "occasions.html",
                                 "people.html", "password.html", "photosearch.html", "usinghelp.html", "about.html"}) {
            QFile file(folder.filePath(QLatin1String(page)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<h2>Keys</h2>")), page);
        }
    }

    void contentsAndOneWindow()
    {
        ShowHelpTopic(helpcontext::Albums);
        QWidget *first = helpWindow();
        ShowHelpContents();
        QCOMPARE(helpWindow(), first); // the same window moves to the new page
        QCOMPARE(shownPage(), QString("contents.html"));
    }

    void f1OpensTheWindowsTopic()
    {
        QWidget window;
        window.setObjectName("frmOccasion");
        auto *entry = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(entry);
        installHelpKey(&window, helpcontext::OccasionLibrary);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        entry->setFocus();
        QVERIFY(!IsWindowLoaded("frmHelp"));
        QTest::keyClick(entry, Qt::Key_F1);
        QTRY_VERIFY(IsWindowLoaded("frmHelp"));
        QCOMPARE(shownPage(), QString("occasions.html"));
    }

    void missingHelpIsToldNotCrashed()
    {
        ctx().programFolder = env->root() + "/nowhere/";
        env->dialogs().answer(Answer::Ok);
        ShowHelpTopic(helpcontext::PhotoCard);
        QVERIFY(!IsWindowLoaded("frmHelp"));
        QCOMPARE(env->dialogs().asked().size(), 1);
        QCOMPARE(env->dialogs().lastTitle(), QString("Snapvale"));
        QVERIFY(env->dialogs().lastMessage().contains(env->root() + "/nowhere/help/"));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

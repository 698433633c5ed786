// The album image browser on a temporary folder: which files it lists, the preview fitted into
// the icon box with its size label, the chosen path, and its position kept with the data set.
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "data/identifiers.h"
#include "intake/albumimagebrowser.h"

#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QStandardPaths>
#include <QTest>

using namespace snv;
using intake::AlbumImageBrowser;

// Every test starts from a fresh environment with a new data set, and a "pics" folder holding two
// images and a text file.
class TestAlbumImageBrowser : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    QString folder() const { return m_env->root() + QStringLiteral("/pics"); }

    // The file list's model fills in asynchronously, so callers poll this through QTRY_; the names
    // are sorted so the model's order does not matter.
    static QStringList listed(AlbumImageBrowser &browser)
    {
        auto *view = browser.findChild<QListView *>(QStringLiteral("File1"));
        QStringList names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }
    static void selectFile(AlbumImageBrowser &browser, const QString &name)
    {
        auto *view = browser.findChild<QListView *>(QStringLiteral("File1"));
        // The list's model is taken to be a QFileSystemModel, whose index(path) finds a row by its
        // full path.
        auto *model = static_cast<QFileSystemModel *>(view->model());
        view->setCurrentIndex(model->index(QDir(browser.folder()).filePath(name)));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(QImage(100, 80, QImage::Format_RGB32).save(folder() + QStringLiteral("/wide.png")));
        QVERIFY(QImage(30, 20, QImage::Format_RGB32).save(folder() + QStringLiteral("/small.jpg")));
        QFile text(folder() + QStringLiteral("/notes.txt"));
        // Opening for writing creates notes.txt empty; it is there to show that files which are
        // not images are left out.
        QVERIFY(text.open(QIODevice::WriteOnly));
    }
    void cleanup() { m_env.reset(); }

    void listsEveryReadableImageFormat()
    {
        AlbumImageBrowser browser(nullptr, folder());
        // The text file is absent from the expected list, so only the image patterns are listed.
        QTRY_COMPARE(listed(browser), (QStringList{QStringLiteral("small.jpg"), QStringLiteral("wide.png")}));
        QVERIFY(intake::readableImagePatterns().contains(QStringLiteral("*.png")));
    }

    void startsInThePicturesFolder()
    {
        // With no folder given, the browser opens in the platform's Pictures folder; it is created
        // first so that folder exists to be used.
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(QDir().mkpath(pictures));
        AlbumImageBrowser browser;
        QCOMPARE(browser.folder(), pictures);
    }

    void thePreviewFitsTheIconBox_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("previewed");
        // The wide image is scaled to fit the icon box at its own ratio: 100 × 80 at 1.25 becomes
        // 45 × 36. Its preview stays full size.
        QTest::newRow("larger") << QStringLiteral("wide.png") << QStringLiteral("100*80") << QSize(45, 36)
                                << QSize(100, 80);
        // An image smaller than both boxes is shown at its own size.
        QTest::newRow("smaller") << QStringLiteral("small.jpg") << QStringLiteral("30*20") << QSize(30, 20)
                                 << QSize(30, 20);
        // A 600 × 300 image becomes 45 × 22 in the icon (22.5 cut down) and 240 × 120 in the
        // preview, so the preview is limited as well.
        QTest::newRow("larger than the preview")
            << QStringLiteral("large.png") << QStringLiteral("600*300") << QSize(45, 22) << QSize(240, 120);
    }
    void thePreviewFitsTheIconBox()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(QSize, shown);
        QFETCH(QSize, previewed);
        // large.png is written for every row, but only the third row previews it.
        QVERIFY(QImage(600, 300, QImage::Format_RGB32).save(folder() + QStringLiteral("/large.png")));
        AlbumImageBrowser browser(nullptr, folder());
        browser.preview(file);
        QCOMPARE(browser.sizeText(), label);
        QCOMPARE(browser.findChild<QLabel *>(QStringLiteral("picAlbum"))->pixmap().size(), shown);
        QCOMPARE(browser.findChild<QLabel *>(QStringLiteral("picPreview"))->pixmap().size(), previewed);
        // A file that cannot be read as an image leaves the earlier preview and label in place.
        browser.preview(QStringLiteral("notes.txt")); // unreadable: the preview stays
        QCOMPARE(browser.sizeText(), label);
    }

    void okGivesThePathAndQuitGivesNothing()
    {
        AlbumImageBrowser browser(nullptr, folder());
        QTRY_VERIFY(!listed(browser).isEmpty());
        selectFile(browser, QStringLiteral("wide.png"));
        browser.preview(QStringLiteral("wide.png"));
        // choose records the full path of the selected file, and quit then clears it back to
        // empty.
        browser.choose();
        QCOMPARE(browser.chosenPath(), folder() + QStringLiteral("/wide.png"));
        browser.quit();
        QCOMPARE(browser.chosenPath(), QString());
    }

    void aDriveThatCannotBeReadIsToldAndLeft()
    {
        AlbumImageBrowser browser(nullptr, folder());
        const QString locked = m_env->root() + QStringLiteral("/unmounted");
        // The critical message box is answered Ok ahead of time so the call does not wait for a
        // user.
        m_env->dialogs().answer(app::Answer::Ok);
        // A folder that does not exist makes setDrive return false, name the path in a critical
        // message, and keep the current folder.
        QVERIFY(!browser.setDrive(locked));
        QCOMPARE(m_env->dialogs().lastMessage(), locked + QStringLiteral(" is not accessible."));
        QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::Critical);
        QCOMPARE(browser.folder(), folder());
    }

    // Choosing with the keys: the list opens on the folder's first picture, Down moves to the
    // next, Enter takes it; the next browser opens in that folder, expanded to it in the tree.
    void opensOnTheFirstPictureAndInTheFolderLastUsed()
    {
        {
            AlbumImageBrowser browser(nullptr, folder());
            browser.show();
            auto *files = test::requireChild<QListView>(&browser, QStringLiteral("File1"));
            // The first picture is selected only after the model has loaded, hence the polling;
            // the preview is already filled by then.
            QTRY_VERIFY(files->currentIndex().isValid());
            QVERIFY(!browser.findChild<QLabel *>(QStringLiteral("picPreview"))->pixmap().isNull());
            const QString first = files->currentIndex().data().toString();
            files->setFocus();
            QTest::keyClick(files, Qt::Key_Down);
            const QString second = files->currentIndex().data().toString();
            QVERIFY(second != first);
            // Return accepts the dialog with the file Down moved to.
            QTest::keyClick(files, Qt::Key_Return);
            QCOMPARE(browser.result(), int(QDialog::Accepted));
            QCOMPARE(browser.chosenPath(), folder() + QLatin1Char('/') + second);
        }
        // This second browser is made after the first is destroyed at the end of the block above,
        // and it is given no folder; it must open where the first one finished.
        AlbumImageBrowser again;
        QCOMPARE(again.folder(), folder());
        auto *tree = test::requireChild<QTreeView>(&again, QStringLiteral("Dir1"));
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(), folder());
        // The tree selects the folder and expands its parent so the folder is visible.
        QVERIFY(tree->isExpanded(tree->currentIndex().parent()));
    }

    // What a screen reader says and what Linux has no use for: no drive box, Cancel and Esc
    // leave without a picture.
    void namedControlsNoDriveBoxAndCancel()
    {
        AlbumImageBrowser browser(nullptr, folder());
        browser.show();
        QCOMPARE(test::requireChild<QTreeView>(&browser, QStringLiteral("Dir1"))->accessibleName(),
                 QStringLiteral("Folders"));
        QCOMPARE(test::requireChild<QListView>(&browser, QStringLiteral("File1"))->accessibleName(),
                 QStringLiteral("Images"));
        QCOMPARE(test::requireChild<QPushButton>(&browser, QStringLiteral("cmdQuit"))->text(),
                 QStringLiteral("Cancel"));
#ifndef Q_OS_WIN
        // The drive box exists only on Windows.
        QVERIFY(!browser.findChild<QComboBox *>(QStringLiteral("Drive1")));
#endif
        auto *files = test::requireChild<QListView>(&browser, QStringLiteral("File1"));
        QTRY_VERIFY(files->currentIndex().isValid());
        files->setFocus();
        // Esc rejects the dialog, leaving no chosen path.
        QTest::keyClick(files, Qt::Key_Escape);
        QCOMPARE(browser.result(), int(QDialog::Rejected));
        QVERIFY(browser.chosenPath().isEmpty());
    }

    // A place kept over the frameless main toolbar is not used as it is: the browser opens below.
    void opensClearOfTheMainToolbar()
    {
        QWidget toolbar(nullptr, Qt::FramelessWindowHint);
        toolbar.setGeometry(0, 0, 420, 60);
        toolbar.show();
        // The toolbar sits at 0,0 with size 420 × 60 and is registered in the app context, so the
        // browser can check against it.
        app::ctx().mainToolbar = &toolbar;
        data::Database &db = data::currentDataSet().db();
        // Parameters 811 and 812 hold the kept y and x (see the last test). Setting both to "0"
        // places the kept position on top of the toolbar, so the browser has to move it clear.
        data::ParameterValue(db, 811, QStringLiteral("0"));
        data::ParameterValue(db, 812, QStringLiteral("0"));
        AlbumImageBrowser browser(nullptr, folder());
        browser.show();
        QVERIFY(!browser.frameGeometry().intersects(toolbar.frameGeometry()));
        app::ctx().mainToolbar = nullptr;
    }

    void thePositionIsKeptWithTheDataSet()
    {
        {
            AlbumImageBrowser browser(nullptr, folder());
            // Quitting stores the position in the data set: 811 takes y = 77 and 812 takes x =
            // 123, and a new browser opens there.
            browser.move(123, 77);
            browser.quit();
        }
        data::Database &db = data::currentDataSet().db();
        QCOMPARE(data::ParameterValue(db, 811), QStringLiteral("77"));
        QCOMPARE(data::ParameterValue(db, 812), QStringLiteral("123"));
        AlbumImageBrowser again(nullptr, folder());
        QCOMPARE(again.pos(), QPoint(123, 77));
    }
};

QTEST_MAIN(TestAlbumImageBrowser)
#include "tst_albumimagebrowser.moc"

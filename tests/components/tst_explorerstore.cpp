// The image explorer and the internal image store: the "@:\Home" folder lists stored images
// (from temporary copies that go away), and selected disk files are imported into it.
#include "testenvironment.h"
#include "requirechild.h"
#include "waits.h"
#include "modalwatch.h"
#include "testimages.h"

#include "app/appcontext.h"
#include "data/imagestore.h"
#include "components/imageexplorer.h"
#include "components/thumbnailframe.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::components;

// Each test builds a data set and a folder holding a.jpg and b.jpg, then an explorer whose card
// check marks only images in the store.
class TestExplorerStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<ImageExplorer> m_explorer;
    QString m_folder;

    // Finds the thumbnail child by its object name and fails the test if it is missing.
    ThumbnailFrame &thumbs() { return *test::requireChild<ThumbnailFrame>(m_explorer, QStringLiteral("Thumb")); }
    void trigger(const char *action)
    {
        test::requireChild<QAction>(m_explorer, QString::fromLatin1(action))->trigger();
    }
    QStringList listedNames()
    {
        QStringList names;
        for (int item : thumbs().items())
            names << thumbs().fileName(item);
        return names;
    }
    // Files in the system temp folder that match the prefix; a snapshot is compared before and
    // after, to see that temporary copies are removed.
    static QStringList temporaryCopies() { return QDir::temp().entryList({QStringLiteral("snapvale-*")}, QDir::Files); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        m_folder = m_env->root() + QStringLiteral("/photos");
        QDir().mkpath(m_folder);
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(test::writeTestImage(m_folder + QLatin1Char('/') + QLatin1String(name), {64, 48}));
        m_explorer = std::make_unique<ImageExplorer>();
        connect(m_explorer.get(), &ImageExplorer::photoCardExist, this,
                [](const QString &, const QString &folder, bool &exists) { exists = folder == data::StoreHomeFolder; });
    }

    void cleanup()
    {
        // The explorer goes first, then the image store cache, then the environment that owns the
        // data set.
        m_explorer.reset();
        data::ReleaseImageStoreCache();
        m_env.reset();
    }

    void importsSelectedFilesAndListsTheStore()
    {
        // Taken before anything is imported, so copies left over from earlier runs do not count.
        const QStringList before = temporaryCopies();
        m_explorer->showFolder(m_folder);
        QCOMPARE(listedNames(), (QStringList{"a.jpg", "b.jpg"}));
        thumbs().select(thumbs().items().first());
        trigger("mnuImageImport");
        trigger("mnuImageImport"); // the same file again gets a name of its own
        // The imports must finish without asking anything.
        QVERIFY(m_env->dialogs().asked().isEmpty());

        trigger("mnuStoreHome");
        QCOMPARE(m_explorer->currentFolder(), data::StoreHomeFolder);
        // Importing a.jpg twice gives a.jpg and a (1).jpg.
        QCOMPARE(listedNames(), (QStringList{"a (1).jpg", "a.jpg"}));
        QVERIFY(thumbs().isMarked(thumbs().items().first())); // marks come from PhotoCardExist
        // Pictures load in the background, so these checks retry until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(thumbs().hasPicture(thumbs().items().first()), test::PictureTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(thumbs().hasPicture(thumbs().items().last()), test::PictureTimeoutMs);
        QCOMPARE(thumbs().pictureSize(thumbs().items().first()).isEmpty(), false);
        // The temporary copies the pictures were read from are gone.
        QTRY_COMPARE_WITH_TIMEOUT(temporaryCopies(), before, test::PictureTimeoutMs);
    }

    void diskCommandsStayOnDisk()
    {
        QString name = QStringLiteral("a.jpg");
        // The name is passed by reference, and the call returns the folder the image was stored
        // in.
        QCOMPARE(data::ImportImageToStore(m_folder + QStringLiteral("/a.jpg"), name), data::StoreHomeFolder);
        m_explorer->showFolder(data::StoreHomeFolder);
        thumbs().select(thumbs().items().first());
        // Ok is answered in advance for the message that follows.
        m_env->dialogs().answer(app::Answer::Ok);
        trigger("mnuImageDelete");
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("This command works on image files on disk."));
        // The store image is still listed after the refused delete.
        QCOMPARE(listedNames(), QStringList{"a.jpg"});
    }

    // An import runs with a progress line; Escape there stops it after the image being stored,
    // and the images stored so far stay, each complete, and are counted in the status line.
    void cancellingAnImportKeepsWhatWasStored()
    {
        constexpr int Files = 30;
        for (int i = 0; i < Files; ++i)
            QVERIFY(test::writeTestImage(m_folder + QStringLiteral("/many%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                                         {64, 48}));
        // A progress delay of zero makes the progress dialog show as soon as the import starts.
        app::ctx().progressDelay = 0;
        m_explorer->show();
        m_explorer->showFolder(m_folder);
        auto *list = thumbs().findChild<QListWidget *>();
        QVERIFY(list);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects the 30 new files plus a.jpg and b.jpg, 32 in all.
        QCOMPARE(thumbs().selectedItems().size(), Files + 2);
        int barAtCancel = 0;
        // The callback returns false, and keeps waiting, while the bar is still at zero. Escape is
        // pressed only once at least one image has been stored.
        test::whenModalShown(this, QStringLiteral("dlgProgress"), [&barAtCancel](QWidget *progress) {
            barAtCancel = test::requireChild<QProgressBar>(progress, QStringLiteral("prgProgress"))->value();
            if (barAtCancel <= 0)
                return false;
            QTest::keyClick(progress, Qt::Key_Escape);
            return true;
        });
        trigger("mnuImageImport");
        QVERIFY(barAtCancel > 0);
        // The store must hold between 1 and 31 images, so the import stopped part-way after
        // storing some.
        const int stored = int(data::StoredImageNames(data::StoreHomeFolder).size());
        QVERIFY(stored >= 1);
        QVERIFY(stored < Files + 2);
        // The status line has to report exactly the number of images now in the store.
        QCOMPARE(test::requireChild<QLabel>(m_explorer.get(), QStringLiteral("lblStatus"))->text(),
                 QStringLiteral("%1 image(s) imported to @:\\Home").arg(stored));
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void failedImportIsReported()
    {
        m_explorer->showFolder(m_folder);
        thumbs().select(thumbs().items().first());
        // The file is removed after it has been listed and selected, so importing it fails.
        QVERIFY(QFile::remove(m_folder + QStringLiteral("/a.jpg")));
        m_env->dialogs().answer(app::Answer::Ok);
        trigger("mnuImageImport");
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Import Image"));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(
            QStringLiteral("Attempt to add image to Internal Imaging System failed.\na.jpg: ")));
        // Nothing is stored when the only selected file fails.
        QCOMPARE(data::StoredImageNames(data::StoreHomeFolder), QStringList());
    }
};

QTEST_MAIN(TestExplorerStore)
#include "tst_explorerstore.moc"

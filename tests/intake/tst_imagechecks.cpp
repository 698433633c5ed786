// Fingerprints, Verify All Images and Find Missing Images on a fresh data set with real files:
// the background job, relinking by content through the window, the folder-prefix rewrite with
// its counts, and the list of problems that opens cards.
#include "catalogueseed.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/sha256.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "catalogue/fingerprints.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/imagestore.h"
#include "intake/findmissingwindow.h"
#include "intake/fingerprintjob.h"
#include "intake/verifyimageswindow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <unistd.h>

using namespace snv;
using namespace snv::intake;
using test::requireChild;

// Every test opens a new data set in a fresh environment, and the photos are written under
// root/photos.
class TestImageChecks : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    QString photos() const { return m_env->root() + QStringLiteral("/photos"); }
    // Parent folders are created as needed. A write that fails ends the whole run with qFatal,
    // since the helper returns a path rather than a status.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = photos() + QLatin1Char('/') + relative;
        QDir().mkpath(app::FolderOf(path));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Adds a card linked to the file by folder and name and returns the new card's id.
    static QString card(const QString &path)
    {
        return test::addCard(
            {{QStringLiteral("FolderName"), app::FolderOf(path)}, {QStringLiteral("FileName"), app::FileNameOf(path)}});
    }
    // Reads the card back from the catalogue, so the link checked is the stored one.
    static QString linkOf(const QString &id)
    {
        const auto stored = catalogue::readCard(id);
        return app::JoinPath(stored->field(QStringLiteral("FolderName")), stored->field(QStringLiteral("FileName")));
    }
    static void fingerprintAll()
    {
        FingerprintJob job;
        QSignalSpy finished(&job, &FingerprintJob::finished);
        job.fingerprintAll();
        // Waits up to 20 s for the job to stop being busy before fingerprints are read.
        QTRY_VERIFY_WITH_TIMEOUT(!job.busy(), 20000);
    }
    static void move(const QString &from, const QString &to)
    {
        QDir().mkpath(app::FolderOf(to));
        QVERIFY(QFile::rename(from, to));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        app::ctx().progressDelay = 0;
    }
    void cleanup() { m_env.reset(); }

    void aNewLinkIsFingerprintedInTheBackground()
    {
        // The job exists before the card is added and must notice the new link without being told;
        // QTRY waits for the fingerprint to appear, and size 7 is the length of "photo a".
        FingerprintJob job;
        const QString path = write(QStringLiteral("a.jpg"), "photo a");
        const QString id = catalogue::addCardForImage(app::FileNameOf(path), app::FolderOf(path));
        QTRY_VERIFY(catalogue::fingerprintOf(id).has_value());
        QCOMPARE(catalogue::fingerprintOf(id)->sha256, app::Sha256::of("photo a"));
        QCOMPARE(catalogue::fingerprintOf(id)->size, 7);
    }

    void fingerprintAllGoesOnWhereItStopped()
    {
        const QString first = card(write(QStringLiteral("1.jpg"), "one"));
        card(write(QStringLiteral("2.jpg"), "two"));
        card(write(QStringLiteral("3.jpg"), "three"));
        // The first card gets a hand-made fingerprint, so only the other two are counted (total 2
        // of 3), and its hash must stay "kept" to show it was not recomputed.
        catalogue::storeFingerprint({first, photos(), QStringLiteral("1.jpg")}, {3, 1, QStringLiteral("kept")});
        FingerprintJob job;
        QSignalSpy progressed(&job, &FingerprintJob::progressed);
        job.fingerprintAll();
        QCOMPARE(job.total(), 2); // the first card has its fingerprint already
        QTRY_VERIFY(!job.busy());
        QCOMPARE(job.done(), 2); // the window goes on showing "2 of 2 images"
        QCOMPARE(catalogue::cardsWithoutFingerprint().size(), 0);
        QCOMPARE(catalogue::fingerprintOf(first)->sha256, QStringLiteral("kept"));
    }

    void findMissingRelinksByContentOnly()
    {
        // Four cases: beach is moved and renamed with one content match; twin is moved and also
        // copied elsewhere, giving two matches; home still works although a copy exists; party is
        // deleted and replaced by another photo with the same name.
        const QString moved = card(write(QStringLiteral("old/beach.jpg"), "beach"));
        const QString twin = card(write(QStringLiteral("old/twin.jpg"), "twin"));
        const QString working = card(write(QStringLiteral("old/home.jpg"), "home"));
        const QString lost = card(write(QStringLiteral("old/party.jpg"), "party"));
        fingerprintAll();
        move(photos() + QStringLiteral("/old/beach.jpg"), photos() + QStringLiteral("/new/2001/sea.jpg"));
        move(photos() + QStringLiteral("/old/twin.jpg"), photos() + QStringLiteral("/new/twin.jpg"));
        write(QStringLiteral("new/copy/twin-copy.jpg"), "twin");
        write(QStringLiteral("new/home.jpg"), "home"); // a copy of a card whose link works
        QVERIFY(QFile::remove(photos() + QStringLiteral("/old/party.jpg")));
        write(QStringLiteral("new/party.jpg"), "other"); // the same name, another photo

        QStringList opened;
        FindMissingWindow window([&opened](const QString &id) { opened << id; });
        window.show();
        QSignalSpy changed(&catalogue::changes(), &catalogue::Changes::cardsChanged);
        auto *folder = requireChild<QLineEdit>(window, "txtFolder");
        folder->setFocus();
        QTest::keyClicks(folder, photos() + QStringLiteral("/new"));
        // Return in the folder field starts the search.
        QTest::keyClick(folder, Qt::Key_Return);

        QCOMPARE(linkOf(moved), photos() + QStringLiteral("/new/2001/sea.jpg"));
        QCOMPARE(linkOf(working), photos() + QStringLiteral("/old/home.jpg"));
        QCOMPARE(linkOf(lost), photos() + QStringLiteral("/old/party.jpg"));
        QCOMPARE(linkOf(twin), photos() + QStringLiteral("/old/twin.jpg"));
        // Only the beach card is relinked, and this arrives as one cardsChanged signal carrying
        // just its id.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{moved});
        // Three cards are lost (beach, twin, party). The five files looked at are sea, twin,
        // twin-copy, home and party under "new".
        QCOMPARE(requireChild<QLabel>(window, "lblSummary")->text(),
                 QStringLiteral("3 PhotoCards have lost their images. 1 relinked; 1 have several candidates (choose "
                                "below); 1 not found. 5 files looked at, 5 read."));
        // The relinked card keeps its fingerprint, now of its new place.
        QCOMPARE(catalogue::fingerprintOf(moved)->sha256, app::Sha256::of("beach"));

        auto *choices = requireChild<QTreeWidget>(window, "lstChoices");
        QCOMPARE(choices->topLevelItemCount(), 1);
        QTreeWidgetItem *twinItem = choices->topLevelItem(0);
        // The one row left to choose from is twin's card, with its two matching files as children.
        QCOMPARE(twinItem->text(0), twin);
        QCOMPARE(twinItem->childCount(), 2);
        choices->setCurrentItem(twinItem);
        choices->setFocus();
        // Return on a card row opens that card through the callback, without relinking.
        QTest::keyClick(choices, Qt::Key_Return);
        QCOMPARE(opened, QStringList{twin});
        choices->setCurrentItem(twinItem->child(1));
        // Relink uses the selected candidate; the second child is expected to be new/twin.jpg, and
        // the row then leaves the list.
        QTest::mouseClick(requireChild<QPushButton>(window, "cmdRelink"), Qt::LeftButton);
        QCOMPARE(linkOf(twin), photos() + QStringLiteral("/new/twin.jpg")); // the second candidate
        QCOMPARE(choices->topLevelItemCount(), 0);
    }

    void aMovedFolderIsRewrittenAfterItsCountsAreShown()
    {
        const QString a = card(write(QStringLiteral("old/Pictures/a.jpg"), "a"));
        const QString b = card(write(QStringLiteral("old/Pictures/2001/b.jpg"), "b"));
        const QString stays = card(write(QStringLiteral("old/Pictures/stays.jpg"), "c"));
        const QString gone = card(write(QStringLiteral("old/Pictures/gone.jpg"), "d"));
        // x.jpg lies in Pictures2, which shares the text "Pictures" but not the old folder typed
        // with its trailing slash, so it must not count.
        const QString outside = card(write(QStringLiteral("old/Pictures2/x.jpg"), "x"));
        move(photos() + QStringLiteral("/old/Pictures/a.jpg"), photos() + QStringLiteral("/disk/Pictures/a.jpg"));
        move(photos() + QStringLiteral("/old/Pictures/2001/b.jpg"),
             photos() + QStringLiteral("/disk/Pictures/2001/b.jpg"));
        QVERIFY(QFile::remove(photos() + QStringLiteral("/old/Pictures/gone.jpg")));
        QVERIFY(QFile::remove(photos() + QStringLiteral("/old/Pictures2/x.jpg")));

        FindMissingWindow window({});
        window.show();
        QTest::keyClicks(requireChild<QLineEdit>(window, "txtOldFolder"), photos() + QStringLiteral("/old/Pictures/"));
        QTest::keyClicks(requireChild<QLineEdit>(window, "txtNewFolder"), photos() + QStringLiteral("/disk/Pictures"));
        // The first confirmation is answered No, so this click only shows the counts and must
        // change no link.
        m_env->dialogs().answer(app::Answer::No);
        QTest::mouseClick(requireChild<QPushButton>(window, "cmdRewrite"), Qt::LeftButton);
        // Four cards lie under the old prefix (a, b, stays, gone). a and b exist at the same
        // relative path under the new folder, stays still works, and gone is found in neither
        // place; the lines are joined by \r.
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("4 PhotoCards are linked to images under \"%1/old/Pictures/\".\r"
                                "2 of their images are found under \"%1/disk/Pictures\" and can be relinked.\r"
                                "1 still work where they are and stay.\r"
                                "1 are not under the new folder either and stay.\r\rRelink 2 PhotoCards?")
                     .arg(photos()));
        QCOMPARE(linkOf(a), photos() + QStringLiteral("/old/Pictures/a.jpg")); // No changes nothing
        m_env->dialogs().answer(app::Answer::Yes);
        QTest::mouseClick(requireChild<QPushButton>(window, "cmdRewrite"), Qt::LeftButton);
        QCOMPARE(linkOf(a), photos() + QStringLiteral("/disk/Pictures/a.jpg"));
        QCOMPARE(linkOf(b), photos() + QStringLiteral("/disk/Pictures/2001/b.jpg"));
        QCOMPARE(linkOf(stays), photos() + QStringLiteral("/old/Pictures/stays.jpg"));
        QCOMPARE(linkOf(gone), photos() + QStringLiteral("/old/Pictures/gone.jpg"));
        QCOMPARE(linkOf(outside), photos() + QStringLiteral("/old/Pictures2/x.jpg"));
    }

    void aDataSetWithoutFingerprintsStillHasItsLostLinksFound()
    {
        // Dropping the table stands for a data set made before fingerprints existed; the card's
        // file is never written, so it is lost from the start.
        data::currentDataSet().db().execute(QStringLiteral("DROP TABLE Fingerprint")); // as made before
        const QString lost = card(photos() + QStringLiteral("/gone.jpg"));
        write(QStringLiteral("new/gone.jpg"), "g");
        VerifyImagesWindow verify({});
        QVERIFY(verify.verify());
        auto *list = requireChild<QTreeWidget>(verify, "lstProblems");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1), lost);
        FindMissingWindow find({});
        QTest::keyClicks(requireChild<QLineEdit>(find, "txtFolder"), photos());
        // new/gone.jpg is found by its name, but with no fingerprint it cannot be matched, so the
        // link stays as it was.
        QVERIFY(find.search());
        QCOMPARE(requireChild<QLabel>(find, "lblSummary")->text(),
                 QStringLiteral("1 PhotoCard has lost its image. 0 relinked; 0 have several candidates (choose "
                                "below); 0 not found. 1 was never fingerprinted, so it cannot be recognised by "
                                "content. 1 file looked at, 0 read."));
        QCOMPARE(linkOf(lost), photos() + QStringLiteral("/gone.jpg"));
    }

    void verifyListsWhatIsWrongAndOpensTheCard()
    {
        // "before" and "after!" are both 6 bytes, so the change later keeps the size and differs
        // only in content, as the detail text expects.
        const QString changedPath = write(QStringLiteral("changed.jpg"), "before");
        const QString changed = card(changedPath);
        const QString missing = card(write(QStringLiteral("missing.jpg"), "missing"));
        card(write(QStringLiteral("fine.jpg"), "fine"));
        const QString lockedPath = write(QStringLiteral("locked.jpg"), "locked");
        const QString locked = card(lockedPath);
        QString name = QStringLiteral("stored.jpg");
        const QString source = write(name, "stored bytes");
        const QString stored = test::addCard({{QStringLiteral("FolderName"), data::ImportImageToStore(source, name)},
                                              {QStringLiteral("FileName"), name}});
        fingerprintAll();
        write(QStringLiteral("changed.jpg"), "after!");
        QVERIFY(QFile::remove(photos() + QStringLiteral("/missing.jpg")));
        // Removing all permissions makes the file unreadable for anyone but root, hence the
        // geteuid check below; they are restored at the end.
        QFile::setPermissions(lockedPath, {});
        // One byte of the stored image goes bad on disk.
        data::ReleaseImageStoreCache();
        const data::StoredImage image = data::StoredImagesIn(data::StoreHomeFolder).first();
        {
            auto db = data::OpenStoreFile(data::ImageDatabaseFileName(image.imageDatabaseId));
            const qint64 rowid =
                db->scalar(QStringLiteral("SELECT rowid FROM Image WHERE ImageID = ?1"), {image.imageId}).toLongLong();
            // One byte at offset 0 of the stored image's blob is overwritten, so its content no
            // longer matches its fingerprint.
            db->writeBlob(QStringLiteral("Image"), QStringLiteral("Image"), rowid, 0, "S");
        }

        QStringList opened;
        VerifyImagesWindow window([&opened](const QString &id) { opened << id; });
        window.show();
        QVERIFY(window.verify());
        auto *list = requireChild<QTreeWidget>(window, "lstProblems");
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
        // Problems are listed in the order changed, missing, unreadable, stored damage, with the
        // unreadable row present only when not running as root.
        QStringList expected{QStringLiteral("Changed ") + changed, QStringLiteral("Missing ") + missing};
        if (::geteuid() != 0)
            expected << QStringLiteral("Unreadable ") + locked;
        expected << QStringLiteral("Stored image damaged ") + stored;
        QCOMPARE(rows, expected);
        // The detail column shows the first 12 characters of the new and the recorded SHA-256.
        QCOMPARE(list->topLevelItem(0)->text(3),
                 QStringLiteral("Same size, other content (SHA-256 %1, was %2)")
                     .arg(app::Sha256::of("after!").left(12), app::Sha256::of("before").left(12)));
        // Row 1 is the missing card, and Return opens it through the callback.
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened, QStringList{missing});
        QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::WriteOwner);
    }
};

QTEST_MAIN(TestImageChecks)
#include "tst_imagechecks.moc"

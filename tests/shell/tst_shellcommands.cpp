// Content protection commands and the answers to the image explorer's PhotoCard events.
#include "faultydisk.h"
#include "catalogueseed.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/passwordhash.h"
#include "app/settings.h"
#include "catalogue/changes.h"
#include "contentpassword.h"
#include "data/compaction.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"
#include "data/reportfailures.h"
#include "mainwindow.h"
#include "photocardevents.h"
#include "photocardport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <exiv2/exiv2.hpp>

using namespace snv;
using namespace snv::shell;

namespace {

// Records what the main window asks of the card window.
class FakeCard : public PhotoCardPort {
public:
    // Set by showCard and cleared by unload, so a test reads it to tell whether a card was opened.
    bool isLoaded = false;
    ui::CardMode mode = ui::CardMode::Viewing;
    bool album = false;
    // Handed back by imageFileName and imageFolderName; updateControls overwrites file with the
    // current photo's FileName, so after an open or add it names the card that became current.
    QString file, folder;
    // One entry per port call, in call order; tests compare the whole list, so both the order and
    // the count of calls matter.
    QStringList calls;

    bool loaded() const override { return isLoaded; }
    ui::CardMode editMode() const override { return mode; }
    bool showsAlbum() const override { return album; }
    QString imageFileName() const override { return file; }
    QString imageFolderName() const override { return folder; }
    // Logs "update" first, then copies the FileName only when the photo table has a current
    // record, so an open that finds no card leaves file as it was.
    void updateControls() override
    {
        calls << QStringLiteral("update");
        if (data::currentDataSet().photo().hasCurrent())
            file = data::currentDataSet().photo().text(QStringLiteral("FileName"));
    }
    // The test for leaving an album view expects a false argument to be logged as "enable 0".
    void enableDisable(bool enable) override { calls << QStringLiteral("enable %1").arg(enable); }
    // The direction is logged as its integer value; thumbNav(card, 3) is expected to arrive here
    // as "nav 2".
    void navRecord(ui::Nav direction) override { calls << QStringLiteral("nav %1").arg(int(direction)); }
    void viewPicture() override { calls << QStringLiteral("view"); }
    // Always reports success, so the caller never has to handle a card window that refuses to
    // close.
    bool unload() override
    {
        calls << QStringLiteral("unload");
        isLoaded = false;
        return true;
    }
    void showCard() override
    {
        calls << QStringLiteral("show");
        isLoaded = true;
    }
    void focusCard() override { calls << QStringLiteral("focus"); }
};

// Looked up on every call, so it follows whichever data set init opened for the current test.
data::Database &db()
{
    return data::currentDataSet().db();
}
// Tests use parameter 9 as the protection switch and parameter 10 as the stored password, which
// they expect to hold a hash.
QString param(int n)
{
    return data::ParameterValue(db(), n);
}

} // namespace

class TestShellCommands : public QObject {
    Q_OBJECT

private:
    test::FaultyDisk m_disk; // before any data set is opened, so that every one is on it
    // Rebuilt in init and dropped in cleanup, so each test starts from a fresh data set.
    std::unique_ptr<test::TestEnvironment> m_env;

private Q_SLOTS:
    // Cards 1, 3 and 5 leave gaps in the ids, and cards 1 and 5 share a.jpg in /p; the
    // duplicate-image test counts 2 for that pair, and opening id 000004 lands on card 5.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        test::addCard(1, {{"FileName", QStringLiteral("a.jpg")}, {"FolderName", QStringLiteral("/p")}});
        // An apostrophe, double quotes and a non-ASCII folder name exercise quoting in the lookups
        // and in renames.
        test::addCard(3, {{"FileName", QStringLiteral("O'Neil \"x\".jpg")}, {"FolderName", QStringLiteral("/p/ü")}});
        test::addCard(5, {{"FileName", QStringLiteral("a.jpg")}, {"FolderName", QStringLiteral("/p")}});
        // addingACard expects the next card added after this to get the id 000006.
        test::handBackId(QStringLiteral("PhotoID"), 6);
    }
    void cleanup()
    {
        // The disk is set back to working before the environment goes, so a full-disk test cannot
        // make the next test's set-up fail.
        m_disk.clear();
        m_env.reset();
    }

    // With no stored password, the toggle refuses, explains why, and leaves parameter 9 unset; its
    // return value is the menu caption for the resulting state.
    void turningProtectionOnNeedsAPassword()
    {
        m_env->dialogs().answer(app::Answer::Ok);
        QCOMPARE(toggleContentProtection(), QStringLiteral("Enable Content &Password"));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Content Password"));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("You must first set password before you can turn on Content Password Protection"));
        QCOMPARE(param(9), QString());
    }

    void passwordLifecycle()
    {
        // No password yet: changing it asks for no old one.
        m_env->dialogs().answerText(QStringLiteral("Grandma's 1st"));
        m_env->dialogs().answer(app::Answer::Ok);
        // Two dialogs are expected: the prompt for the new password and the success message, with
        // no prompt for an old password.
        changeContentPassword();
        QCOMPARE(m_env->dialogs().asked().size(), 2);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Content Protection"));
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("The supervisor password was successfully changed."));
        // The password is stored only as a hash, and the typed text does not appear in it.
        QVERIFY(app::isPasswordHash(param(10)));
        QVERIFY(!param(10).contains(QStringLiteral("Grandma")));

        m_env->dialogs().answerText(QStringLiteral("Grandma's 1st"));
        m_env->dialogs().answer(app::Answer::Ok);
        // Turning protection on asks for the password, writes "1" to parameter 9, and returns the
        // caption for turning it off.
        QCOMPARE(toggleContentProtection(), QStringLiteral("Disable Content &Password"));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Content protection"));
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Content Protection has been turned on."));
        QCOMPARE(param(9), QStringLiteral("1"));
        QVERIFY(contentProtectionOn());

        // A refused entry changes nothing and shows nothing.
        m_env->dialogs().clear();
        // Only the case of the first letter differs, so the comparison must be case-sensitive for
        // this entry to be refused.
        m_env->dialogs().answerText(QStringLiteral("grandma's 1st"));
        QCOMPARE(toggleContentProtection(), QStringLiteral("Disable Content &Password"));
        // Only the prompt was shown: a refused entry gives no message and leaves the switch as it
        // was.
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(param(9), QStringLiteral("1"));

        m_env->dialogs().answerText(QStringLiteral("Grandma's 1st"));
        m_env->dialogs().answer(app::Answer::Ok);
        QCOMPARE(toggleContentProtection(), QStringLiteral("Enable Content &Password"));
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Content Protection has been turned off."));
        QCOMPARE(param(9), QStringLiteral("0"));
    }

    // A password stored as plain text is still accepted, and verifying it rewrites parameter 10 as
    // a hash of the same password.
    void aPlainStoredPasswordIsHashedOnceGiven()
    {
        data::ParameterValue(db(), 10, QStringLiteral("old plain"));
        m_env->dialogs().answerText(QStringLiteral("old plain"));
        QVERIFY(verifySupervisorPassword());
        QVERIFY(app::isPasswordHash(param(10)));
        QVERIFY(app::verifyPassword(param(10), QStringLiteral("old plain")));
    }

    // Each row triggers one menu item whose last step writes a parameter; the entries are queued
    // in the order the prompts ask for them.
    void passwordWritesOnAFullDiskAreReported_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("protection");  // parameter 9 before
        QTest::addColumn<QStringList>("entries"); // typed into the password prompts
        QTest::newRow("change password") << "mnuChangePassword"
                                         << "0" << QStringList{"s3cret", "n3w one"};
        QTest::newRow("turn protection on") << "mnuEnablePassword"
                                            << "0" << QStringList{"s3cret"};
        QTest::newRow("turn protection off") << "mnuEnablePassword"
                                             << "1" << QStringList{"s3cret"};
    }

    // The disk is full only while the menu item runs. The test expects one disk-full message
    // naming Snapvale.cfg, every queued answer used, and both parameters unchanged.
    void passwordWritesOnAFullDiskAreReported()
    {
        QFETCH(QString, item);
        QFETCH(QString, protection);
        QFETCH(QStringList, entries);
        // Set before the MainWindow is built, so the window starts in the state that the row
        // describes.
        data::ParameterValue(db(), 9, protection);
        data::ParameterValue(db(), 10, app::hashPassword(QStringLiteral("s3cret")));
        MainWindow w;
        for (const QString &entry : entries)
            m_env->dialogs().answerText(entry);
        m_env->dialogs().answer(app::Answer::Ok);
        m_disk.setFull(true);
        w.menuItem(item)->trigger();
        // Cleared before the checks, so reading the parameters back is not itself refused.
        m_disk.setFull(false);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale"));
        QCOMPARE(
            m_env->dialogs().lastMessage(),
            QStringLiteral("Snapvale cannot write to '%1Snapvale.cfg': the disk is full.").arg(m_env->dataFolder()));
        // Every prompt was reached, so the failure came from the write at the end rather than from
        // an earlier step.
        QVERIFY(m_env->dialogs().allAnswersUsed());
        QCOMPARE(param(9), protection);
        QVERIFY(app::verifyPassword(param(10), QStringLiteral("s3cret")));
    }

    void anUnreadablePasswordKeepsTheDataSetShut()
    {
        // With the Parameter table gone, reading the password fails. contentProtectionOn still
        // reports protection as on, while verifying throws an EngineError.
        db().execute(QStringLiteral("DROP TABLE Parameter"));
        QVERIFY(contentProtectionOn());
        QVERIFY_THROWS_EXCEPTION(data::EngineError, verifySupervisorPassword());
        // At start-up the failure is reported and the program ends instead of opening.
        MainWindow w;
        m_env->dialogs().answer(app::Answer::Ok);
        // ReportFailures returns false when the action throws, after showing its error report;
        // openAfterStart is expected to end up there rather than open the data set.
        QVERIFY(!data::ReportFailures(QStringLiteral("Snapvale, Loading."), [&w] { w.openAfterStart(); }));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Snapvale Error Reporting"));
    }

    void damagedSettingsDuringCompactionAreReported()
    {
        MainWindow w;
        QVERIFY(QDir().mkpath(m_env->root() + QStringLiteral("/user")));
        QFile settings(m_env->root() + QStringLiteral("/user/Snapvale.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An unclosed section header makes the settings file damaged.
        settings.write("[Engine\n");
        settings.close();
        m_env->dialogs().answer(app::Answer::Ok);
        // Compaction stops at the damaged settings with exactly one message, writes no compacted
        // file, and leaves the data set open with all three cards.
        w.compactDataFile();
        QCOMPARE(m_env->dialogs().asked().size(), 1);
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("The settings file '%1' is damaged.").arg(settings.fileName()));
        // Nothing was compacted, and the data set is open again.
        QVERIFY(!QFile::exists(m_env->dataFolder() + data::CompactedFileName));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toInt(), 3);
    }

    // Values whose leading number is nonzero count as on: "2x" is on, while "yes", "0" and an
    // empty value are off.
    void protectionSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("text") << "yes" << false;
        QTest::newRow("number then text") << "2x" << true;
    }

    void protectionSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        data::ParameterValue(db(), 9, stored);
        QCOMPARE(contentProtectionOn(), on);
    }

    // Both rows answer No to the duplicate question. The quiet form names the file and folder and
    // uses CRLF line breaks, while the other form uses bare CRs.
    void addingACardForAnImageThatHasTwo_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("question");
        QTest::newRow("quiet") << true
                               << "Image File: a.jpg\r\n In Folder: /p\r\n\r\n2 PhotoCard already exist with same "
                                  "image.\r\n\r\nAdd another PhotoCard ?";
        QTest::newRow("not quiet") << false << "2 PhotoCard already exist with same image.\r\rAdd another PhotoCard ?";
    }

    void addingACardForAnImageThatHasTwo()
    {
        QFETCH(bool, quiet);
        QFETCH(QString, question);
        FakeCard card;
        m_env->dialogs().answer(app::Answer::No);
        // A No answer adds nothing, so the call returns an empty id and a.jpg keeps its two cards.
        QCOMPARE(photoCardAdd(card, QStringLiteral("a.jpg"), QStringLiteral("/p"), quiet, QStringLiteral("Snapvale")),
                 QString());
        QCOMPARE(m_env->dialogs().lastMessage(), question);
        // The duplicate question has No as its default answer, so simply confirming the dialog
        // adds no card.
        QCOMPARE(m_env->dialogs().asked().last().message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(photoCardCount(QStringLiteral("a.jpg"), QStringLiteral("/p")), 2);
    }

    // A new card takes the next id, and each add raises the AddedRemotely counter, quiet adds
    // included: 1 after the first add and 2 after the second.
    void addingACard()
    {
        FakeCard card;
        m_env->dialogs().answer(app::Answer::Yes);
        const QString id = photoCardAdd(card, QStringLiteral("new \"one\".jpg"), QStringLiteral("/q/é"), false,
                                        QStringLiteral("Snapvale"));
        QCOMPARE(id, QStringLiteral("000006"));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("PhotoCard created.\r\n\r\nOpen PhotoCard to enter image details."));
        QCOMPARE(photoCardId(QStringLiteral("new \"one\".jpg"), QStringLiteral("/q/é")), id);
        QCOMPARE(app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("PhotoCard"),
                                 QStringLiteral("AddedRemotely")),
                 QStringLiteral("1"));
        // A non-quiet add refreshes the card window and then shows it; a quiet add touches the
        // card window not at all.
        QCOMPARE(card.calls, (QStringList{"update", "show"}));
        // Set by updateControls from the current record, which is the card that was just added.
        QCOMPARE(card.file, QStringLiteral("new \"one\".jpg")); // the last card of the catalogue

        FakeCard quietCard;
        photoCardAdd(quietCard, QStringLiteral("b.jpg"), QStringLiteral("/q"), true, QStringLiteral("Snapvale"));
        QVERIFY(quietCard.calls.isEmpty());
        QCOMPARE(app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("PhotoCard"),
                                 QStringLiteral("AddedRemotely")),
                 QStringLiteral("2"));
    }

    // With the switch unset, the EXIF capture time 2003:07:14 09:05:31 is stored as 14/07/2003 and
    // 09:05, with the seconds dropped; a setting of "0" stores neither date nor time.
    void anExplorerCardGetsTheDateTaken_data()
    {
        QTest::addColumn<QString>("switchSetting"); // "PhotoCard\\ExifDates", empty = not set
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("on") << QString() << "14/07/2003"
                            << "09:05";
        QTest::newRow("switched off") << "0" << QString() << QString();
    }

    void anExplorerCardGetsTheDateTaken()
    {
        QFETCH(QString, switchSetting);
        QFETCH(QString, date);
        QFETCH(QString, time);
        if (!switchSetting.isEmpty())
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("PhotoCard"), QStringLiteral("ExifDates"),
                             switchSetting);
        const QString folder = m_env->root();
        // A small plain JPEG has its DateTimeOriginal tag written through Exiv2, so the date can
        // only come from the EXIF data.
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(folder + QStringLiteral("/taken.jpg"), "JPG"));
        auto exif = Exiv2::ImageFactory::open((folder + QStringLiteral("/taken.jpg")).toStdString());
        exif->readMetadata();
        exif->exifData()["Exif.Photo.DateTimeOriginal"] = "2003:07:14 09:05:31";
        exif->writeMetadata();

        FakeCard card;
        const QString id = photoCardAdd(card, QStringLiteral("taken.jpg"), folder, true, QStringLiteral("Snapvale"));
        const QVariant storedDate =
            db().scalar(QStringLiteral("SELECT OccasionDate FROM Photo WHERE PhotoID = ?1"), {id});
        const QVariant storedTime =
            db().scalar(QStringLiteral("SELECT OccasionTime FROM Photo WHERE PhotoID = ?1"), {id});
        // A NULL column becomes an empty string, so the switched-off row can compare against empty
        // data.
        QCOMPARE(storedDate.isNull() ? QString() : storedDate.toString(), date);
        QCOMPARE(storedTime.isNull() ? QString() : storedTime.toString(), time);
    }

    // The cards of a renamed or trashed file change, and the change is announced for the open
    // card window to read its card again by id; nothing else moves it.
    void renameAndDelete()
    {
        // The spy counts cardsChanged signals; the first argument of each is the list of changed
        // card ids.
        QSignalSpy changed(&catalogue::changes(), &catalogue::Changes::cardsChanged);
        imageRenamed(QStringLiteral("O'Neil \"x\".jpg"), QStringLiteral("/p/ü"), QStringLiteral("b.jpg"),
                     QStringLiteral("/r"));
        QCOMPARE(photoCardId(QStringLiteral("b.jpg"), QStringLiteral("/r")), QStringLiteral("000003"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("000003")});

        // Renaming a file that no card names changes no row and raises no signal.
        imageRenamed(QStringLiteral("none.jpg"), QStringLiteral("/p"), QStringLiteral("c.jpg"), QStringLiteral("/p"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE FileName = 'c.jpg'")).toInt(), 0);

        // A trashed file's cards keep naming it: they show a lost link.
        imageDeleted(QStringLiteral("a.jpg"), QStringLiteral("/p"));
        // The delete keeps both a.jpg cards, and a single signal carries both of their ids.
        QCOMPARE(photoCardCount(QStringLiteral("a.jpg"), QStringLiteral("/p")), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toStringList().size(), 2);
    }

    // Where file names compare exactly, A.JPG is another file than the cards' a.jpg.
    void addingACardForAnotherSpelling()
    {
        // The test is skipped on file systems that ignore case, where A.JPG would count as a
        // duplicate of a.jpg.
        if (app::PathCase(QStringLiteral("/p")) != Qt::CaseSensitive)
            QSKIP("file names here compare without regard to case");
        FakeCard card;
        // The quiet add goes ahead without asking, because no card has the exact spelling A.JPG.
        QVERIFY(!photoCardAdd(card, QStringLiteral("A.JPG"), QStringLiteral("/p"), true, QStringLiteral("Snapvale"))
                     .isEmpty());
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QCOMPARE(photoCardCount(QStringLiteral("A.JPG"), QStringLiteral("/p")), 1);
        // The third argument comes back when no card matches, and "/P" does not match "/p" when
        // names compare exactly.
        QCOMPARE(photoCardId(QStringLiteral("A.JPG"), QStringLiteral("/P"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // An id that has no card opens the next card above it (4 opens card 5). An id past the last
    // card opens nothing, and an empty id opens the last card of the catalogue.
    void openingACard_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown"); // empty = nothing opened
        QTest::newRow("exact") << "000003"
                               << "O'Neil \"x\".jpg";
        QTest::newRow("next above") << "000004"
                                    << "a.jpg";
        QTest::newRow("none above") << "000009"
                                    << "";
        QTest::newRow("last of the catalogue") << ""
                                               << "a.jpg";
    }

    void openingACard()
    {
        QFETCH(QString, id);
        QFETCH(QString, shown);
        FakeCard card;
        photoCardOpen(card, id);
        // The card window is shown exactly when a card was found.
        QCOMPARE(card.isLoaded, !shown.isEmpty());
        QCOMPARE(card.file, shown);
        // The photo table's index is expected to be the empty string after every open.
        QCOMPARE(data::currentDataSet().photo().index(), QString());
    }

    void openingACardLeavesAnAlbumView()
    {
        // Puts the data set into the album view of card 1, with the card window loaded and showing
        // that album.
        data::OpenAlbumPhotos(QStringLiteral("000001"), false);
        FakeCard card;
        card.isLoaded = true;
        card.album = true;
        photoCardOpen(card, QStringLiteral("000001"));
        QVERIFY(!data::currentDataSet().photoShowsAlbum());
        // The album window is unloaded first, then the view is dropped, the controls refreshed and
        // disabled, and the card shown.
        QCOMPARE(card.calls, (QStringList{"unload", "update", "enable 0", "show"}));
    }

    void viewerNavigation()
    {
        FakeCard card;
        // A file name of a single space, with a folder of /p, is what the card window reports for
        // this navigation.
        card.file = QStringLiteral(" ");
        card.folder = QStringLiteral("/p");
        thumbNav(card, 3);
        // The argument 3 reaches navRecord as direction 2; the picture is then viewed and the card
        // window focused, in that order.
        QCOMPARE(card.calls, (QStringList{"nav 2", "view", "focus"}));
    }
};

QTEST_MAIN(TestShellCommands)
#include "tst_shellcommands.moc"

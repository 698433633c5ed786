// The Maintenance window: the list of backups, Back Up Now, Test Again, Restore and Compact and
// Repair; the main window's word on the last good backup, and the backup made on close.
#include "catalogueseed.h"
#include "modalwatch.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/taskcontrol.h"
#include "components/toolset.h"
#include "data/backupfolder.h"
#include "data/dataset.h"
#include "data/datasetbackup.h"
#include "data/engine/database.h"
#include "data/imagestore.h"
#include "mainwindow.h"
#include "maintenancewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

using namespace snv;
using namespace snv::shell;

namespace {

// Number of cards every test starts with; counts are compared against it, or against Cards + 1
// after one more card is added.
constexpr int Cards = 12;

// Runs a backup of the given kind to completion with a fresh TaskControl. The kind is the label
// shown in the list's first text column. Returns the new backup's folder.
QString backUp(const QString &kind = QStringLiteral("Back Up Now"))
{
    app::TaskControl task;
    data::DataSetBackup backup(kind);
    backup.run(task);
    return backup.folder();
}

qint64 cardCount()
{
    return data::currentDataSet().db().scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toLongLong();
}

// Rewrites the "Made" entry in the backup's info file as an ISO date, so a test can make a backup
// look older. The QSettings object writes when it goes out of scope.
void setMade(const QString &folder, const QDateTime &made)
{
    QSettings ini(QDir(folder).filePath(data::BackupInfoFileName), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Made"), made.toString(Qt::ISODate));
}

// Zeroes the bytes of every stored image in the backup.
void damageImages(const QString &folder)
{
    // Each snvi*.dat file in the backup is opened as a database. zeroblob keeps every image's
    // length and only changes its bytes, so the check reports a mismatch such as "Image 1 in
    // snvi0001.dat does not match the stored image.".
    for (const QString &file : QDir(folder).entryList({QStringLiteral("snvi*.dat")}, QDir::Files)) {
        data::Database db(QDir(folder).filePath(file), {});
        db.execute(QStringLiteral("UPDATE Image SET Image = zeroblob(length(Image))"));
    }
}

// Builds one "kind|test result" string per row (columns 1 and 3), in the list's order, so a whole
// list can be compared in one QCOMPARE.
QStringList rowTexts(QTreeWidget &list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list.topLevelItem(i);
        rows << QStringList{item->text(1), item->text(3)}.join(QLatin1Char('|'));
    }
    return rows;
}

// A key as the user types it: to the widget of `window` that has the focus. A button's Alt key
// clicks it a moment later, after showing it pressed.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
{
    QWidget *focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key, modifiers);
    // Keys without Alt, such as Escape, return at once.
    if (modifiers != Qt::AltModifier)
        return;
    // Until the button is up again, which it is once its command has run (however busy the machine).
    auto down = [window] {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isDown())
                return true;
        return false;
    };
    // Waits 20 ms first so the button has gone down; without this wait, polling could pass before
    // the press even shows.
    QTest::qWait(20);
    QTRY_VERIFY_WITH_TIMEOUT(!down(), 10000);
}

// An empty set of commands. Tests that must catch a restore instead pass a second member that
// fails the test if it is called.
MaintenanceWindow::Commands noCommands()
{
    return {};
}

} // namespace

// Each test gets a new environment: a new data set holding 12 cards and one image imported to the
// store.
class TestMaintenance : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that `cleanup` can tear the environment down before the next test's
    // `init` builds another.
    std::unique_ptr<test::TestEnvironment> m_env;
    QString m_image;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        for (int i = 1; i <= Cards; ++i)
            test::addCard(i);
        m_image = m_env->root() + QStringLiteral("/photo.jpg");
        QFile image(m_image);
        QVERIFY(image.open(QIODevice::WriteOnly));
        // 50000 'p' bytes stand in for the photo. The file is never decoded, because
        // `makeThumbnail` below only reads bytes.
        image.write(QByteArray(50000, 'p'));
        image.close();
        // Thumbnails are the first 100 bytes of the file, so importing needs no image decoding.
        app::ctx().makeThumbnail = [](QIODevice &image) { return image.read(100); };
        QString name = QStringLiteral("photo.jpg");
        QVERIFY(!data::ImportImageToStore(m_image, name).isEmpty());
    }
    void cleanup() { m_env.reset(); }

    // The list is newest first: the "On close" backup, made second, comes before "Back Up Now".
    void theListShowsEveryBackupWithItsTest()
    {
        const QString good = backUp();
        const QString damaged = backUp(QStringLiteral("On close"));
        damageImages(damaged);
        {
            QSettings ini(QDir(damaged).filePath(data::BackupInfoFileName), QSettings::IniFormat);
            ini.setValue(QStringLiteral("TestPassed"), false);
            ini.setValue(QStringLiteral("TestResult"), data::CheckBackup(damaged));
        }
        MaintenanceWindow window(nullptr, noCommands());
        auto *list = test::requireChild<QTreeWidget>(&window, QStringLiteral("lstBackups"));
        QCOMPARE(rowTexts(*list),
                 (QStringList{"On close|Image 1 in snvi0001.dat does not match the stored image.",
                              "Back Up Now|Passed"}));
        // `ListBackups` is also newest first, so its last entry is the good backup shown in row 1,
        // column 2.
        QCOMPARE(list->topLevelItem(1)->text(2),
                 QLocale().formattedDataSize(data::ListBackups().constLast().size, 1,
                                             QLocale::DataSizeTraditionalFormat));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QCOMPARE(test::requireChild<QLabel>(&window, QStringLiteral("lblFolder"))->text(),
                 QStringLiteral("Backups are kept in %1").arg(data::BackupsFolder()));
        // `good` is only needed so that a sound backup exists alongside the damaged one.
        Q_UNUSED(good)
    }

    void backUpNowAddsATestedBackup()
    {
        MaintenanceWindow window(nullptr, noCommands());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Alt+N is Back Up Now. An empty result from CheckBackup means the new backup checks
        // sound, and no dialog may be asked.
        press(&window, Qt::Key_N);
        auto *list = test::requireChild<QTreeWidget>(&window, QStringLiteral("lstBackups"));
        QCOMPARE(rowTexts(*list), QStringList{"Back Up Now|Passed"});
        QCOMPARE(data::CheckBackup(data::ListBackups().first().folder), QString());
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void testAgainTellsWhatHappenedToABackup_data()
    {
        QTest::addColumn<bool>("damage");
        QTest::addColumn<QString>("told");
        QTest::newRow("sound") << false << "The backup passed its test: every file reads whole and holds what it held.";
        QTest::newRow("damaged since")
            << true << "The backup failed its test: Image 1 in snvi0001.dat does not match the stored image.";
    }

    // Alt+T runs Test Again. An Ok is queued for the report, whose title and message are then
    // compared.
    void testAgainTellsWhatHappenedToABackup()
    {
        QFETCH(bool, damage);
        QFETCH(QString, told);
        const QString folder = backUp();
        if (damage)
            damageImages(folder);
        MaintenanceWindow window(nullptr, noCommands());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        m_env->dialogs().answer(app::Answer::Ok);
        press(&window, Qt::Key_T);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Maintenance"));
        QCOMPARE(m_env->dialogs().lastMessage(), told);
    }

    // Restore checks the backup, keeps the data set as it is now as a backup, and reopens on
    // the restored one.
    void restoreBringsBackTheChosenBackup()
    {
        // The backup is made before card 13 is added, so restoring it brings the count back to 12.
        const QString old = backUp();
        test::addCard(Cards + 1);
        MainWindow w;
        w.show();
        m_env->dialogs().answer(app::Answer::Yes); // restore it?
        m_env->dialogs().answer(app::Answer::Ok);  // restored
        // `showMaintenance` blocks while the window is modal, so the keys are sent from this
        // callback once "frmMaintenance" appears. Escape closes the window so that the call
        // returns.
        test::whenModalShown(this, QStringLiteral("frmMaintenance"), [](QWidget *window) {
            auto *list = test::requireChild<QTreeWidget>(window, QStringLiteral("lstBackups"));
            list->setFocus();
            // End selects the last row, the oldest backup, which is `old`.
            QTest::keyClick(list, Qt::Key_End);
            press(window, Qt::Key_R);
            press(window, Qt::Key_Escape, Qt::NoModifier);
        });
        w.showMaintenance();
        // Exactly two questions: the confirmation and the report.
        QCOMPARE(m_env->dialogs().asked().size(), 2);
        QCOMPARE(m_env->dialogs().asked().first().message.text,
                 QStringLiteral("Restore the backup made %1?\rThe data set as it is now is kept as a backup first; "
                                "then Snapvale opens the restored one.")
                     .arg(QLocale().toString(data::ListBackups().constLast().made, QLocale::ShortFormat)));
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("The backup was restored, and Snapvale now works on it. The data set as it was "
                                "before is kept as the backup \"Before restore\"."));
        QVERIFY(app::ctx().dataSet);
        QCOMPARE(cardCount(), Cards);
        const QList<data::BackupEntry> backups = data::ListBackups();
        // Two backups remain: "Before restore" (newest, holding the 13 cards) and `old`.
        QCOMPARE(backups.size(), 2);
        QCOMPARE(backups.first().kind, QStringLiteral("Before restore"));
        {
            // Inside braces, so this database is closed before the checks that follow.
            data::Database kept(QDir(backups.first().folder).filePath(data::DataSetFileName), {false, true, false});
            QCOMPARE(kept.scalar(QStringLiteral("SELECT COUNT(*) FROM Photo")).toLongLong(), Cards + 1);
        }
        QCOMPARE(backups.last().folder, old);

        // The stored image is still present after the restore.
        QCOMPARE(data::StoredImageNames(data::StoreHomeFolder), QStringList{"photo.jpg"});
        w.tools().closeAll();
    }

    void aDamagedBackupIsNotRestored()
    {
        const QString old = backUp();
        damageImages(old);
        test::addCard(Cards + 1);
        // Yes and Ok are queued, but the restore callback fails the test if it runs. The check has
        // to refuse first, so the count stays at 13 and no "Before restore" backup appears.
        MaintenanceWindow window(nullptr, {nullptr, [](const QString &) { QFAIL("restored a damaged backup"); }});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        m_env->dialogs().answer(app::Answer::Yes);
        m_env->dialogs().answer(app::Answer::Ok);
        press(&window, Qt::Key_R);
        QCOMPARE(m_env->dialogs().lastMessage(),
                 QStringLiteral("The backup made %1 cannot be restored: Image 1 in snvi0001.dat does not match the "
                                "stored image.")
                     .arg(QLocale().toString(data::ListBackups().first().made, QLocale::ShortFormat)));
        QCOMPARE(cardCount(), Cards + 1);
        QCOMPARE(data::ListBackups().size(), 1);
    }

    // Answered No (as Enter would), nothing happens.
    void restoreStandsOnNo()
    {
        backUp();
        test::addCard(Cards + 1);
        MaintenanceWindow window(nullptr, {nullptr, [](const QString &) { QFAIL("restored without a yes"); }});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Enter takes the dialog's default answer, which is No, so the card count and the number
        // of backups stay as they were.
        m_env->dialogs().pressEnter();
        press(&window, Qt::Key_R);
        QCOMPARE(cardCount(), Cards + 1);
        QCOMPARE(data::ListBackups().size(), 1);
    }

    void compactAndRepairStandsBesideTheBackups()
    {
        MainWindow w;
        w.show();
        m_env->dialogs().answer(app::Answer::Ok); // compaction finished
        // Read between Alt+P and Escape, to show that Compact and Repair leaves the Maintenance
        // window open.
        bool stillOpen = false;
        test::whenModalShown(this, QStringLiteral("frmMaintenance"), [&stillOpen](QWidget *window) {
            press(window, Qt::Key_P);
            stillOpen = window->isVisible();
            press(window, Qt::Key_Escape, Qt::NoModifier);
        });
        w.showMaintenance();
        QVERIFY(stillOpen);
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Compact and Repair"));
        QVERIFY(m_env->dialogs().lastMessage().startsWith(QStringLiteral("Compacting and repairing finished.")));
        QCOMPARE(cardCount(), Cards);
        w.tools().closeAll();
    }

    // Back Up Now shows in the main window at once, while the Maintenance window stays open.
    void theMainWindowHearsOfANewBackupAtOnce()
    {
        MainWindow w;
        w.show();
        QString shown;
        test::whenModalShown(this, QStringLiteral("frmMaintenance"), [&shown, &w](QWidget *window) {
            press(window, Qt::Key_N);
            // Read while the Maintenance window is still open, to show that the main window
            // updated at once.
            shown = test::requireChild<QLabel>(&w, QStringLiteral("lblBackup"))->text();
            press(window, Qt::Key_Escape, Qt::NoModifier);
        });
        w.showMaintenance();
        QCOMPARE(shown,
                 QStringLiteral("Backed up today at %1")
                     .arg(QLocale().toString(data::ListBackups().first().made.time(), QLocale::ShortFormat)));
        w.tools().closeAll();
    }

    // The rows cover the boundary: 30 days is plain text, while 31 days or no backup is shown in
    // bold as a warning.
    void theMainWindowSaysWhenTheLastGoodBackupWasMade_data()
    {
        QTest::addColumn<int>("daysAgo"); // -1: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::newRow("none") << -1 << "No backup yet" << true;
        QTest::newRow("today") << 0 << "Backed up today at %1" << false;
        QTest::newRow("yesterday") << 1 << "Backed up yesterday" << false;
        QTest::newRow("30 days") << 30 << "Backed up 30 days ago" << false;
        QTest::newRow("31 days") << 31 << "No backup for 31 days" << true;
    }

    void theMainWindowSaysWhenTheLastGoodBackupWasMade()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        // `max` gives the "none" row a valid time as well, even though no backup is made for it.
        const QDateTime made = QDateTime::currentDateTime().addDays(-std::max(daysAgo, 0));
        if (daysAgo >= 0)
            setMade(backUp(), made);
        MainWindow w;
        auto *status = test::requireChild<QLabel>(&w, QStringLiteral("lblBackup"));
        // Only the "today" row has a %1, which takes the short form of the made time.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(QLocale().toString(made.time(), QLocale::ShortFormat));
        QCOMPARE(status->text(), text);
        QCOMPARE(status->font().bold(), warning);
        w.tools().closeAll();
    }

    // `made` is how many backups closing should add. The setting "0" switches the backup off, and
    // an empty setting keeps the default.
    void closingBacksUpAtMostOnceADay_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("lastDaysAgo"); // -1: none
        QTest::addColumn<int>("made");
        QTest::newRow("none yet") << "" << -1 << 1;
        QTest::newRow("one made today") << "" << 0 << 0;
        QTest::newRow("one made two days ago") << "" << 2 << 1;
        QTest::newRow("switched off") << "0" << -1 << 0;
    }

    void closingBacksUpAtMostOnceADay()
    {
        QFETCH(QString, setting);
        QFETCH(int, lastDaysAgo);
        QFETCH(int, made);
        if (!setting.isEmpty())
            app::SaveSetting(QStringLiteral("Snapvale"), QStringLiteral("Backup"), QStringLiteral("OnClose"), setting);
        if (lastDaysAgo >= 0)
            setMade(backUp(), QDateTime::currentDateTime().addDays(-lastDaysAgo));
        const qsizetype before = data::ListBackups().size();
        {
            // The braces destroy the window before the backups are listed again.
            MainWindow w;
            w.show();
            QVERIFY(w.close());
        }
        const QList<data::BackupEntry> after = data::ListBackups();
        QCOMPARE(after.size(), before + made);
        if (made)
            QCOMPARE(after.first().kind, QStringLiteral("On close"));
        // Closing the main window also closes the data set.
        QVERIFY(!app::ctx().dataSet);
    }

    void theBackupOnCloseSettingIsTicked()
    {
        MaintenanceWindow window(nullptr, noCommands());
        auto *box = test::requireChild<QCheckBox>(&window, QStringLiteral("chkBackUpOnClose"));
        // Ticked by default. Alt+C unticks it, after which the backup on close is neither enabled
        // nor due, even though no backup exists yet.
        QVERIFY(box->isChecked());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        press(&window, Qt::Key_C);
        QVERIFY(!box->isChecked());
        QVERIFY(!data::BackUpOnClose());
        QVERIFY(!data::BackupOnCloseDue());
    }
};

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"

// Relinking many cards in another process killed half-way: the data set opens with every card
// on its old link and its fingerprint with it, or, when the relink ran to its end, every card on
// the new one with its fingerprint following.
#include "catalogueseed.h"
#include "datachildprocess.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "catalogue/fingerprints.h"
#include "data/dataset.h"
#include "data/engine/database.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace snv;

namespace {

// Number of cards seeded, and of files written to the new folder.
constexpr int Cards = 50;

// Runs one scalar query on the current data set, with its parameters bound, and reads the result
// as an int.
int count(const char *sql, const QVariantList &params = {})
{
    return data::currentDataSet().db().scalar(QString::fromLatin1(sql), params).toInt();
}

// Cards whose fingerprint is of the link they hold.
int followed()
{
    // A card counts only when its fingerprint matches on all three of id, folder name and file
    // name.
    return count("SELECT COUNT(*) FROM Photo p JOIN Fingerprint f ON f.PhotoID = p.PhotoID "
                 "AND f.FolderName = p.FolderName AND f.FileName = p.FileName");
}

} // namespace

class TestRelinkKill : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    QString folder(const char *name) const { return m_env->root() + QLatin1Char('/') + QLatin1String(name); }

    QProcess::ExitStatus relinkInChild(const QString &testPoint)
    {
        // The data set is dropped before the child starts and opened again after it ends, so the
        // checks read what the child left on disk.
        ctx().dataSet.reset();
        QProcess child;
        test::startDataChild(child, m_env->root(), m_env->dataFolder(), {QStringLiteral("relink"), folder("new")},
                             testPoint);
        // qFatal ends the whole run if the child is still running after 60 seconds.
        if (!child.waitForFinished(60000))
            qFatal("the relinking child did not end");
        data::OpenDataSetFile();
        return child.exitStatus();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        // The files exist only in the new folder, while every card and its fingerprint point at
        // the old folder under the same file name.
        QDir().mkpath(folder("new"));
        for (int i = 0; i < Cards; ++i) {
            const QString name = QStringLiteral("%1.jpg").arg(i);
            QVERIFY(test::writeRandomFile(folder("new") + QLatin1Char('/') + name, 100));
            const QString id =
                test::addCard({{QStringLiteral("FolderName"), folder("old")}, {QStringLiteral("FileName"), name}});
            catalogue::storeFingerprint({id, folder("old"), name}, {100, 1, QStringLiteral("sha")});
        }
    }
    void cleanup() { m_env.reset(); }

    void aKilledRelinkLeavesEveryCardAsItWas()
    {
        // The test point makes the child crash once the relink has started. The database must
        // still pass its integrity check, with all 50 cards and their fingerprints on the old
        // folder.
        QCOMPARE(relinkInChild(QStringLiteral("relink.started:kill")), QProcess::CrashExit);
        QCOMPARE(data::currentDataSet().db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(count("SELECT COUNT(*) FROM Photo WHERE FolderName = ?1", {folder("old")}), Cards);
        QCOMPARE(followed(), Cards);
    }

    void aRelinkRunToItsEndMovesEveryCardWithItsFingerprint()
    {
        // With no test point the child runs to its end: all 50 cards are on the new folder, and
        // each fingerprint is moved along with its card.
        QCOMPARE(relinkInChild({}), QProcess::NormalExit);
        QCOMPARE(count("SELECT COUNT(*) FROM Photo WHERE FolderName = ?1", {folder("new")}), Cards);
        QCOMPARE(followed(), Cards);
    }
};

QTEST_GUILESS_MAIN(TestRelinkKill)
#include "tst_relinkkill.moc"

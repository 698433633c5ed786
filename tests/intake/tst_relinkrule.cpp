// Relinking by content: the rule as one table, then the search over a real folder tree and the
// folder-prefix plan. Also the file fingerprint itself (SHA-256 read in blocks, missing,
// unreadable and non-regular files).
#include "fifowriter.h"

#include "app/filefingerprint.h"
#include "app/sha256.h"
#include "app/taskcontrol.h"
#include "intake/contentsearch.h"
#include "intake/relinkrule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Registering these types lets QTest::addColumn and QFETCH carry them as data-table columns.
Q_DECLARE_METATYPE(snv::FileFingerprint)
Q_DECLARE_METATYPE(snv::intake::FoundFile)
Q_DECLARE_METATYPE(snv::intake::RelinkOutcome)

using namespace snv;
using namespace snv::intake;

namespace {

// Builds a fingerprint from a size and a hash text, with the middle field left zero. The table
// rows only vary size and hash.
FileFingerprint print(qint64 size, const char *sha)
{
    return {size, 0, QString::fromLatin1(sha)};
}

FoundFile found(const char *path, qint64 size, const char *sha)
{
    // Pairs a found path with a fingerprint, so a table row reads as path, size and hash.
    return {QString::fromLatin1(path), print(size, sha)};
}

void write(const QString &path, const QByteArray &bytes)
{
    // Creates any missing parent folders first, so callers can write deep paths such as
    // root/2001/renamed.jpg in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY and QCOMPARE return from this helper on failure, and the calling test then fails at
    // that point.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestRelinkRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives whether the old link still works, the kept fingerprint and the files found.
    // It then gives the expected outcome and the matching paths in found order.
    void theRule_data()
    {
        QTest::addColumn<bool>("linkWorks");
        QTest::addColumn<FileFingerprint>("kept");
        QTest::addColumn<QList<FoundFile>>("files");
        QTest::addColumn<RelinkOutcome>("outcome");
        QTest::addColumn<QStringList>("matches");
        const FileFingerprint photo = print(5, "aaa");
        // A match needs both size and hash to agree. The rows below vary one of them at a time.
        QTest::newRow("no match") << false << photo << QList<FoundFile>{found("/x/other.jpg", 5, "bbb")}
                                  << RelinkOutcome::NoMatch << QStringList{};
        QTest::newRow("nothing found") << false << photo << QList<FoundFile>{} << RelinkOutcome::NoMatch
                                       << QStringList{};
        QTest::newRow("one, renamed") << false << photo << QList<FoundFile>{found("/p/renamed.jpg", 5, "aaa")}
                                      << RelinkOutcome::Relink << QStringList{QStringLiteral("/p/renamed.jpg")};
        QTest::newRow("one, moved among others")
            << false << photo << QList<FoundFile>{found("/new/a.jpg", 5, "ccc"), found("/new/deep/a.jpg", 5, "aaa")}
            << RelinkOutcome::Relink << QStringList{QStringLiteral("/new/deep/a.jpg")};
        // Two equal matches leave the choice to the user. They come back in the same order they
        // were found.
        QTest::newRow("two copies") << false << photo
                                    << QList<FoundFile>{found("/1/a.jpg", 5, "aaa"), found("/2/b.jpg", 5, "aaa")}
                                    << RelinkOutcome::Choose
                                    << QStringList{QStringLiteral("/1/a.jpg"), QStringLiteral("/2/b.jpg")};
        // Sharing the old file name counts for nothing when the content differs.
        QTest::newRow("same name, other content") << false << photo << QList<FoundFile>{found("/old/a.jpg", 5, "zzz")}
                                                  << RelinkOutcome::NoMatch << QStringList{};
        QTest::newRow("same hash, other size") << false << photo << QList<FoundFile>{found("/p/a.jpg", 6, "aaa")}
                                               << RelinkOutcome::NoMatch << QStringList{};
        // A working link gives KeepLink and no matches, even though a found file matches exactly.
        QTest::newRow("a working link is never touched")
            << true << photo << QList<FoundFile>{found("/p/a.jpg", 5, "aaa")} << RelinkOutcome::KeepLink
            << QStringList{};
        // An empty fingerprint cannot be compared, so a perfect candidate still gives
        // NoFingerprint.
        QTest::newRow("never fingerprinted")
            << false << FileFingerprint{} << QList<FoundFile>{found("/p/a.jpg", 5, "aaa")}
            << RelinkOutcome::NoFingerprint << QStringList{};
    }
    void theRule()
    {
        QFETCH(bool, linkWorks);
        QFETCH(FileFingerprint, kept);
        QFETCH(QList<FoundFile>, files);
        QFETCH(RelinkOutcome, outcome);
        QFETCH(QStringList, matches);
        const RelinkDecision decision = decideRelink(linkWorks, kept, files);
        QCOMPARE(decision.outcome, outcome);
        QStringList paths;
        // Only paths are compared, which also checks that matches keep their order.
        for (const FoundFile &f : decision.matches)
            paths << f.path;
        QCOMPARE(paths, matches);
    }

    void aFileIsHashedAsSha256sumWould()
    {
        QTemporaryDir dir;
        // 3 << 20 is 3145728 bytes, plus 4 for "tail", so the hash must be carried across block
        // reads.
        const QByteArray bytes = QByteArray(3 << 20, 'x') + "tail"; // more than one read block
        write(dir.filePath(QStringLiteral("a.jpg")), bytes);
        const FingerprintReading reading = fingerprintFile(dir.filePath(QStringLiteral("a.jpg")));
        QCOMPARE(reading.status, FingerprintStatus::Read);
        QCOMPARE(reading.fingerprint.size, bytes.size());
        QCOMPARE(reading.fingerprint.sha256, Sha256::of(bytes));
        QCOMPARE(Sha256::of("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QVERIFY(reading.fingerprint.modified > 0);
    }

    void filesThatCannotBeReadSaySo()
    {
        QTemporaryDir dir;
        QCOMPARE(fingerprintFile(dir.filePath(QStringLiteral("gone.jpg"))).status, FingerprintStatus::Missing);
        // A folder exists but is not a regular file, so it is Unreadable rather than Missing.
        QCOMPARE(fingerprintFile(dir.path()).status, FingerprintStatus::Unreadable); // a folder
        const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
        // Opening a FIFO for reading blocks until a writer appears, so a careless read would hang
        // the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        test::FifoWriterOfLastResort guard(fifo);
        const FingerprintReading fromFifo = fingerprintFile(fifo);
        QCOMPARE(fromFifo.status, FingerprintStatus::Unreadable);
        // The guard must report it was not needed, meaning fingerprintFile returned without
        // waiting on the pipe.
        QVERIFY(!guard.wasNeeded());
        // The permission case below only holds for non-root users, so it is skipped under root.
        if (::geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        const QString locked = dir.filePath(QStringLiteral("locked.jpg"));
        write(locked, "secret");
        // An empty permission set removes every read bit. The error text must then be the system
        // message for EACCES.
        QFile::setPermissions(locked, {});
        const FingerprintReading reading = fingerprintFile(locked);
        QCOMPARE(reading.status, FingerprintStatus::Unreadable);
        QCOMPARE(reading.error, QString::fromLocal8Bit(strerror(EACCES)));
    }

    void theSearchFindsMovedAndRenamedPhotosByContent()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("disk"));
        write(root + QStringLiteral("/2001/renamed.jpg"), "first photo");
        write(root + QStringLiteral("/a/copy.jpg"), "twin photo");
        write(root + QStringLiteral("/b/copy2.jpg"), "twin photo");
        write(root + QStringLiteral("/old/beach.jpg"), "other photo"); // the old name, other content
        write(root + QStringLiteral("/big.jpg"), QByteArray(1000, 'z'));
        // A symlink to renamed.jpg checks that links are not walked as extra candidates.
        QVERIFY(QFile::link(root + QStringLiteral("/2001/renamed.jpg"), root + QStringLiteral("/link.jpg")));
        // Sizes match the contents: "first photo" and "beach photo" are 11 bytes, "twin photo" is
        // 10.
        const QList<MissingCard> missing{
            {QStringLiteral("000001"), QStringLiteral("/gone/first.jpg"), {11, 0, Sha256::of("first photo")}},
            {QStringLiteral("000002"), QStringLiteral("/gone/twin.jpg"), {10, 0, Sha256::of("twin photo")}},
            {QStringLiteral("000003"), QStringLiteral("/old/beach.jpg"), {11, 0, Sha256::of("beach photo")}},
        };
        TaskControl control;
        const ContentSearch search = findByContent(root, missing, control);
        QCOMPARE(search.cards.size(), 3);
        // Only renamed.jpg matches card 000001, because link.jpg is not counted.
        QCOMPARE(search.cards[0].decision.outcome, RelinkOutcome::Relink); // the link is not found again
        QCOMPARE(search.cards[0].decision.matches.first().path, root + QStringLiteral("/2001/renamed.jpg"));
        QCOMPARE(search.cards[1].decision.outcome, RelinkOutcome::Choose);
        // beach.jpg holds "other photo", not "beach photo", so card 000003 finds nothing despite
        // the same name.
        QCOMPARE(search.cards[2].decision.outcome, RelinkOutcome::NoMatch);
        // The five regular files count; link.jpg is not among them.
        QCOMPARE(search.filesSeen, 5);
        // Only files whose size is wanted (10 or 11) are hashed. big.jpg at 1000 bytes is counted
        // as seen but never read.
        QCOMPARE(search.filesHashed, 4); // big.jpg has no wanted size
    }

    void theSearchStopsOnCancel()
    {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("a.jpg")), "a");
        TaskControl control;
        // The control is cancelled before the search starts. The search must still throw, even
        // with nothing missing.
        control.cancel();
        QVERIFY_THROWS_EXCEPTION(TaskCancelled, findByContent(dir.path(), {}, control));
    }
};

QTEST_GUILESS_MAIN(TestRelinkRule)
#include "tst_relinkrule.moc"

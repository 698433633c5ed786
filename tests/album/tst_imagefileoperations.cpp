// Renaming an image file never replaces another file, whatever appears at the new name.
#include "album/imagefileoperations.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace snv;

namespace {

// Creates or truncates the file at path and fills it with bytes; a failed open is recorded as a
// test failure by QVERIFY.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the marker "(missing)" when the file can't be opened, so a table row can say that no
// file exists at a path; an existing empty file reads as an empty array, not as the marker.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestImageFileOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the target name inside the temporary folder, the text renameImageFile must
    // return (empty means it succeeded), and what a.jpg and the target must hold afterwards.
    void renameLeavesEveryOtherFileAlone_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("atFrom");
        QTest::addColumn<QByteArray>("atTo");
        QTest::newRow("free name") << "b.jpg"
                                   << "" << QByteArray("(missing)") << QByteArray("picture a");
        // The target is taken, so the call fails and both files keep their own bytes.
        QTest::newRow("onto another file")
            << "other.jpg"
            << "A file named 'other.jpg' already exists." << QByteArray("picture a") << QByteArray("picture other");
        // Source and target are the same path: no failure text, and a.jpg keeps its bytes.
        QTest::newRow("onto itself") << "a.jpg"
                                     << "" << QByteArray("picture a") << QByteArray("picture a");
        // The target folder doesn't exist, so the call fails, a.jpg stays where it is and nothing
        // appears at the target.
        QTest::newRow("into a missing folder")
            << "gone/b.jpg"
            << "No such file or directory" << QByteArray("picture a") << QByteArray("(missing)");
    }
    void renameLeavesEveryOtherFileAlone()
    {
        QFETCH(QString, to);
        QFETCH(QString, failure);
        QFETCH(QByteArray, atFrom);
        QFETCH(QByteArray, atTo);
        // A fresh temporary folder for each row, so files left by one row never meet the next.
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("a.jpg")), "picture a");
        write(dir.filePath(QStringLiteral("other.jpg")), "picture other");
        QCOMPARE(album::renameImageFile(dir.filePath(QStringLiteral("a.jpg")), dir.filePath(to)), failure);
        QCOMPARE(read(dir.filePath(QStringLiteral("a.jpg"))), atFrom);
        QCOMPARE(read(dir.filePath(to)), atTo);
        // other.jpg is checked in every row, not only the row that aims at it.
        QCOMPARE(read(dir.filePath(QStringLiteral("other.jpg"))), QByteArray("picture other"));
    }
};

QTEST_GUILESS_MAIN(TestImageFileOperations)
#include "tst_imagefileoperations.moc"

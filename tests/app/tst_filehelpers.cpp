// File-name helpers and file-dialog filter texts.
#include "app/filefilters.h"
#include "app/filehelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace snv;

namespace {
// Each entry is "description|patterns|" and ends with '|', so entries joined together make a whole
// filter; Entry1 to Entry9 follow the order of the flag positions.
const QString Entry1 =
    "All Files(*.gif,*.bmp,*.jpg,*.jpeg,*.ico,*.cur,*.wmf,*.emf)|*.gif;*.bmp;*.jpg;*.jpeg;*.ico;*.cur;*.wmf;*.emf|";
const QString Entry2 = "All Files (*.*)|*.*|";
const QString Entry3 = "Graphics Interchange Format (.gif)|*.gif|";
const QString Entry4 = "Windows Bitmap (*.bmp)|*.bmp|";
const QString Entry5 = "JPEG File Interchange Format (*.jpg,*.jpeg)|*.jpg;*.jpeg|";
const QString Entry6 = "Icon Files (*.ico)|*.ico|";
const QString Entry7 = "Cursor bitmap files (*.cur)|*.cur|";
const QString Entry8 = "Standard Metafiles (*.wmf)|*.wmf|";
const QString Entry9 = "Enhanced Metafiles (*.emf)|*.emf|";
const QString TextEntry = "Text file (*.txt)|*.txt|";
const QString RtfEntry = "Rich Text Format file (*.rtf)|*.rtf|";
} // namespace

class TestFileHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A separator is added only when the folder lacks one, in the folder's own style: a backslash
    // for backslash folders, "@:\" store paths included, otherwise '/'.
    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("backslash folder with separator") << "C:\\Photos\\"
                                                         << "a.jpg"
                                                         << "C:\\Photos\\a.jpg";
        QTest::newRow("backslash folder without") << "C:\\Photos"
                                                  << "a.jpg"
                                                  << "C:\\Photos\\a.jpg";
        QTest::newRow("virtual folder") << "@:\\Home"
                                        << "a.jpg"
                                        << "@:\\Home\\a.jpg";
        QTest::newRow("virtual subfolder") << "@:\\Home\\Trips\\"
                                           << "b.gif"
                                           << "@:\\Home\\Trips\\b.gif";
        QTest::newRow("disk folder") << "/home/ann/Photos"
                                     << "a.jpg"
                                     << "/home/ann/Photos/a.jpg";
        QTest::newRow("disk folder with separator") << "/home/ann/Photos/"
                                                    << "a.jpg"
                                                    << "/home/ann/Photos/a.jpg";
        // The root folder already ends in '/', so it gives "/a.jpg", not "//a.jpg".
        QTest::newRow("root") << "/"
                              << "a.jpg"
                              << "/a.jpg";
        QTest::newRow("relative") << "Photos"
                                  << "a.jpg"
                                  << "Photos/a.jpg";
        // An empty folder gives the name alone, with no leading separator.
        QTest::newRow("no folder") << ""
                                   << "a.jpg"
                                   << "a.jpg";
    }

    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(app::JoinPath(folder, name), joined);
    }

    // The folder and the name are split at the last separator of either kind.
    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("backslash path") << "C:\\Photos\\a.jpg"
                                        << "C:\\Photos"
                                        << "a.jpg";
        QTest::newRow("disk path") << "/home/ann/a.jpg"
                                   << "/home/ann"
                                   << "a.jpg";
        QTest::newRow("virtual path") << "@:\\Home\\Trips\\b.gif"
                                      << "@:\\Home\\Trips"
                                      << "b.gif";
        // With no separator, both the folder and the name are the whole text.
        QTest::newRow("no separator") << "name.txt"
                                      << "name.txt"
                                      << "name.txt";
        // A trailing separator is dropped from the folder and leaves an empty name.
        QTest::newRow("trailing separator") << "/home/ann/"
                                            << "/home/ann"
                                            << "";
        // Separators may be mixed; the last one here is the backslash before a.jpg.
        QTest::newRow("mixed separators") << "C:\\Photos/2020\\a.jpg"
                                          << "C:\\Photos/2020"
                                          << "a.jpg";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QCOMPARE(app::FolderOf(path), folder);
        QCOMPARE(app::FileNameOf(path), fileName);
    }

    // The extension is whatever follows the last dot in the last path part, and that dot is
    // removed from the name.
    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("withoutExtension");
        QTest::addColumn<QString>("extension");
        QTest::newRow("two dots") << "archive.tar.gz"
                                  << "archive.tar"
                                  << "gz";
        QTest::newRow("none") << "README"
                              << "README"
                              << "";
        QTest::newRow("plain") << "a.jpg"
                               << "a"
                               << "jpg";
        QTest::newRow("trailing dot") << "photo."
                                      << "photo"
                                      << "";
        // A leading dot counts too: ".hidden" has an empty name and the extension "hidden".
        QTest::newRow("dot file") << ".hidden"
                                  << ""
                                  << "hidden";
        // A dot in a folder name is not an extension, so the path stays whole.
        QTest::newRow("dot only in folder") << "/home/ann.b/photo"
                                            << "/home/ann.b/photo"
                                            << "";
        QTest::newRow("full path") << "C:\\My.Photos\\a.jpeg"
                                   << "C:\\My.Photos\\a"
                                   << "jpeg";
    }

    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, withoutExtension);
        QFETCH(QString, extension);
        QCOMPARE(app::NameWithoutExtension(name), withoutExtension);
        QCOMPARE(app::ExtensionOf(name), extension);
    }

    // FileExists is true only for an existing file, never for a folder, an empty path, a missing
    // folder or a pattern.
    void fileExists()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a.jpg");
        QVERIFY(!app::FileExists(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(app::FileExists(file));
        QVERIFY(!app::FileExists(dir.path())); // a folder is not a file
        QVERIFY(!app::FileExists(""));
        QVERIFY(!app::FileExists(dir.filePath("missing/deeper/a.jpg")));
        // "*.jpg" is tested as a literal name, and no file of that name exists.
        QVERIFY(!app::FileExists(dir.filePath("*.jpg"))); // no wildcard lookups
    }

    void imagePathsCompare_data()
    {
        QTest::addColumn<QString>("folderA");
        QTest::addColumn<QString>("fileA");
        QTest::addColumn<QString>("folderB");
        QTest::addColumn<QString>("fileB");
        // Rows marked onDisk whose paths match ignoring case get their expected answer from the
        // running file system.
        QTest::addColumn<bool>("onDisk"); // true: compares as the disk does, else without regard to case
        QTest::addColumn<bool>("sameIgnoringCase");
        QTest::newRow("same disk file") << "/p"
                                        << "a.jpg"
                                        << "/p"
                                        << "a.jpg" << true << true;
        QTest::newRow("file name case") << "/p"
                                        << "a.jpg"
                                        << "/p"
                                        << "a.JPG" << true << true;
        QTest::newRow("folder case") << "/p/Trip"
                                     << "a.jpg"
                                     << "/p/trip"
                                     << "a.jpg" << true << true;
        QTest::newRow("other file") << "/p"
                                    << "a.jpg"
                                    << "/p"
                                    << "b.jpg" << true << false;
        QTest::newRow("other folder") << "/p"
                                      << "a.jpg"
                                      << "/q"
                                      << "a.jpg" << true << false;
        QTest::newRow("store name case") << "@:\\Home\\Trip"
                                         << "a.jpg"
                                         << "@:\\Home\\Trip"
                                         << "A.JPG" << false << true;
        QTest::newRow("store folder case") << "@:\\Home\\Trip"
                                           << "a.jpg"
                                           << "@:\\HOME\\trip"
                                           << "a.jpg" << false << true;
        QTest::newRow("store other file") << "@:\\Home"
                                          << "a.jpg"
                                          << "@:\\Home"
                                          << "b.jpg" << false << false;
    }
    void imagePathsCompare()
    {
        QFETCH(QString, folderA);
        QFETCH(QString, fileA);
        QFETCH(QString, folderB);
        QFETCH(QString, fileB);
        QFETCH(bool, onDisk);
        QFETCH(bool, sameIgnoringCase);
        bool expected = sameIgnoringCase;
        // On disk the expected answer depends on the file system: folderA/fileA is created in a
        // temporary folder and then looked up by the other spelling; a case-sensitive system
        // reports "a.JPG" as a different file from "a.jpg", a case-insensitive one as the same.
        if (onDisk && sameIgnoringCase) {
            // Ask the file system itself whether the two spellings name one file.
            QTemporaryDir dir;
            // folderA starts with '/', so it nests under the temporary path; mkpath creates every
            // level.
            QVERIFY(QDir().mkpath(dir.path() + folderA));
            QFile made(dir.path() + folderA + QLatin1Char('/') + fileA);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.close();
            expected = QFileInfo::exists(dir.path() + folderB + QLatin1Char('/') + fileB);
        }
        // Both argument orders are checked, so the comparison must give the same answer either way
        // round.
        QCOMPARE(app::SameImagePath(folderA, fileA, folderB, fileB), expected);
        QCOMPARE(app::SameImagePath(folderB, fileB, folderA, fileA), expected);
    }

    // Each 'Y' at position i, from 1 to 9, adds Entry i in position order.
    void imageFilterByFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("filter");
        QTest::newRow("all nine") << "YYYYYYYYY"
                                  << Entry1 + Entry2 + Entry3 + Entry4 + Entry5 + Entry6 + Entry7 + Entry8 + Entry9;
        // A flag text shorter than nine counts the missing positions as not set.
        QTest::newRow("YN gives entry 1 only") << "YN" << Entry1;
        QTest::newRow("short text") << "NNY" << Entry3;
        QTest::newRow("every other") << "NYNYNYNYN" << Entry2 + Entry4 + Entry6 + Entry8;
        // Only an upper-case 'Y' sets a flag.
        QTest::newRow("lower case y is not Y") << "yyyyyyyyy"
                                               << "";
        // A tenth character is ignored, so nothing is set.
        QTest::newRow("tenth position ignored") << "NNNNNNNNNY"
                                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void imageFilterByFlags()
    {
        QFETCH(QString, flags);
        QFETCH(QString, filter);
        QCOMPARE(app::ImageFilterByFlags(flags), filter);
    }

    // Keywords are found as plain substrings without regard to case; the entries come out in a
    // fixed order (graphic, all, gif, bmp, jpg, ico, cur, wmf, emf, txt, rtf), not in the order
    // typed.
    void filterByKeywords_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("filter");
        QTest::newRow("graphic") << "graphic" << Entry1;
        // "rtf txt gif all" comes out as all, gif, txt, rtf.
        QTest::newRow("fixed order") << "rtf txt gif all" << Entry2 + Entry3 + TextEntry + RtfEntry;
        QTest::newRow("ignores case") << "JPG,BMP" << Entry4 + Entry5;
        // "small icons" contains "all" and "ico", which give Entry2 and Entry6.
        QTest::newRow("plain substrings") << "small icons" << Entry2 + Entry6;
        QTest::newRow("every keyword") << "graphic all gif bmp jpg ico cur wmf emf txt rtf"
                                       << Entry1 + Entry2 + Entry3 + Entry4 + Entry5 + Entry6 + Entry7 + Entry8 + Entry9
                + TextEntry + RtfEntry;
        // "png" holds no known keyword, so the filter is empty.
        QTest::newRow("nothing known") << "png"
                                       << "";
    }

    void filterByKeywords()
    {
        QFETCH(QString, keywords);
        QFETCH(QString, filter);
        QCOMPARE(app::FilterByKeywords(keywords), filter);
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"

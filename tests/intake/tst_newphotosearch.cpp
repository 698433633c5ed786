// The new-photo search: its three purposes, the link-state and name rules on real folders, the
// subfolder search with Stop, Select with its questions, the system file dialog and the EXIF
// date prefill of new cards.
#include "catalogueseed.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "components/foldertreemodel.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/imagestore.h"
#include "intake/exifdates.h"
#include "intake/newphotosearch.h"
#include "intake/photocardlink.h"
#include "intake/searchchoices.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QImageReader>
#include <QStandardPaths>
#include <QTreeView>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <exiv2/exiv2.hpp>

using namespace snv;
using namespace snv::intake;

namespace {

// A PhotoCard window as the search sees it.
struct FakeCard : PhotoCardLink {
    // What editMode() reports. Tests set it to choose the search's purpose, and newRecord()
    // changes it.
    ui::CardMode mode = ui::CardMode::Viewing;
    // Counts every newRecord() call, refused ones included.
    int newRecords = 0;
    bool refusesNewCards = false; // as while the card window shows an album
    // The link and occasion fields that the search writes and the tests read back.
    QString file, folder, date, time;

    ui::CardMode editMode() const override { return mode; }
    void newRecord() override
    {
        // Counted before the refusal check, so a refused call still shows in newRecords.
        ++newRecords;
        if (refusesNewCards)
            return;
        mode = ui::CardMode::New;
        // A new card starts with no link and no dates.
        file = folder = date = time = QString();
    }
    QString imageFileName() const override { return file; }
    void setLinkedImage(const QString &f, const QString &d) override
    {
        file = f;
        folder = d;
    }
    QString occasionDate() const override { return date; }
    QString occasionTime() const override { return time; }
    void setOccasionDate(const QString &d) override { date = d; }
    void setOccasionTime(const QString &t) override { time = t; }
};

} // namespace

// Drives NewPhotoSearch against a FakeCard and a test environment whose dialogs give prepared
// answers and record what was asked.
class TestNewPhotoSearch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    // The window keeps a pointer to this card, so cleanup() resets the window before the card.
    std::unique_ptr<FakeCard> m_card;
    std::unique_ptr<NewPhotoSearch> m_window;
    QString m_pics; // a folder name with quotes, an apostrophe, unicode and spaces

    QString makeFolder(const QString &relative)
    {
        // Folders are made under the environment's root; mkpath also makes any missing parents.
        const QString path = QDir(m_env->root()).filePath(relative);
        QDir().mkpath(path);
        return path;
    }

    static void touch(const QString &folder, const QString &name)
    {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte of text: the listing goes by name and type pattern, not by content.
        file.write("x");
    }

    static void writeExifJpeg(const QString &path, const char *dateTaken)
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // A real JPEG is needed so that Exiv2 can open it and write into it.
        QVERIFY(image.save(path, "JPG"));
        // A null date leaves the picture without an EXIF date.
        if (!dateTaken)
            return;
        auto exif = Exiv2::ImageFactory::open(path.toStdString());
        exif->readMetadata();
        // The EXIF date form is "YYYY:MM:DD HH:MM:SS".
        exif->exifData()["Exif.Photo.DateTimeOriginal"] = dateTaken;
        exif->writeMetadata();
    }

    void click(const char *button)
    {
        // Finds the button by object name and clicks it, so its slot has run by the time click()
        // returns.
        QTest::mouseClick(test::requireChild<QPushButton>(m_window.get(), button), Qt::LeftButton);
    }

    void highlight(const QString &name)
    {
        const QList<QListWidgetItem *> found =
            test::requireChild<QListWidget>(m_window.get(), "List")->findItems(name, Qt::MatchExactly);
        // A failed QVERIFY here returns from highlight() only, and the test's later checks then
        // fail.
        QVERIFY(!found.isEmpty());
        test::requireChild<QListWidget>(m_window.get(), "List")->setCurrentItem(found.first());
    }

    // The file type entry (after "All image files") whose patterns hold `suffix`.
    static int typeIndex(const QString &suffix)
    {
        const QList<FileTypeChoice> &choices = fileTypeChoices();
        // Starts at 1 to skip "All image files", whose pattern holds every suffix. Returns −1 when
        // no entry has the suffix.
        for (int i = 1; i < choices.size(); ++i)
            if (choices.at(i).pattern.split(QLatin1Char(';')).contains(QStringLiteral("*.") + suffix))
                return i;
        return -1;
    }

    void openOn(const QString &folder, const QString &fileName = {})
    {
        // The file name is set before showing, because it decides the purpose and whether the kept
        // folder is used.
        m_window->setFileName(fileName);
        m_window->show();
        m_window->showFolder(folder);
        // Checks that the tree really moved, since the listing follows the current folder.
        QCOMPARE(m_window->currentFolder(), folder);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        m_pics = makeFolder(QStringLiteral("pics/my \"holiday\" ü's"));
        // notes.txt is the only name that no image pattern lists; the others mix case, spaces,
        // quotes and suffixes.
        for (const char *name : {"a.jpg", "B.JPG", "c d.gif", "e.jpeg", "it's \"q\" ü.jpg", "notes.txt", "p.png"})
            touch(m_pics, QString::fromUtf8(name));
        test::addCard(1, {{"FileName", QStringLiteral("a.jpg")}, {"FolderName", m_pics}});
        test::addCard(2, {{"FileName", QStringLiteral("b.jpg")}, {"FolderName", m_pics}}); // the file is B.JPG
        // Card 3 names c d.gif but in the root folder, so the copy in m_pics is not linked.
        test::addCard(3, {{"FileName", QStringLiteral("c d.gif")}, {"FolderName", m_env->root()}});
        m_card = std::make_unique<FakeCard>();
        m_window = std::make_unique<NewPhotoSearch>(m_card.get());
    }

    void cleanup()
    {
        // The window goes first because it holds the card; the image store cache is released
        // before the environment is destroyed.
        m_window.reset();
        m_card.reset();
        data::ReleaseImageStoreCache();
        m_env.reset();
    }

    void captionsFollowThePurpose()
    {
        m_card->mode = ui::CardMode::Viewing;
        // An empty file name with a card that is only being viewed means Select will make a new
        // card.
        m_window->setFileName(QString());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("LINK IMAGE - New PhotoCard"));
        QCOMPARE(m_window->purpose(), NewPhotoSearch::Purpose::NewPhotoCard);
        m_window->show();
        QVERIFY(test::requireChild<QPushButton>(m_window.get(), "cmdWCDOpen")->isVisible());
        QVERIFY(!test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->isVisible());
        QVERIFY(test::requireChild<QComboBox>(m_window.get(), "cboListType")->isEnabled());
        QCOMPARE(m_window->findChild<QLabel *>()->text(),
                 QStringLiteral("Highlight image file to link and click Select"));

        // A card being edited turns the same empty name into Set/Replace.
        m_card->mode = ui::CardMode::Editing;
        m_window->setFileName(QString());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("LINK IMAGE - Set/Replace"));

        // A type other than "All image files" is chosen first, to show that a missing-file search
        // resets it to 0.
        test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->setCurrentIndex(3);
        // A file name turns the window into a search for that file: the subfolder search replaces
        // Browse, and both lists are locked.
        m_window->setFileName(QStringLiteral("lost.jpg"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("LINK IMAGE - Find Missing File"));
        QVERIFY(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->isVisible());
        QVERIFY(!test::requireChild<QPushButton>(m_window.get(), "cmdWCDOpen")->isVisible());
        QVERIFY(!test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->isEnabled());
        QVERIFY(!test::requireChild<QComboBox>(m_window.get(), "cboListType")->isEnabled());
        QCOMPARE(test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->currentIndex(), 0);
        QCOMPARE(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->text(),
                 QStringLiteral("&Search Subfolders"));
    }

    // The file types are the formats this Qt reads, "All image files" first and in force at start.
    void choicesInOrder()
    {
        QComboBox *types = test::requireChild<QComboBox>(m_window.get(), "cboImgFormat");
        QCOMPARE(types->itemText(0), QStringLiteral("All image files"));
        QCOMPARE(types->currentIndex(), 0);
        const QStringList all = fileTypeChoices().at(0).pattern.split(QLatin1Char(';'));
        QCOMPARE(types->count(), fileTypeChoices().size());
        // Every format this Qt reads must be in the "All image files" pattern.
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            QVERIFY2(all.contains(QStringLiteral("*.") + QString::fromLatin1(format)), format.constData());
        for (const char *suffix : {"png", "jpg", "jpeg", "gif", "bmp"}) {
            QVERIFY2(all.contains(QStringLiteral("*.") + QLatin1String(suffix)), suffix);
            QVERIFY2(typeIndex(QLatin1String(suffix)) > 0, suffix);
        }
        for (int i = 0; i < types->count(); ++i) {
            // A bar in a name would break the name|pattern filter string that the file dialog
            // gets.
            QVERIFY2(!types->itemText(i).contains(QLatin1Char('|')), qPrintable(types->itemText(i)));
            for (const QString &pattern : fileTypeChoices().at(i).pattern.split(QLatin1Char(';'))) {
                QVERIFY2(all.contains(pattern), qPrintable(pattern)); // nothing the reader cannot read
                QVERIFY(!pattern.endsWith(QLatin1String(".wmf")) && !pattern.endsWith(QLatin1String(".emf")));
            }
        }
        QComboBox *states = test::requireChild<QComboBox>(m_window.get(), "cboListType");
        // Index 0, "Not Linked Images", is in force at start; 1 lists all images and 2 the linked
        // ones.
        QCOMPARE(states->currentText(), QStringLiteral("Not Linked Images"));
        QCOMPARE(states->itemText(2), QStringLiteral("Linked Images"));
        QVERIFY(!types->isEditable() && !states->isEditable());
    }

    // Card 000002 names b.jpg; the folder holds B.JPG. Where file names compare exactly they are two
    // files, elsewhere one. The type left alone lists every image, PNG and .jpeg among them.
    void listsByLinkState_data()
    {
        QTest::addColumn<QString>("fileType"); // a suffix of the type chosen; empty: none chosen
        QTest::addColumn<int>("listType");
        QTest::addColumn<QStringList>("whereCasesDiffer");
        QTest::addColumn<QStringList>("whereCasesAreOne");
        const QString quoted = QString::fromUtf8("it's \"q\" ü.jpg");
        // notes.txt never appears. B.JPG counts as unlinked only where its name differs from card
        // 2's b.jpg.
        QTest::newRow("not linked") << "" << 0 << QStringList{"B.JPG", "c d.gif", "e.jpeg", quoted, "p.png"}
                                    << QStringList{"c d.gif", "e.jpeg", quoted, "p.png"};
        QTest::newRow("all") << "" << 1 << QStringList{"a.jpg", "B.JPG", "c d.gif", "e.jpeg", quoted, "p.png"}
                             << QStringList{"a.jpg", "B.JPG", "c d.gif", "e.jpeg", quoted, "p.png"};
        // Only a.jpg has a card with its exact name and folder; where case does not count, b.jpg
        // also links B.JPG.
        QTest::newRow("linked") << "" << 2 << QStringList{"a.jpg"} << QStringList{"a.jpg", "B.JPG"};
        QTest::newRow("gif only") << "gif" << 1 << QStringList{"c d.gif"} << QStringList{"c d.gif"};
        QTest::newRow("png only") << "png" << 1 << QStringList{"p.png"} << QStringList{"p.png"};
        QTest::newRow("jpeg only, linked") << "jpg" << 2 << QStringList{"a.jpg"} << QStringList{"a.jpg", "B.JPG"};
        // The entry that holds *.jpeg also takes the .jpg names, and B.JPG matches whatever its
        // case.
        QTest::newRow("jpeg only, all") << "jpeg" << 1 << QStringList{"a.jpg", "B.JPG", "e.jpeg", quoted}
                                        << QStringList{"a.jpg", "B.JPG", "e.jpeg", quoted};
    }

    void listsByLinkState()
    {
        QFETCH(QString, fileType);
        QFETCH(int, listType);
        QFETCH(QStringList, whereCasesDiffer);
        QFETCH(QStringList, whereCasesAreOne);
        openOn(m_pics);
        if (!fileType.isEmpty())
            test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->setCurrentIndex(typeIndex(fileType));
        test::requireChild<QComboBox>(m_window.get(), "cboListType")->setCurrentIndex(listType);
        // PathCase tells how this file system compares names, which decides which expected list
        // applies.
        QCOMPARE(m_window->listedNames(),
                 app::PathCase(m_pics) == Qt::CaseSensitive ? whereCasesDiffer : whereCasesAreOne);
    }

    // The index finds cards by name apart from case; the card spelled as the file is found even
    // when another spelling comes first.
    void theCardSpelledAsTheFileIsFound()
    {
        // Files x.jpg and X.JPG can only exist side by side where names compare exactly.
        if (app::PathCase(m_pics) != Qt::CaseSensitive)
            QSKIP("file names here compare without regard to case");
        const QString folder = makeFolder(QStringLiteral("spellings"));
        for (const char *name : {"x.jpg", "X.JPG", "y.jpg"})
            touch(folder, QString::fromLatin1(name));
        // Card 4 (x.JPG) matches no file exactly, yet it comes before card 5 (X.JPG) in an index
        // that ignores case, so the lookup must go on to card 5.
        test::addCard(4, {{"FileName", QStringLiteral("x.JPG")}, {"FolderName", folder}});
        test::addCard(5, {{"FileName", QStringLiteral("X.JPG")}, {"FolderName", folder}});
        test::addCard(6, {{"FileName", QStringLiteral("Y.jpg")}, {"FolderName", folder}});
        openOn(folder);
        test::requireChild<QComboBox>(m_window.get(), "cboListType")->setCurrentIndex(2);
        // Only X.JPG is spelled exactly as on a card; Y.jpg's card does not link y.jpg.
        QCOMPARE(m_window->listedNames(), QStringList{"X.JPG"});
        test::requireChild<QComboBox>(m_window.get(), "cboListType")->setCurrentIndex(0);
        QCOMPARE(m_window->listedNames(), (QStringList{"x.jpg", "y.jpg"}));
    }

    void sharedRecordsetIsPutBack()
    {
        // The search uses the data set's shared photo recordset. The test puts it on a known index
        // and record and checks that both come back.
        data::Recordset &photo = data::currentDataSet().photo();
        photo.setIndex(QStringLiteral("PhotoID"));
        photo.moveLast();
        const data::Bookmark mark = photo.bookmark();
        openOn(m_pics);
        test::requireChild<QComboBox>(m_window.get(), "cboListType")->setCurrentIndex(2);
        QVERIFY(m_window->listedNames().contains(QStringLiteral("a.jpg")));
        QCOMPARE(data::currentDataSet().photo().index(), QStringLiteral("PhotoID"));
        QCOMPARE(data::currentDataSet().photo().bookmark(), mark);
        // The last card by PhotoID, 000003, is still the current one.
        QCOMPARE(data::currentDataSet().photo().text(QStringLiteral("PhotoID")), QStringLiteral("000003"));
    }

    void folderWhoseFilesAreAllLinkedListsNothing()
    {
        const QString folder = makeFolder(QStringLiteral("linked"));
        touch(folder, QStringLiteral("one.jpg"));
        // The folder's only image is linked, and the default state lists unlinked images, so the
        // list is empty.
        test::addCard(4, {{"FileName", QStringLiteral("one.jpg")}, {"FolderName", folder}});
        openOn(folder);
        QCOMPARE(m_window->listedNames(), QStringList());
    }

    void newPhotoCardAsksFirst()
    {
        openOn(m_pics);
        highlight(QString::fromUtf8("it's \"q\" ü.jpg"));
        // The question is answered No: the card is left untouched and the window stays open.
        m_env->dialogs().answer(app::Answer::No);
        click("cmdSelect");
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Add new Photo Card?"));
        QCOMPARE(m_env->dialogs().lastTitle(), QStringLiteral("Photo Album"));
        QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::Warning);
        QCOMPARE(m_card->newRecords, 0);
        QVERIFY(m_window->isVisible());

        m_env->dialogs().answer(app::Answer::Yes);
        click("cmdSelect");
        // After Yes, newRecord() runs before the link, so the new card gets the file and the
        // window closes.
        QCOMPARE(m_card->newRecords, 1);
        QCOMPARE(m_card->file, QString::fromUtf8("it's \"q\" ü.jpg"));
        QCOMPARE(m_card->folder, m_pics);
        QVERIFY(!m_window->isVisible());
    }

    void refusedNewCardLeavesTheShownCardAlone()
    {
        // The card refuses: newRecord() is called but the mode stays Viewing, and the search must
        // then leave the shown card's link alone.
        m_card->refusesNewCards = true;
        m_card->file = QStringLiteral("shown.jpg");
        m_card->folder = QStringLiteral("/cards");
        openOn(m_pics);
        highlight(QString::fromUtf8("it's \"q\" ü.jpg"));
        m_env->dialogs().answer(app::Answer::Yes);
        click("cmdSelect");
        QCOMPARE(m_card->newRecords, 1);
        QCOMPARE(m_card->mode, ui::CardMode::Viewing);
        QCOMPARE(m_card->file, QStringLiteral("shown.jpg"));
        QCOMPARE(m_card->folder, QStringLiteral("/cards"));
    }

    void selectWithNothingHighlightedDoesNothing()
    {
        openOn(m_pics);
        // Row −1 clears the current item.
        test::requireChild<QListWidget>(m_window.get(), "List")->setCurrentRow(-1);
        click("cmdSelect");
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QVERIFY(m_window->isVisible());
    }

    void setReplaceAsksBeforeReplacing()
    {
        // Editing a card that already has a file: Select asks before replacing and names the old
        // file.
        m_card->mode = ui::CardMode::Editing;
        m_card->file = QStringLiteral("old.jpg");
        m_card->folder = QStringLiteral("/old");
        openOn(m_pics);
        highlight(QStringLiteral("c d.gif"));
        m_env->dialogs().answer(app::Answer::No);
        click("cmdSelect");
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Do you want to replace existing old.jpg?"));
        QCOMPARE(m_card->file, QStringLiteral("old.jpg"));
        QCOMPARE(m_card->folder, QStringLiteral("/old"));
        QVERIFY(m_window->isVisible());

        m_env->dialogs().answer(app::Answer::Yes);
        click("cmdSelect");
        QCOMPARE(m_card->file, QStringLiteral("c d.gif"));
        QCOMPARE(m_card->folder, m_pics);
        // Set/Replace links into the current card without making a new one.
        QCOMPARE(m_card->newRecords, 0);
        QVERIFY(!m_window->isVisible());
    }

    void setReplaceOnAnEmptyCardAsksNothing()
    {
        // Editing with no file linked leaves nothing to replace, so no question is asked.
        m_card->mode = ui::CardMode::Editing;
        openOn(m_pics);
        highlight(QStringLiteral("c d.gif"));
        click("cmdSelect");
        QVERIFY(m_env->dialogs().asked().isEmpty());
        QCOMPARE(m_card->file, QStringLiteral("c d.gif"));
    }

    void findsTheMissingFileInSubfolders()
    {
        const QString start = makeFolder(QStringLiteral("start"));
        // other.jpg sits in the start folder and does not match.
        touch(start, QStringLiteral("other.jpg"));
        // Lost.JPG matches despite its case; the expected list is the same on every file system.
        touch(makeFolder(QStringLiteral("start/a")), QStringLiteral("Lost.JPG"));
        touch(makeFolder(QStringLiteral("start/a/deep")), QStringLiteral("lost.jpg"));
        const QString odd = makeFolder(QString::fromUtf8("start/b it's \"q\" ü"));
        touch(odd, QStringLiteral("lost.jpg"));
        // lost.jpeg differs in suffix and must not match.
        touch(makeFolder(QStringLiteral("start/c")), QStringLiteral("lost.jpeg"));
        // A link back up the tree must not make the walk endless.
        QVERIFY(QFile::link(start, start + QStringLiteral("/c/loop")));

        // This folder does not exist; openOn then moves the tree to `start` explicitly.
        m_window->setFolderName(QStringLiteral("/where/it/was"));
        openOn(start, QStringLiteral("lost.jpg"));
        // start itself holds no lost.jpg, so nothing is listed before the subfolder search.
        QCOMPARE(m_window->listedNames(), QStringList());
        // The spy is made before the click, so a quick finish is not missed.
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        click("cmdSubFolder");
        // While a search runs, the same button reads Stop.
        QCOMPARE(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->text(), QStringLiteral("&Stop"));
        QVERIFY(finished.wait());
        // Matches come depth first in name order: a, then a/deep, then the odd folder. Folder c
        // gives none, and its loop back to start adds nothing.
        QCOMPARE(m_window->listedNames(), (QStringList{"Lost.JPG", "lost.jpg", "lost.jpg"}));
        // matchFolders() runs parallel to the listed names, one folder per match.
        QCOMPARE(m_window->matchFolders(), (QStringList{start + "/a", start + "/a/deep", odd}));
        QCOMPARE(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->text(),
                 QStringLiteral("&Search Subfolder"));
        QVERIFY(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->isEnabled());
        QVERIFY(!m_window->isSearching());

        // Row 2 is the match in the odd folder.
        test::requireChild<QListWidget>(m_window.get(), "List")->setCurrentRow(2);
        QCOMPARE(m_window->currentFolder(), odd); // the tree follows the highlighted match
        click("cmdSelect");
        // In this purpose Select hands back the folder and file through the window and asks
        // nothing.
        QCOMPARE(m_window->folderName(), odd);
        QCOMPARE(m_window->fileName(), QStringLiteral("lost.jpg"));
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_env->dialogs().asked().isEmpty());
    }

    void findsFilesOfAnyImageType()
    {
        const QString start = makeFolder(QStringLiteral("scans"));
        // This purpose resets the file type to "All image files", so a PNG is found for a .png
        // name given in another case.
        touch(makeFolder(QStringLiteral("scans/2019")), QStringLiteral("Scan 1.PNG"));
        openOn(start, QStringLiteral("scan 1.png"));
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        click("cmdSubFolder");
        QVERIFY(finished.wait());
        QCOMPARE(m_window->listedNames(), QStringList{"Scan 1.PNG"});
    }

    void searchWithoutSubfoldersEndsAtOnce()
    {
        const QString flat = makeFolder(QStringLiteral("flat"));
        touch(flat, QStringLiteral("LOST.jpg"));
        openOn(flat, QStringLiteral("lost.jpg"));
        // Matches in the start folder are listed as soon as it opens, with the first one
        // highlighted.
        QCOMPARE(m_window->listedNames(), QStringList{"LOST.jpg"});
        QCOMPARE(test::requireChild<QListWidget>(m_window.get(), "List")->currentRow(), 0);
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        // folderSearched fires once for each subfolder searched.
        QSignalSpy searched(m_window.get(), &NewPhotoSearch::folderSearched);
        click("cmdSubFolder");
        QVERIFY(finished.wait());
        // With no subfolders, searchFinished comes without any folderSearched.
        QCOMPARE(searched.count(), 0);
        QCOMPARE(m_window->listedNames(), QStringList{"LOST.jpg"});
    }

    void stopKeepsTheMatchesFoundSoFar()
    {
        const QString start = makeFolder(QStringLiteral("many"));
        // Zero-padded names make the name order 00, 01, 02 and so on.
        for (int i = 0; i < 60; ++i)
            touch(makeFolder(QStringLiteral("many/%1").arg(i, 2, 10, QLatin1Char('0'))), QStringLiteral("lost.jpg"));
        openOn(start, QStringLiteral("lost.jpg"));
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        int seen = 0;
        // Stop is clicked while the third folder is reported; the search ends before a fourth,
        // keeping the matches from 00, 01 and 02.
        connect(m_window.get(), &NewPhotoSearch::folderSearched, this, [&] {
            if (++seen == 3)
                click("cmdSubFolder");
        });
        click("cmdSubFolder");
        QVERIFY(finished.wait());
        QCOMPARE(m_window->listedNames().size(), 3);
        QCOMPARE(m_window->matchFolders().last(), start + QStringLiteral("/02"));
        // The button can be used again afterwards.
        QVERIFY(test::requireChild<QPushButton>(m_window.get(), "cmdSubFolder")->isEnabled());
    }

    void aSecondClickStopsASearchNotYetUnderWay()
    {
        const QString start = makeFolder(QStringLiteral("twice"));
        for (int i = 0; i < 5; ++i)
            touch(makeFolder(QStringLiteral("twice/%1").arg(i)), QStringLiteral("lost.jpg"));
        openOn(start, QStringLiteral("lost.jpg"));
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        click("cmdSubFolder");
        click("cmdSubFolder"); // before the event loop has turned
        QVERIFY(finished.wait());
        // Waits a little longer, so a second searchFinished from the stopped search would be
        // counted.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        // The search was stopped before any folder was searched, so there are no matches.
        QVERIFY(m_window->listedNames().isEmpty());
    }

    void closingGivesBackAnEmptyFileName()
    {
        openOn(m_pics, QStringLiteral("lost.jpg"));
        click("cmdClose");
        // Close means no file was chosen: fileName() is emptied and the dialog's result is
        // Rejected.
        QCOMPARE(m_window->fileName(), QString());
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
    }

    void systemFileDialogLinksAsSelectDoes()
    {
        openOn(m_pics);
        // This path is the file dialog's answer; the Yes answers the "Add new Photo Card?"
        // question that follows.
        m_env->dialogs().answerText(QDir(m_pics).filePath(QStringLiteral("a.jpg")));
        m_env->dialogs().answer(app::Answer::Yes);
        QCOMPARE(test::requireChild<QPushButton>(m_window.get(), "cmdWCDOpen")->text(), QStringLiteral("&Browse…"));
        click("cmdWCDOpen");
        // The first thing asked is the file dialog; the question about a new card comes after it.
        const test::AskedDialog asked = m_env->dialogs().asked().first();
        QCOMPARE(asked.kind, test::AskedDialog::Kind::File);
        // The filter is a string of name|pattern pairs, with "All image files" first.
        QVERIFY(asked.file.filter.startsWith(QStringLiteral("All image files|") + fileTypeChoices().at(0).pattern
                                             + QLatin1Char('|')));
        // Two bars per entry: each name and each pattern is followed by one.
        QCOMPARE(asked.file.filter.count(QLatin1Char('|')), 2 * fileTypeChoices().size());
        QCOMPARE(asked.file.filterIndex, 1);
        // The dialog opens in the folder shown in the tree.
        QCOMPARE(asked.file.folder, m_pics);
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Add new Photo Card?"));
        QCOMPARE(m_card->newRecords, 1);
        QCOMPARE(m_card->file, QStringLiteral("a.jpg"));
        QCOMPARE(m_card->folder, m_pics);
        QVERIFY(!m_window->isVisible());
    }

    // Close during a subfolder search stops it and closes the window.
    void closeDuringASearchStopsAndCloses()
    {
        const QString start = makeFolder(QStringLiteral("many"));
        for (int i = 0; i < 60; ++i)
            touch(makeFolder(QStringLiteral("many/%1").arg(i, 2, 10, QLatin1Char('0'))), QStringLiteral("lost.jpg"));
        openOn(start, QStringLiteral("lost.jpg"));
        QSignalSpy finished(m_window.get(), &NewPhotoSearch::searchFinished);
        int seen = 0;
        connect(m_window.get(), &NewPhotoSearch::folderSearched, this, [&] {
            // Close is clicked during the third folder; seen stays 3, so no folder is searched
            // after that.
            if (++seen == 3)
                click("cmdClose");
        });
        click("cmdSubFolder");
        QVERIFY(finished.wait());
        QVERIFY(!m_window->isSearching());
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QCOMPARE(m_window->fileName(), QString());
        QCOMPARE(seen, 3);
    }

    // The folder, file type and link state chosen when linking are there at the next use, in a
    // window made anew as the card window makes it.
    void keepsItsChoicesBetweenUses()
    {
        openOn(m_pics);
        test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->setCurrentIndex(typeIndex(QStringLiteral("png")));
        test::requireChild<QComboBox>(m_window.get(), "cboListType")->setCurrentIndex(1);
        // Closing keeps the folder, file type and link state for the next window.
        click("cmdClose");

        // Assigning destroys the old window; the new one brings back the kept choices when shown.
        m_window = std::make_unique<NewPhotoSearch>(m_card.get());
        m_window->setFileName(QString());
        m_window->show();
        QCOMPARE(m_window->currentFolder(), m_pics);
        QCOMPARE(test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->currentIndex(),
                 typeIndex(QStringLiteral("png")));
        QCOMPARE(test::requireChild<QComboBox>(m_window.get(), "cboListType")->currentIndex(), 1);
        // The PNG type and the all-images state on m_pics list only p.png.
        QCOMPARE(m_window->listedNames(), QStringList{"p.png"});

        // A lost file's search neither starts in the kept folder nor changes what is kept.
        m_window->close();
        m_window = std::make_unique<NewPhotoSearch>(m_card.get());
        m_window->setFileName(QStringLiteral("lost.jpg"));
        m_window->setFolderName(m_env->root());
        m_window->show();
        // The given folder wins over the kept one.
        QCOMPARE(m_window->currentFolder(), m_env->root());
        m_window->close();
        m_window = std::make_unique<NewPhotoSearch>(m_card.get());
        m_window->show();
        // The kept folder and type are unchanged by the lost-file window.
        QCOMPARE(m_window->currentFolder(), m_pics);
        QCOMPARE(test::requireChild<QComboBox>(m_window.get(), "cboImgFormat")->currentIndex(),
                 typeIndex(QStringLiteral("png")));
    }

    // A lost file's search starts in its old folder, or the nearest parent of it that is left.
    void lostFileSearchStartsNearItsOldFolder_data()
    {
        QTest::addColumn<QString>("oldFolder"); // below the test root
        QTest::addColumn<QString>("startsIn");
        QTest::newRow("folder still there") << "pics"
                                            << "pics";
        QTest::newRow("folder gone") << "pics/gone/deeper"
                                     << "pics";
    }

    void lostFileSearchStartsNearItsOldFolder()
    {
        QFETCH(QString, oldFolder);
        QFETCH(QString, startsIn);
        m_window->setFileName(QStringLiteral("lost.jpg"));
        // The folder is given with native separators, and the tree reports it with '/'.
        m_window->setFolderName(QDir::toNativeSeparators(m_env->root() + QLatin1Char('/') + oldFolder));
        m_window->show();
        // pics/gone/deeper does not exist and neither does pics/gone, so pics is the nearest
        // parent left.
        QCOMPARE(m_window->currentFolder(), m_env->root() + QLatin1Char('/') + startsIn);
    }

    // However large it was left, the window can be made as small as it was designed.
    void minimumSizeStaysTheDesignedOne()
    {
        for (const char *size : {"840x630", "1040x780", "700x500"}) {
            const QStringList wh = QString::fromLatin1(size).split(QLatin1Char('x'));
            // The size is kept under Dialog\D17 as Width and Height. Each pass stores one size and
            // makes a new window that reads it.
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D17"), QStringLiteral("Width"), wh.at(0));
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("Dialog\\D17"), QStringLiteral("Height"), wh.at(1));
            m_window = std::make_unique<NewPhotoSearch>(m_card.get());
            m_window->show();
            // 640 × 480 is the bound the test holds the minimum size to.
            QVERIFY2(m_window->minimumWidth() <= 640 && m_window->minimumHeight() <= 480, size);
            m_window->close();
        }
    }

    // The folder tree starts at the home folder, opened, rather than at a closed root.
    void folderTreeOpensAtHome()
    {
        m_window->show();
        auto *tree = test::requireChild<QTreeView>(m_window.get(), "tvFolder");
        auto *model = qobject_cast<components::FolderTreeModel *>(tree->model());
        QVERIFY(model);
        // The home folder is expanded in the tree.
        QVERIFY(tree->isExpanded(model->index(QDir::homePath())));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // With no folder kept, the tree opens on the Pictures folder if it exists, otherwise on
        // home.
        QCOMPARE(m_window->currentFolder(), QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
        if (QFileInfo(pictures).isDir())
            QVERIFY(tree->isExpanded(model->index(pictures)));
    }

    void newCardDatesComeFromExif_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("exifDate");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // The EXIF value "2021:05:01 10:07:00" prefills the date as 01/05/2021, day first, and the
        // time as 10:07, with the seconds dropped.
        QTest::newRow("date taken") << QString() << QByteArray("2021:05:01 10:07:00") << "01/05/2021"
                                    << "10:07";
        // Setting PhotoCard ExifDates to "0" turns the prefill off; with no setting stored it is
        // on.
        QTest::newRow("switched off") << "0" << QByteArray("2021:05:01 10:07:00") << ""
                                      << "";
        // A JPEG without DateTimeOriginal leaves both the date and the time empty.
        QTest::newRow("no EXIF date") << QString() << QByteArray() << ""
                                      << "";
    }

    void newCardDatesComeFromExif()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, exifDate);
        QFETCH(QString, date);
        QFETCH(QString, time);
        if (!setting.isEmpty())
            app::SaveSetting(app::ctx().appTitle, QStringLiteral("PhotoCard"), QStringLiteral("ExifDates"), setting);
        writeExifJpeg(QDir(m_pics).filePath(QStringLiteral("taken.jpg")),
                      exifDate.isEmpty() ? nullptr : exifDate.constData());
        openOn(m_pics);
        highlight(QStringLiteral("taken.jpg"));
        m_env->dialogs().answer(app::Answer::Yes);
        click("cmdSelect");
        QCOMPARE(m_card->date, date);
        QCOMPARE(m_card->time, time);
    }

    void typedDatesStayWhenAnImageIsSet()
    {
        writeExifJpeg(QDir(m_pics).filePath(QStringLiteral("taken.jpg")), "2021:05:01 10:07:00");
        // The card is already New and holds a typed date, so only the empty time is filled from
        // EXIF.
        m_card->mode = ui::CardMode::New;
        m_card->date = QStringLiteral("24/12/1999");
        openOn(m_pics);
        highlight(QStringLiteral("taken.jpg"));
        click("cmdSelect");
        QCOMPARE(m_card->date, QStringLiteral("24/12/1999"));
        QCOMPARE(m_card->time, QStringLiteral("10:07"));
    }

    void storedImagesHaveDatesToo()
    {
        const QString path = QDir(m_pics).filePath(QStringLiteral("taken.jpg"));
        writeExifJpeg(path, "2020:02:29 23:59:59");
        QString name = QStringLiteral("taken.jpg");
        // The import returns the store's home folder, and the dates are then read from the store
        // by that folder and name.
        QCOMPARE(data::ImportImageToStore(path, name), data::StoreHomeFolder);
        const std::optional<CardDates> dates = prefillCardDates(data::StoreHomeFolder, name);
        QVERIFY(dates);
        QCOMPARE(dates->date, QStringLiteral("29/02/2020"));
        // A leap day: 2020:02:29 23:59:59 gives 29/02/2020 and 23:59.
        QCOMPARE(dates->time, QStringLiteral("23:59"));
        // An image that is not in the store gives no dates at all, not empty ones.
        QVERIFY(!prefillCardDates(data::StoreHomeFolder, QStringLiteral("absent.jpg")));
    }
};

// QTEST_MAIN with a full application, since this test shows widgets; the image tests use the
// GUI-less form.
QTEST_MAIN(TestNewPhotoSearch)
#include "tst_newphotosearch.moc"

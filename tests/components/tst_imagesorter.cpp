// The image sorter: a folder's images ordered by name, date taken (EXIF, else the file's
// time) and size.
#include "testenvironment.h"
#include "requirechild.h"
#include "testimages.h"
#include "fifowriter.h"

#include "components/imagesorter.h"
#include "components/imageviewer.h"
#include "components/toolset.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>
#include <exiv2/exiv2.hpp>

using namespace snv;
using namespace snv::components;

// Needed so that SortKey can be a column type in the data table of ordersTheFolder.
Q_DECLARE_METATYPE(snv::components::SortKey)

class TestImageSorter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    // The "sort" folder under the test root, holding the three images written by init().
    QString m_folder;

    // The modification time is set last because writing EXIF data rewrites the file and would
    // otherwise replace the chosen time with the current one.
    void write(const QString &name, QSize size, const char *exifDate, const QDateTime &fileTime)
    {
        const QString path = m_folder + QLatin1Char('/') + name;
        QVERIFY(test::writeTestImage(path, size));
        // A null exifDate leaves the image without DateTimeOriginal, so the sorter has to fall
        // back on the file time.
        if (exifDate) {
            auto image = Exiv2::ImageFactory::open(path.toStdString());
            image->readMetadata();
            image->exifData()["Exif.Photo.DateTimeOriginal"] = exifDate;
            image->writeMetadata();
        }
        QFile file(path);
        // setFileTime needs an open file, hence the open before it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_folder = m_env->root() + QStringLiteral("/sort");
        QDir().mkpath(m_folder);
        const QDateTime recent(QDate(2024, 6, 1), QTime(12, 0));
        // a2.jpg and b10.jpg carry EXIF dates, with b10's the earlier of the two, and both have
        // the same recent file time; B1.jpg has no EXIF and an old file time that lies between the
        // two EXIF dates.
        write(QStringLiteral("a2.jpg"), {800, 600}, "2021:05:01 10:00:00", recent);
        write(QStringLiteral("B1.jpg"), {40, 40}, nullptr, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        write(QStringLiteral("b10.jpg"), {200, 200}, "2019:03:03 09:30:00", recent);
    }
    void cleanup() { m_env.reset(); }

    void ordersTheFolder_data()
    {
        QTest::addColumn<SortKey>("key");
        QTest::addColumn<QStringList>("expected");
        // a2, B1, b10: case is ignored, so a comes before B, and B1 comes before b10.
        QTest::newRow("name, numbers as numbers, any case")
            << SortKey::Name << QStringList{"a2.jpg", "B1.jpg", "b10.jpg"};
        // b10 (earliest EXIF), then B1 (its file time), then a2; sorting by file time alone would
        // have put B1 first, since the other two share a recent file time.
        QTest::newRow("date taken, file time without EXIF")
            << SortKey::DateTaken << QStringList{"b10.jpg", "B1.jpg", "a2.jpg"};
        // Ordered by file size in bytes, the same size that readImageEntry reports from QFileInfo.
        QTest::newRow("size") << SortKey::Size << QStringList{"B1.jpg", "b10.jpg", "a2.jpg"};
    }
    void ordersTheFolder()
    {
        QFETCH(SortKey, key);
        QFETCH(QStringList, expected);
        ImageSorter sorter;
        sorter.show(0);
        QCOMPARE(sorter.objectName(), QStringLiteral("frmImageSorter"));
        QVERIFY(sorter.isOpen());
        QCOMPARE(sorter.windowModality(), Qt::NonModal);
        // The spy is made before setFolder so that a listing finished during the call is not
        // missed.
        QSignalSpy listed(&sorter, &ImageSorter::listed);
        sorter.setFolder(m_folder);
        QVERIFY(listed.wait());
        // The combo's row index is taken from the enum's value, so the combo's rows must stay in
        // SortKey's order.
        test::requireChild<QComboBox>(sorter, QStringLiteral("cboSortBy"))->setCurrentIndex(int(key));
        // Compared right after the combo changed, so re-sorting must finish without waiting for
        // another listing.
        QCOMPARE(sorter.fileNames(), expected);
    }

    void emptyFolderBoxListsNothing()
    {
        // The working folder holds images too; an empty box must not show them.
        const QString before = QDir::currentPath();
        // With the working folder holding the three images, an empty folder read as "." would list
        // them, which the final comparison would catch.
        QVERIFY(QDir::setCurrent(m_folder));
        ImageSorter sorter;
        sorter.setFolder(m_folder);
        QTRY_COMPARE(sorter.fileNames().size(), 3);
        // A new spy after the first listing, so the wait below catches the listing of the empty
        // path.
        QSignalSpy done(&sorter, &ImageSorter::listed);
        sorter.setFolder(QString());
        QVERIFY(done.wait());
        const QStringList listed = sorter.fileNames();
        // The working folder is restored before comparing, because a failing QCOMPARE returns at
        // once and would leave it changed for later tests.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(listed, QStringList());
    }

    // The folder is kept across runs: the next sorter opens on it and lists it.
    void theFolderIsKeptForTheNextRun()
    {
        {
            ImageSorter sorter;
            sorter.setAppTitle(QStringLiteral("Snapvale"));
            // The queued text answers the folder prompt that browse() shows.
            m_env->dialogs().answerText(m_folder);
            sorter.browse();
            QTRY_COMPARE(sorter.fileNames().size(), 3);
        }
        ImageSorter next;
        next.setAppTitle(QStringLiteral("Snapvale"));
        next.show(0);
        QCOMPARE(next.folder(), m_folder);
        QTRY_COMPARE(next.fileNames().size(), 3);
    }

    void browseChoosesTheFolder()
    {
        ImageSorter sorter;
        m_env->dialogs().answerText(m_folder);
        sorter.browse();
        // folder() is already set when browse() returns, while the listing is polled because it
        // comes later.
        QCOMPARE(sorter.folder(), m_folder);
        QTRY_COMPARE(sorter.fileNames().size(), 3);
    }

    void dateTakenComesFromExif()
    {
        const ImageEntry entry = readImageEntry(m_folder + QStringLiteral("/a2.jpg"));
        QCOMPARE(entry.dateTaken, QDateTime(QDate(2021, 5, 1), QTime(10, 0)));
        QCOMPARE(entry.size, QFileInfo(m_folder + QStringLiteral("/a2.jpg")).size());
        // fileTime is false because the date came from EXIF.
        QVERIFY(!entry.fileTime);
    }

    void aFileTimeIsMarkedApartFromAnExifDate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("marked");
        QTest::newRow("EXIF date") << "a2.jpg" << false;
        QTest::newRow("no EXIF: file time") << "B1.jpg" << true;
    }
    void aFileTimeIsMarkedApartFromAnExifDate()
    {
        QFETCH(QString, file);
        QFETCH(bool, marked);
        ImageSorter sorter;
        QSignalSpy listed(&sorter, &ImageSorter::listed);
        sorter.setFolder(m_folder);
        QVERIFY(listed.wait());
        const QTreeWidget *list = test::requireChild<QTreeWidget>(sorter, QStringLiteral("lstImages"));
        const QList<QTreeWidgetItem *> rows = list->findItems(file, Qt::MatchExactly, 0);
        QCOMPARE(rows.size(), 1);
        const ImageEntry entry = readImageEntry(m_folder + QLatin1Char('/') + file);
        QCOMPARE(entry.fileTime, marked);
        // The second column marks a date taken from the file time both in words and in italics,
        // and EXIF dates in neither.
        QCOMPARE(rows.first()->text(1).contains(QStringLiteral("(file time)")), marked);
        QCOMPARE(rows.first()->font(1).italic(), marked);
        // Either way the column starts with the date in the current locale's short format.
        QVERIFY(rows.first()->text(1).startsWith(QLocale().toString(entry.dateTaken, QLocale::ShortFormat)));
    }

    void labelsShowTheirMnemonicsAndColumnsTheirWholeTexts()
    {
        // A very long name, so that the name column has to grow to show it whole.
        write(QStringLiteral("Summer holiday at the lake with the whole family, evening.jpg"), {40, 30}, nullptr,
              QDateTime(QDate(2023, 12, 30), QTime(23, 59)));
        ImageSorter sorter;
        sorter.show(0);
        QSignalSpy listed(&sorter, &ImageSorter::listed);
        sorter.setFolder(m_folder);
        QVERIFY(listed.wait());
        for (const QLabel *label : sorter.findChildren<QLabel *>())
            if (label->text().contains(QLatin1Char('&')))
                QVERIFY2(label->buddy(), qPrintable(label->text() + QStringLiteral(" shows its & literally")));
        const QTreeWidget *list = test::requireChild<QTreeWidget>(sorter, QStringLiteral("lstImages"));
        for (int column = 0; column < list->columnCount(); ++column)
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QString text = list->topLevelItem(row)->text(column);
                // Every cell's text must be narrower than its column, strictly, for all rows and
                // columns.
                QVERIFY2(list->header()->sectionSize(column) > list->fontMetrics().horizontalAdvance(text),
                         qPrintable(text + QStringLiteral(" is cut off")));
            }
    }

    // A link named .jpg to a FIFO is listed by its file time, and the next folder typed is listed
    // at once: neither the readers nor the window wait for a writer that never comes.
    void aFifoBehindALinkNeverStopsTheWindow()
    {
        const QString fifo = m_env->root() + QStringLiteral("/pipe");
        // The FIFO lies outside the folder and only a link to it named pipe.jpg is inside, so the
        // name alone marks it as an image.
        QVERIFY(test::makeFifo(fifo, m_folder + QStringLiteral("/pipe.jpg")));
        test::FifoWriterOfLastResort writer(fifo);
        const QString other = m_env->root() + QStringLiteral("/other");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(test::writeTestImage(other + QStringLiteral("/c.jpg"), {20, 20}));

        ImageSorter sorter;
        sorter.show(0);
        QVERIFY(QTest::qWaitForWindowExposed(&sorter));
        QLineEdit *box = test::requireChild<QLineEdit>(sorter, QStringLiteral("txtFolder"));
        box->setFocus();
        QSignalSpy listed(&sorter, &ImageSorter::listed);
        // Typing the path and pressing Return is the way a user lists a folder, and the wait is
        // limited to 2000 ms.
        QTest::keyClicks(box, m_folder);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(listed.wait(2000));
        // pipe.jpg is listed with the other images; it has a date from its file time only, as its
        // row's ending shows.
        QCOMPARE(sorter.fileNames(), (QStringList{"a2.jpg", "B1.jpg", "b10.jpg", "pipe.jpg"}));
        QTreeWidget *list = test::requireChild<QTreeWidget>(sorter, QStringLiteral("lstImages"));
        QVERIFY(list->findItems(QStringLiteral("pipe.jpg"), Qt::MatchExactly, 0)
                    .constFirst()
                    ->text(1)
                    .endsWith(QStringLiteral("(file time)")));

        // The whole box is replaced with the second folder, which holds only c.jpg.
        box->selectAll();
        QTest::keyClicks(box, other);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(listed.wait(2000));
        QCOMPARE(sorter.fileNames(), QStringList{"c.jpg"});
        // The writer must not have been needed, which shows that no read ever waited on the FIFO.
        QVERIFY(!writer.wasNeeded());
    }

    void doubleClickShowsTheImageInTheViewer()
    {
        // The ToolSet owns a sorter and a viewer that work together; a double-click in its sorter
        // must show the image in its viewer.
        ToolSet tools(QStringLiteral("Snapvale"), m_env->dataFolder());
        ImageSorter &sorter = tools.sorter();
        sorter.show(0);
        QVERIFY(QTest::qWaitForWindowExposed(&sorter));
        QSignalSpy listed(&sorter, &ImageSorter::listed);
        sorter.setFolder(m_folder);
        QVERIFY(listed.wait());
        test::requireChild<QLineEdit>(sorter, QStringLiteral("txtFolder"))
            ->setFocus(); // leaving it unchanged lists nothing again
        QTreeWidget *list = test::requireChild<QTreeWidget>(sorter, QStringLiteral("lstImages"));
        QTreeWidgetItem *row = list->findItems(QStringLiteral("a2.jpg"), Qt::MatchExactly, 0).constFirst();
        const QPoint at = list->visualItemRect(row).center();
        // A single click first selects the row, then the double-click opens it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(tools.viewer().isVisible());
        // a2.jpg is 800x600, so the viewer holds the whole image rather than a thumbnail.
        QCOMPARE(tools.viewer().image().size(), QSize(800, 600));
        QVERIFY(tools.viewer().windowTitle().contains(QStringLiteral("a2.jpg")));
    }
};

// Creates the application object and runs each private slot as a test, with init() and cleanup()
// around each.
QTEST_MAIN(TestImageSorter)
#include "tst_imagesorter.moc"

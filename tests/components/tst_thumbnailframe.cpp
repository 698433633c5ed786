// The thumbnail control: fit geometry, reduced-size decoding, items, selection and signals.
#include "testenvironment.h"
#include "requirechild.h"
#include "waits.h"
#include "testimages.h"

#include "components/thumbnaildecoder.h"
#include "components/thumbnailframe.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace snv;
using namespace snv::components;

class TestThumbnailFrame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    // Writes a test image of the given size, 400 by 300 by default, under the root, and stops the
    // run if writing fails.
    QString image(const QString &name, QSize size = {400, 300})
    {
        const QString path = m_env->root() + QLatin1Char('/') + name;
        if (!test::writeTestImage(path, size))
            qFatal("cannot write test image");
        return path;
    }

    // The list widget inside the frame that holds one entry per prepared item.
    static QListWidget *list(ThumbnailFrame &frame)
    {
        return test::requireChild<QListWidget>(frame, QStringLiteral("lstThumbnails"));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Worked cases: 4000x3000 into 128x96 scales by 0.032 to 128x96. 3000x4000 is limited by
    // height, 96/4000 = 0.024, giving 72x96. 50x40 stays as it is unless enlarge is set; then the
    // factor is min(2.56, 2.4) = 2.4, giving 120x96. 10000x1 scales its height to 0.0128, which is
    // kept at 1 rather than 0. An empty image or box gives an invalid QSize.
    void fitSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("landscape into box") << QSize(4000, 3000) << QSize(128, 96) << false << QSize(128, 96);
        QTest::newRow("portrait into landscape box") << QSize(3000, 4000) << QSize(128, 96) << false << QSize(72, 96);
        QTest::newRow("small stays") << QSize(50, 40) << QSize(128, 96) << false << QSize(50, 40);
        QTest::newRow("small enlarged") << QSize(50, 40) << QSize(128, 96) << true << QSize(120, 96);
        QTest::newRow("thin never zero") << QSize(10000, 1) << QSize(128, 96) << false << QSize(128, 1);
        QTest::newRow("empty image") << QSize(0, 0) << QSize(128, 96) << false << QSize();
        QTest::newRow("empty box") << QSize(10, 10) << QSize(0, 96) << false << QSize();
    }
    void fitSize()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, box);
        QFETCH(bool, enlarge);
        QFETCH(QSize, expected);
        QCOMPARE(components::fitSize(image, box, enlarge), expected);
    }

    // A 1600 by 1200 file decoded into a 128 by 96 box fills it exactly; an unreadable path gives
    // a null image rather than an error.
    void decodesAtReducedSize()
    {
        const QImage thumb = decodeThumbnail(image(QStringLiteral("big.jpg"), {1600, 1200}), {128, 96});
        QCOMPARE(thumb.size(), QSize(128, 96));
        QVERIFY(decodeThumbnail(m_env->root() + QStringLiteral("/missing.jpg"), {128, 96}).isNull());
    }

    // prepare returns an item id, and items lists the ids in the order they were prepared. findKey
    // returns -1 for an unknown key. The selected getters give empty strings until select is
    // called and again after clear.
    void preparedItemsCarryTheirTexts()
    {
        ThumbnailFrame frame;
        const int a = frame.prepare(QStringLiteral("000001"), QStringLiteral("a.jpg"), QStringLiteral("/photos"));
        const int b = frame.prepare(QStringLiteral("000002"), QStringLiteral("b.jpg"), QStringLiteral("/other"));
        QCOMPARE(frame.count(), 2);
        QCOMPARE(frame.items(), (QList<int>{a, b}));
        QCOMPARE(frame.key(b), QStringLiteral("000002"));
        QCOMPARE(frame.fileName(b), QStringLiteral("b.jpg"));
        QCOMPARE(frame.folderName(b), QStringLiteral("/other"));
        QCOMPARE(frame.findKey(QStringLiteral("000001")), a);
        QCOMPARE(frame.findKey(QStringLiteral("nope")), -1);
        QCOMPARE(frame.selectedKey(), QString());
        frame.select(b);
        QCOMPARE(frame.selectedKey(), QStringLiteral("000002"));
        QCOMPARE(frame.selectedFileName(), QStringLiteral("b.jpg"));
        QCOMPARE(frame.selectedFolderName(), QStringLiteral("/other"));
        frame.clear();
        QCOMPARE(frame.count(), 0);
        QCOMPARE(frame.selectedKey(), QString());
    }

    // Three pictures are queued, one of them unreadable, and loadingFinished is awaited. 800x400
    // scales by 0.16 to 128x64; 300x600 is limited by height, 96/600 = 0.16, giving 48x96. The
    // broken item gets no picture, and loading has stopped.
    void showFileDecodesOffTheInterfaceThread()
    {
        ThumbnailFrame frame;
        QSignalSpy finished(&frame, &ThumbnailFrame::loadingFinished);
        const int wide = frame.prepare(QStringLiteral("1"), QStringLiteral("wide.jpg"), m_env->root());
        const int tall = frame.prepare(QStringLiteral("2"), QStringLiteral("tall.jpg"), m_env->root());
        const int broken = frame.prepare(QStringLiteral("3"), QStringLiteral("broken.jpg"), m_env->root());
        frame.showFile(wide, image(QStringLiteral("wide.jpg"), {800, 400}));
        frame.showFile(tall, image(QStringLiteral("tall.jpg"), {300, 600}));
        frame.showFile(broken, m_env->root() + QStringLiteral("/broken.jpg"));
        QVERIFY(finished.wait(test::PictureTimeoutMs));
        QCOMPARE(frame.pictureSize(wide), QSize(128, 64));
        QCOMPARE(frame.pictureSize(tall), QSize(48, 96));
        QVERIFY(!frame.hasPicture(broken));
        QVERIFY(!frame.isLoading());
    }

    // A folder of thousands of images must not hold thousands of pictures: only the last few
    // decoded or drawn stay, and one let go comes back when its item is drawn.
    void keepsABoundedNumberOfPictures()
    {
        ThumbnailFrame frame;
        // With room for two pictures and four decoded, two are let go. hasPicture still reports
        // all four, while heldPictures counts only those in memory.
        frame.setKeptPictures(2);
        const QString path = image(QStringLiteral("p.jpg"));
        QList<int> items;
        for (int i = 0; i < 4; ++i) {
            items << frame.prepare(QString::number(i), QStringLiteral("p.jpg"), m_env->root());
            frame.showFile(items.last(), path);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isLoading(), test::PictureTimeoutMs);
        QCOMPARE(frame.heldPictures(), 2);
        for (int item : items)
            QVERIFY(frame.hasPicture(item));
        auto *list = test::requireChild<QListWidget>(frame, QStringLiteral("lstThumbnails"));
        // The blank stand-in is grey; the picture is coloured.
        const auto drawn = [list](int row) {
            const QImage icon = list->item(row)->icon().pixmap(ThumbnailFrame::thumbnailSize()).toImage();
            return icon.pixelColor(icon.width() / 2, icon.height() / 2).saturation() > 60;
        };
        int blank = 0;
        for (int row = 0; row < list->count(); ++row)
            blank += drawn(row) ? 0 : 1;
        QCOMPARE(blank, 2);
        for (int row = 0; row < list->count(); ++row) {
            // Each row is waited on in turn until it shows its picture again, and at no point may
            // more than two pictures be held.
            QTRY_VERIFY_WITH_TIMEOUT(drawn(row), test::PictureTimeoutMs);
            QVERIFY(frame.heldPictures() <= 2);
        }
    }

    // With FileUse::Temporary, the frame deletes the file once it has read the picture from it.
    void temporaryFileIsRemovedOnceRead()
    {
        ThumbnailFrame frame;
        QSignalSpy finished(&frame, &ThumbnailFrame::loadingFinished);
        const QString temp = image(QStringLiteral("temp.jpg"));
        // The folder text is only stored with the item, so any string will do.
        const int item = frame.prepare(QStringLiteral("1"), QStringLiteral("x.jpg"), QStringLiteral("@:\\Home\\Trip"));
        frame.showFile(item, temp, ThumbnailFrame::FileUse::Temporary);
        QVERIFY(finished.wait(test::PictureTimeoutMs));
        QVERIFY(frame.hasPicture(item));
        QVERIFY(!QFile::exists(temp));
    }

    // Even when the item was removed before showFile, the temporary file must still be deleted.
    void temporaryFileOfAGoneItemIsRemoved()
    {
        ThumbnailFrame frame;
        const QString temp = image(QStringLiteral("gone.jpg"));
        const int item = frame.prepare(QStringLiteral("1"), QStringLiteral("x.jpg"), QStringLiteral("@:\\Home"));
        frame.removeItem(item);
        frame.showFile(item, temp, ThumbnailFrame::FileUse::Temporary);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isLoading(), test::PictureTimeoutMs);
        QVERIFY(!QFile::exists(temp));
    }

    // Fifty decodes are queued and then cleared. A new item must still get its picture, and the
    // count stays 1, so no pending result brings back a cleared item.
    void clearDropsPendingPictures()
    {
        ThumbnailFrame frame;
        const QString path = image(QStringLiteral("p.jpg"));
        for (int i = 0; i < 50; ++i)
            frame.showFile(frame.prepare(QString::number(i), QStringLiteral("p.jpg"), m_env->root()), path);
        frame.clear();
        const int fresh = frame.prepare(QStringLiteral("new"), QStringLiteral("p.jpg"), m_env->root());
        frame.showFile(fresh, path);
        QTRY_VERIFY_WITH_TIMEOUT(frame.hasPicture(fresh), test::PictureTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isLoading(), test::PictureTimeoutMs);
        QCOMPARE(frame.count(), 1);
    }

    // stopLoading drops the queued decodes but keeps all 200 items. Fewer than 200 have pictures,
    // which relies on stopLoading arriving before every decode has finished.
    void stopLoadingKeepsTheItems()
    {
        ThumbnailFrame frame;
        const QString path = image(QStringLiteral("p.jpg"));
        for (int i = 0; i < 200; ++i)
            frame.showFile(frame.prepare(QString::number(i), QStringLiteral("p.jpg"), m_env->root()), path);
        frame.stopLoading();
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isLoading(), test::PictureTimeoutMs);
        QCOMPARE(frame.count(), 200);
        int shown = 0;
        for (int item : frame.items())
            shown += frame.hasPicture(item);
        QVERIFY(shown < 200);
    }

    // Marks are kept per item. setItem changes the key, file and folder of an existing id in
    // place, so findKey("c") finds a. removeItem takes only the given id out of items.
    void markingAndRemoval()
    {
        ThumbnailFrame frame;
        const int a = frame.prepare(QStringLiteral("a"), QStringLiteral("a.jpg"), QStringLiteral("/f"));
        const int b = frame.prepare(QStringLiteral("b"), QStringLiteral("b.jpg"), QStringLiteral("/f"));
        frame.setMarked(b, true);
        QVERIFY(!frame.isMarked(a));
        QVERIFY(frame.isMarked(b));
        frame.setItem(a, QStringLiteral("c"), QStringLiteral("c.jpg"), QStringLiteral("/g"));
        QCOMPARE(frame.findKey(QStringLiteral("c")), a);
        QCOMPARE(frame.folderName(a), QStringLiteral("/g"));
        frame.removeItem(b);
        QCOMPARE(frame.items(), QList<int>{a});
    }

    // A point size of 0 leaves the frame's font unchanged.
    void namesNeverReachAnotherItemsPicture_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("usual font") << 0;
        QTest::newRow("large font") << 18;
    }
    // Six items alternate a long and a short name, and items 0 and 3 are marked. Once they are
    // laid out, no two visual rectangles may intersect, with either font size.
    void namesNeverReachAnotherItemsPicture()
    {
        QFETCH(int, pointSize);
        ThumbnailFrame frame;
        if (pointSize > 0) {
            QFont font = frame.font();
            font.setPointSize(pointSize);
            frame.setFont(font);
        }
        frame.resize(420, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QString longName = QStringLiteral("Grandmother and grandfather at the seaside in the summer of 1962.jpg");
        for (int i = 0; i < 6; ++i)
            frame.setMarked(frame.prepare(QString::number(i), i % 2 ? QStringLiteral("a.jpg") : longName,
                                          QStringLiteral("/f")),
                            i % 3 == 0);
        QListWidget *view = list(frame);
        // The check uses bold metrics, so that the cell leaves room for two lines of the name even
        // in bold.
        QFont bold = view->font();
        bold.setBold(true);
        // A cell holds the picture and two lines of the name.
        QVERIFY(frame.cellSize().height()
                >= ThumbnailFrame::thumbnailSize().height() + 2 * QFontMetrics(bold).lineSpacing());
        // The list's grid size must equal the frame's cell size, so the grid uses the cell height
        // checked above.
        QCOMPARE(view->gridSize(), frame.cellSize());
        // Layout happens after the window is exposed, so the test waits until the last item has a
        // valid rectangle.
        QTRY_VERIFY_WITH_TIMEOUT(view->visualItemRect(view->item(5)).isValid(), test::PictureTimeoutMs);
        for (int a = 0; a < view->count(); ++a)
            for (int b = a + 1; b < view->count(); ++b)
                QVERIFY2(!view->visualItemRect(view->item(a)).intersects(view->visualItemRect(view->item(b))),
                         qPrintable(QStringLiteral("items %1 and %2 overlap").arg(a).arg(b)));
    }

    // Clicks on the centre of the only item. A left click emits clicked with the item's key and
    // selects it, a double click emits doubleClicked once, and a context menu event sent to the
    // viewport emits rightClicked; each signal carries the key as its first argument.
    void clickSignalsCarryTheKey()
    {
        ThumbnailFrame frame;
        frame.resize(400, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const int item = frame.prepare(QStringLiteral("000007"), QStringLiteral("a.jpg"), QStringLiteral("/f"));
        QListWidget *view = list(frame);
        QVERIFY(view);
        QSignalSpy clicked(&frame, &ThumbnailFrame::clicked);
        QSignalSpy doubled(&frame, &ThumbnailFrame::doubleClicked);
        QSignalSpy right(&frame, &ThumbnailFrame::rightClicked);
        QTRY_VERIFY_WITH_TIMEOUT(view->visualItemRect(view->item(0)).isValid(), test::PictureTimeoutMs);
        const QPoint centre = view->visualItemRect(view->item(0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("000007"));
        QCOMPARE(frame.selectedKey(), QStringLiteral("000007"));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.at(0).at(0).toString(), QStringLiteral("000007"));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, view->viewport()->mapToGlobal(centre));
        QCoreApplication::sendEvent(view->viewport(), &menu);
        QCOMPARE(right.size(), 1);
        QCOMPARE(right.at(0).at(0).toString(), QStringLiteral("000007"));
        QCOMPARE(frame.selectedItem(), item);
    }
};

QTEST_MAIN(TestThumbnailFrame)
#include "tst_thumbnailframe.moc"

// The PhotoCard window's picture of the card's image: a disk file, a stored "@:\Home" image, a
// lost link and no link, following the card shown; a click opens the viewer or the search.
#include "photocardfixture.h"
#include "waits.h"

#include "data/imagestore.h"
#include "photocard/cardpreview.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

using namespace snv;
using namespace snv::test;
using photocard::CardPreview;

class TestPhotoCardPreview : public QObject {
    Q_OBJECT

private:
    PhotoCardFixture f;

    // Looked up again by its object name "picPreview" on each call, so it always gives the preview
    // of the window currently open in the fixture.
    CardPreview *preview() { return f.control<CardPreview>(QStringLiteral("picPreview")); }
    // Writes a solid dark cyan RGB32 image of the given size under the fixture's root. It returns
    // the full path, or an empty string when the save fails, which is why callers test
    // `isEmpty()`.
    QString writeImage(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = f.root() + QLatin1Char('/') + name;
        return image.save(path) ? path : QString();
    }
    // Hidden widgets are skipped, so a viewer that has already been closed is not found. The
    // result is nullptr when nothing visible carries that name.
    static QWidget *topLevel(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

private Q_SLOTS:
    void init() { QVERIFY(f.start()); }
    void cleanup() { f.stop(); }

    // The four cards are visited in order: an existing file, a missing file, no link, and an image
    // in the store. Both expected sizes are the source scaled by 0.3, keeping its aspect ratio
    // (800x400 gives 240x120, 300x600 gives 90x180), so each fits within 240 by 180.
    void followsTheCardsImage()
    {
        QVERIFY(!writeImage(QStringLiteral("wide.png"), {800, 400}).isEmpty());
        QString stored = QStringLiteral("kept.png");
        const QString source = writeImage(QStringLiteral("source.png"), {300, 600});
        // `stored` is a variable rather than a literal, and that variable is what the fourth card
        // links.
        QCOMPARE(data::ImportImageToStore(source, stored), data::StoreHomeFolder);
        addCard({{"FileName", "wide.png"}, {"FolderName", f.root()}});
        addCard({{"FileName", "gone.png"}, {"FolderName", f.root()}});
        addCard();
        addCard({{"FileName", stored}, {"FolderName", data::StoreHomeFolder}});
        f.open();
        QVERIFY(preview());

        // The macro polls until the state matches or the timeout runs out, so the picture need not
        // be ready the moment the window opens.
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::Shown, test::PictureTimeoutMs);
        QCOMPARE(preview()->pixmap().size(), QSize(240, 120));
        f.press(QStringLiteral("NextCard"));
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::LostLink, test::PictureTimeoutMs);
        QVERIFY(preview()->text().contains(QStringLiteral("Lost link: image file not found")));
        // The tooltip carries the full path that was looked for, root plus file name.
        QVERIFY(preview()->toolTip().contains(f.root() + QStringLiteral("/gone.png")));
        f.press(QStringLiteral("NextCard"));
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::NotLinked, test::PictureTimeoutMs);
        QCOMPARE(preview()->text(), QStringLiteral("No image linked"));
        f.press(QStringLiteral("NextCard"));
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::Shown, test::PictureTimeoutMs);
        QCOMPARE(preview()->pixmap().size(), QSize(90, 180));
    }

    void clickViewsTheImageOrOffersTheSearch()
    {
        QVERIFY(!writeImage(QStringLiteral("here.png"), {64, 48}).isEmpty());
        addCard({{"FileName", "here.png"}, {"FolderName", f.root()}});
        addCard({{"FileName", "gone.png"}, {"FolderName", f.root()}});
        f.open();
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::Shown, test::PictureTimeoutMs);
        QTest::mouseClick(preview(), Qt::LeftButton);
        QWidget *viewer = topLevel(QStringLiteral("frmImageViewer"));
        QVERIFY(viewer);
        QVERIFY(viewer->windowTitle().contains(QStringLiteral("here.png")));
        // Closed so the viewer does not stay on screen during the rest of the test.
        viewer->close();

        f.press(QStringLiteral("NextCard"));
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::LostLink, test::PictureTimeoutMs);
        // The answer is queued before the click because the question is asked during it. No turns
        // down what the dialog offers, so only its title is checked.
        f.dialogs().answer(app::Answer::No);
        QTest::mouseClick(preview(), Qt::LeftButton);
        QCOMPARE(f.dialogs().lastTitle(), QStringLiteral("Lost Link"));
    }

    // While a card is being edited, a newly linked image shows at once.
    void showsAnImageLinkedWhileEditing()
    {
        QVERIFY(!writeImage(QStringLiteral("new.png"), {64, 48}).isEmpty());
        addCard();
        f.open();
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::NotLinked, test::PictureTimeoutMs);
        // Per the test's own comment, pressing Edit-Save here puts the card into editing before
        // the image is linked.
        f.press(QStringLiteral("Edit-Save"));
        f.window()->setLinkedImage(QStringLiteral("new.png"), f.root());
        QTRY_COMPARE_WITH_TIMEOUT(preview()->state(), CardPreview::State::Shown, test::PictureTimeoutMs);
    }
};

QTEST_MAIN(TestPhotoCardPreview)
#include "tst_photocardpreview.moc"

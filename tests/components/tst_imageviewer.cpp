// The image viewer: ThumbNav 1 to 4 from buttons and keys, fit to the window and 100%; and the
// image readers of the viewer, the thumbnails and the print preview on files that are not files.
#include "testenvironment.h"
#include "requirechild.h"
#include "testimages.h"
#include "fifowriter.h"

#include "app/settings.h"

#include "components/imageviewer.h"
#include "components/photodate.h"
#include "components/printpreview.h"
#include "components/slideshow.h"
#include "components/thumbnaildecoder.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QWheelEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace snv;
using namespace snv::components;

class TestImageViewer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<ImageViewer> m_viewer;

    // Writes to the same view.jpg on every call, overwriting the previous image; qFatal is used
    // because QVERIFY can only be used in functions returning void.
    QString image(QSize size)
    {
        const QString path = m_env->root() + QStringLiteral("/view.jpg");
        if (!test::writeTestImage(path, size))
            qFatal("cannot write test image");
        return path;
    }
    // The size of the pixmap on the label, which is the image at its displayed scale.
    QSize pictureSize() { return test::requireChild<QLabel>(m_viewer, QStringLiteral("picImage"))->pixmap().size(); }
    // The largest viewport the scroll area can offer, which is what a fitted image has to fit
    // into.
    QSize viewport()
    {
        return test::requireChild<QScrollArea>(m_viewer, QStringLiteral("scrImage"))->maximumViewportSize();
    }

private Q_SLOTS:
    // The viewer must be the active window before the tests send key clicks to it.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_viewer = std::make_unique<ImageViewer>();
        m_viewer->setAppTitle(QStringLiteral("Snapvale"));
        m_viewer->prepare();
        QVERIFY(QTest::qWaitForWindowActive(m_viewer.get()));
    }
    void cleanup()
    {
        m_viewer.reset();
        m_env.reset();
    }

    void navigationRaisesThumbNav_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("direction");
        // Direction codes 1 to 4 stand for first, previous, next and last; PageUp and Left both
        // mean previous, PageDown and Right both mean next.
        QTest::newRow("first") << "cmdFirst" << int(Qt::Key_Home) << 1;
        QTest::newRow("previous") << "cmdPrevious" << int(Qt::Key_PageUp) << 2;
        QTest::newRow("previous by arrow") << "cmdPrevious" << int(Qt::Key_Left) << 2;
        QTest::newRow("next") << "cmdNext" << int(Qt::Key_PageDown) << 3;
        QTest::newRow("next by arrow") << "cmdNext" << int(Qt::Key_Right) << 3;
        QTest::newRow("last") << "cmdLast" << int(Qt::Key_End) << 4;
    }
    void navigationRaisesThumbNav()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, direction);
        QSignalSpy nav(m_viewer.get(), &ImageViewer::thumbNav);
        // The button is triggered and then the key pressed, so the two recorded signals must carry
        // the same direction.
        test::requireChild<QAction>(m_viewer, button)->trigger();
        QTest::keyClick(m_viewer.get(), Qt::Key(key));
        QCOMPARE(nav.size(), 2);
        QCOMPARE(nav.at(0).at(0).toInt(), direction);
        QCOMPARE(nav.at(1).at(0).toInt(), direction);
    }

    void largeImageFitsTheWindowUntilZoomed()
    {
        QVERIFY(m_viewer->display(image({2000, 1000}), QStringLiteral("card.jpg")));
        QVERIFY(m_viewer->windowTitle().contains(QStringLiteral("card.jpg")));
        QVERIFY(m_viewer->isFitted());
        const QSize fitted = pictureSize();
        // Fitted means inside the viewport on both sides and touching it on at least one.
        QVERIFY(fitted.width() <= viewport().width() && fitted.height() <= viewport().height());
        QVERIFY(fitted.width() == viewport().width() || fitted.height() == viewport().height());
        // The 2:1 shape is kept: with integer division a fitted width of 900 must give a height of
        // 450.
        QCOMPARE(fitted.width() / 2, fitted.height());
        // Z switches to 100%, showing the image at 2000x1000, and a second Z goes back to the
        // fitted size.
        QTest::keyClick(m_viewer.get(), Qt::Key_Z);
        QVERIFY(!m_viewer->isFitted());
        QCOMPARE(pictureSize(), QSize(2000, 1000));
        QTest::keyClick(m_viewer.get(), Qt::Key_Z);
        QCOMPARE(pictureSize(), fitted);
    }

    void zoomStepsFromAnyScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("next");
        // From 1.0 the steps either side are 1.5 and 0.75; from a fitted 0.4, which is no step,
        // the nearest steps beyond it are 0.5 and 0.33.
        QTest::newRow("in from 100%") << 1.0 << 1 << 1.5;
        QTest::newRow("out from 100%") << 1.0 << -1 << 0.75;
        QTest::newRow("in from a fitted 40%") << 0.4 << 1 << 0.5;
        QTest::newRow("out from a fitted 40%") << 0.4 << -1 << 0.33;
        // 0.498 is just under 0.5, yet zooming in gives 0.67, so a scale that close to a step
        // counts as being on it.
        QTest::newRow("in from just under a step") << 0.498 << 1 << 0.67;
        // At 16 and 0.05 the step stays put, so these are the limits of the range.
        QTest::newRow("in at the largest") << 16.0 << 1 << 16.0;
        QTest::newRow("out at the smallest") << 0.05 << -1 << 0.05;
    }
    void zoomStepsFromAnyScale()
    {
        QFETCH(double, scale);
        QFETCH(int, direction);
        QFETCH(double, next);
        // QCOMPARE on doubles is a fuzzy comparison, so the returned step must equal the listed
        // value to about twelve significant digits.
        QCOMPARE(NextZoomStep(scale, direction), next);
    }

    void plusMinusAndCtrlWheelZoomInSteps()
    {
        QVERIFY(m_viewer->display(image({400, 200}), QStringLiteral("card.jpg")));
        QCOMPARE(pictureSize(), QSize(400, 200));
        // One step in from 100% gives 1.5, so 400x200 becomes 600x300, and cmdZoom shows checked
        // only at 100%.
        QTest::keyClick(m_viewer.get(), Qt::Key_Plus);
        QCOMPARE(pictureSize(), QSize(600, 300));
        QVERIFY(!test::requireChild<QAction>(m_viewer, QStringLiteral("cmdZoom"))->isChecked());
        QTest::keyClick(m_viewer.get(), Qt::Key_Minus);
        QCOMPARE(pictureSize(), QSize(400, 200));
        QVERIFY(test::requireChild<QAction>(m_viewer, QStringLiteral("cmdZoom"))->isChecked());
        // One step out from 100% gives 0.75, so 300x150.
        QTest::keyClick(m_viewer.get(), Qt::Key_Minus);
        QCOMPARE(pictureSize(), QSize(300, 150));

        QWidget *viewport = test::requireChild<QScrollArea>(m_viewer, QStringLiteral("scrImage"))->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // A delta of 120 is one notch of the wheel upwards; with Ctrl held it zooms in one step,
        // from 0.75 back to 1.0.
        QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &up);
        QCOMPARE(pictureSize(), QSize(400, 200));
        QWheelEvent plain(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &plain);
        QCOMPARE(pictureSize(), QSize(400, 200)); // a plain wheel scrolls
    }

    void escapeCloses()
    {
        QVERIFY(m_viewer->isVisible());
        QTest::keyClick(m_viewer.get(), Qt::Key_Escape);
        QVERIFY(!m_viewer->isVisible());
    }

    // Each new image starts fitted, whatever the last was zoomed to; the toolbar says the zoom.
    void aNewImageIsFittedAndTheZoomIsShown()
    {
        QVERIFY(m_viewer->display(image({2000, 1000}), QStringLiteral("a.jpg")));
        auto *zoom = test::requireChild<QLabel>(m_viewer, QStringLiteral("lblZoom"));
        // The fitted scale as a whole percentage, rounded to the nearest integer.
        const int fitted = int(std::lround(m_viewer->scale() * 100));
        QCOMPARE(zoom->text(), QStringLiteral("Fit (%1%)").arg(fitted));
        QTest::keyClick(m_viewer.get(), Qt::Key_Z);
        QCOMPARE(zoom->text(), QStringLiteral("100%"));
        QTest::keyClick(m_viewer.get(), Qt::Key_Plus);
        QCOMPARE(zoom->text(), QStringLiteral("150%"));
        // The same size and the same window give the same fitted percentage as the first image, so
        // the label must match it again.
        QVERIFY(m_viewer->display(image({2000, 1000}), QStringLiteral("b.jpg")));
        QVERIFY(m_viewer->isFitted());
        QCOMPARE(zoom->text(), QStringLiteral("Fit (%1%)").arg(fitted));
    }

    // The slideshow: full screen, the place shown, the next picture asked for after the chosen
    // seconds, Space pauses, the arrows step, it stops after the last, Esc leaves full screen
    // and a second Esc closes.
    void theSlideshowRunsFullScreenAndStopsAfterTheLast()
    {
        QVERIFY(m_viewer->display(image({400, 200}), QStringLiteral("a.jpg")));
        QSignalSpy nav(m_viewer.get(), &ImageViewer::thumbNav);
        QTest::keyClick(m_viewer.get(), Qt::Key_F5);
        QVERIFY(m_viewer->slideshow().isRunning());
        QTRY_VERIFY(m_viewer->isFullScreen());
        auto *seconds = test::requireChild<QComboBox>(m_viewer, QStringLiteral("cboSeconds"));
        QCOMPARE(seconds->currentText(), QStringLiteral("5 seconds"));
        // Choosing 2 seconds is stored in the settings at once, as the text "2".
        seconds->setCurrentIndex(seconds->findData(2));
        QCOMPARE(m_viewer->slideshow().seconds(), 2);
        QCOMPARE(app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("Slideshow"), QStringLiteral("Seconds")),
                 QStringLiteral("2"));
        m_viewer->setPlace(1, 2);
        QCOMPARE(test::requireChild<QLabel>(m_viewer, QStringLiteral("lblPlace"))->text(), QStringLiteral("1 of 2"));
        // The wait of 4000 ms is twice the chosen 2 seconds, so the next picture must be asked for
        // within it.
        QVERIFY(nav.wait(4000));
        QCOMPARE(nav.last().at(0).toInt(), int(ImageViewer::Next));

        QTest::keyClick(m_viewer.get(), Qt::Key_Space);
        QVERIFY(m_viewer->slideshow().isPaused());
        QVERIFY(test::requireChild<QAction>(m_viewer, QStringLiteral("cmdPause"))->isChecked());
        // Paused, 2500 ms passes with no request, longer than the 2-second interval, while Left
        // still steps to the previous picture at once.
        QVERIFY(!nav.wait(2500)); // paused: nothing moves on
        QTest::keyClick(m_viewer.get(), Qt::Key_Left);
        QCOMPARE(nav.last().at(0).toInt(), int(ImageViewer::Previous));
        QTest::keyClick(m_viewer.get(), Qt::Key_Space);
        QVERIFY(!m_viewer->slideshow().isPaused());

        // Being at place 2 of 2 means the last picture; after the interval the show ends instead
        // of asking for a next one.
        m_viewer->setPlace(2, 2);
        QSignalSpy finished(&m_viewer->slideshow(), &Slideshow::finished);
        QVERIFY(finished.wait(4000));
        QVERIFY(!m_viewer->slideshow().isRunning());
        QTRY_VERIFY(!m_viewer->isFullScreen());

        QTest::keyClick(m_viewer.get(), Qt::Key_F5);
        QTRY_VERIFY(m_viewer->isFullScreen());
        // During the show the first Esc only stops it and leaves full screen; the window stays
        // visible until the second Esc.
        QTest::keyClick(m_viewer.get(), Qt::Key_Escape);
        QVERIFY(!m_viewer->slideshow().isRunning());
        QTRY_VERIFY(!m_viewer->isFullScreen());
        QVERIFY(m_viewer->isVisible());
        QTest::keyClick(m_viewer.get(), Qt::Key_Escape);
        QVERIFY(!m_viewer->isVisible());
    }

    void smallImageIsNotEnlarged()
    {
        QVERIFY(m_viewer->display(image({100, 50}), QStringLiteral("small.jpg")));
        // A 100x50 image stays at 100x50: fitting never scales above 100%.
        QCOMPARE(pictureSize(), QSize(100, 50));
    }

    void fittingFollowsTheWindowSize()
    {
        QVERIFY(m_viewer->display(image({2000, 1000}), QStringLiteral("card.jpg")));
        const QSize before = pictureSize();
        m_viewer->resize(m_viewer->size() / 2);
        // Polled because the new fit is worked out once the resize has been handled.
        QTRY_VERIFY(pictureSize().width() < before.width());
    }

    void temporaryFileMayGoAfterDisplay()
    {
        const QString path = image({300, 200});
        QVERIFY(m_viewer->display(path, QStringLiteral("stored.jpg")));
        // The file is deleted after display; showing it again at 100% must then come from the
        // image already read into memory.
        QVERIFY(QFile::remove(path));
        m_viewer->setFitted(false);
        QCOMPARE(pictureSize(), QSize(300, 200));
    }

    void unreadableFileIsSaid()
    {
        QVERIFY(!m_viewer->display(m_env->root() + QStringLiteral("/missing.jpg"), QStringLiteral("missing.jpg")));
        // The label names the file in words, using the display name passed in.
        QVERIFY(test::requireChild<QLabel>(m_viewer, QStringLiteral("picImage"))
                    ->text()
                    .contains(QStringLiteral("missing.jpg")));
    }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("throughLink");
        // Each of the four readers is tried both on the FIFO itself and through a link whose name
        // looks like an image, giving eight rows.
        for (const bool link : {false, true}) {
            const char *how = link ? ", through a link named .jpg" : "";
            QTest::addRow("viewer%s", how) << "viewer" << link;
            QTest::addRow("thumbnail decoder%s", how) << "thumbnail" << link;
            QTest::addRow("print preview%s", how) << "print" << link;
            QTest::addRow("EXIF date%s", how) << "exif" << link;
        }
    }

    // A card may name a FIFO (or another file that is not a regular file): it is refused at
    // once instead of waiting for a writer that never comes.
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, reader);
        QFETCH(bool, throughLink);
        // Without a link the FIFO itself is photo.jpg; with one the FIFO is pipe and photo.jpg is
        // a link to it, so every reader is given the same photo.jpg path.
        const QString pipe = m_env->root() + (throughLink ? QStringLiteral("/pipe") : QStringLiteral("/photo.jpg"));
        const QString fifo = m_env->root() + QStringLiteral("/photo.jpg");
        QVERIFY(test::makeFifo(pipe, throughLink ? fifo : QString()));
        // Opened on the FIFO itself; wasNeeded at the end tells whether any reader was left
        // waiting on it.
        test::FifoWriterOfLastResort writer(pipe);
        if (reader == QLatin1String("viewer")) {
            QVERIFY(!m_viewer->display(fifo, QStringLiteral("photo.jpg")));
        } else if (reader == QLatin1String("thumbnail")) {
            QVERIFY(decodeThumbnail(fifo, {128, 96}).isNull());
        } else if (reader == QLatin1String("exif")) {
            QVERIFY(!dateTaken(fifo).isValid());
        } else {
            PrintPreview preview;
            m_env->dialogs().answer(app::Answer::Ok);
            QVERIFY(!preview.print(fifo, QStringLiteral("photo.jpg")));
            // The print preview's refusal is also said in a message that names the path.
            QVERIFY(m_env->dialogs().lastMessage().contains(fifo));
        }
        QVERIFY(!writer.wasNeeded());
    }

    void closesAndReportsIt()
    {
        QVERIFY(m_viewer->isOpen());
        QCOMPARE(m_viewer->objectName(), QStringLiteral("frmImageViewer"));
        m_viewer->close();
        // isOpen follows the window: false once close() returns.
        QVERIFY(!m_viewer->isOpen());
    }
};

// Creates the application object and runs each private slot as a test, with init() and cleanup()
// around each.
QTEST_MAIN(TestImageViewer)
#include "tst_imageviewer.moc"

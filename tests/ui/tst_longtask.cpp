// Long work under a progress window: on a worker thread or in slices between events, Cancel
// (Escape) stops it, its failure reaches the caller, and no other window takes input meanwhile.
#include "modalwatch.h"
#include "requirechild.h"

#include "app/appcontext.h"
#include "ui/longtask.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <stdexcept>

using namespace snv;

// Each test resets the application context and sets progressDelay to 0, so that
// escapeOnceUnderWay's handler can find the progress window while the work is running.
class TestLongTask : public QObject {
    Q_OBJECT

    // Presses Escape on the progress window once its bar shows progress.
    void escapeOnceUnderWay()
    {
        // Escape is sent only once the "prgProgress" bar's value is above zero; returning false
        // means the bar had not moved yet, so nothing is pressed.
        test::whenModalShown(this, QStringLiteral("dlgProgress"), [](QWidget *progress) {
            if (test::requireChild<QProgressBar>(progress, QStringLiteral("prgProgress"))->value() <= 0)
                return false;
            QTest::keyClick(progress, Qt::Key_Escape);
            return true;
        });
    }

private Q_SLOTS:
    void init()
    {
        app::resetContext();
        app::ctx().progressDelay = 0;
    }

    void workOffThreadRunsThereAndCanBeCancelled()
    {
        // The first run is work that returns at once; it must have executed on a thread other than
        // the test's.
        QThread *ranOn = nullptr;
        QVERIFY(ui::RunOffThread(nullptr, QStringLiteral("T"), QStringLiteral("Working..."),
                                 [&ranOn](app::TaskControl &) { ranOn = QThread::currentThread(); }));
        QVERIFY(ranOn);
        QVERIFY(ranOn != QThread::currentThread());

        escapeOnceUnderWay();
        qint64 steps = 0;
        // This work never ends by itself. Only Cancel, pressed by escapeOnceUnderWay, stops it,
        // and RunOffThread then reports false.
        const bool done = ui::RunOffThread(nullptr, QStringLiteral("T"), QStringLiteral("Working..."),
                                           [&steps](app::TaskControl &control) {
                                               for (steps = 0;; ++steps) { // until Cancel
                                                   // Reporting progress is what moves the bar above
                                                   // zero, so the escape handler acts and the loop
                                                   // ends.
                                                   control.progress(1, 2);
                                                   QThread::msleep(1);
                                               }
                                           });
        QCOMPARE(done, false);
        QVERIFY(steps > 0);
        // Neither a cancel nor a failure may leave a modal window behind.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aFailureOfTheWorkReachesTheCaller_data()
    {
        QTest::addColumn<bool>("offThread");
        QTest::newRow("worker thread") << true;
        QTest::newRow("slices") << false;
    }
    // An exception thrown by the work, whether on the worker thread or inside a slice, must come
    // out of the call with its message unchanged.
    void aFailureOfTheWorkReachesTheCaller()
    {
        QFETCH(bool, offThread);
        QString caught;
        try {
            if (offThread)
                ui::RunOffThread(nullptr, QStringLiteral("T"), QStringLiteral("Working..."),
                                 [](app::TaskControl &) { throw std::runtime_error("disk full"); });
            else
                ui::RunInSlices(nullptr, QStringLiteral("T"), QStringLiteral("Working..."),
                                [](app::TaskControl &) -> bool { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error &e) {
            caught = QString::fromUtf8(e.what());
        }
        QCOMPARE(caught, QStringLiteral("disk full"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Between slices other windows repaint, but what is typed into them is not taken.
    void slicesTakeNoInputElsewhereAndStopOnCancel()
    {
        QLineEdit other;
        other.setObjectName(QStringLiteral("txtOther"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        escapeOnceUnderWay();
        int slices = 0;
        const bool done =
            ui::RunInSlices(nullptr, QStringLiteral("T"), QStringLiteral("Working..."), [&](app::TaskControl &control) {
                ++slices;
                QTest::keyClicks(&other, QStringLiteral("x"));
                // Progress out of 1000000 never nears the end, and the slice returns false every
                // time, so only Cancel ends the loop.
                control.progress(slices, 1000000);
                QThread::msleep(2);
                return false; // never done by itself
            });
        QCOMPARE(done, false);
        QVERIFY(slices > 0);
        QCOMPARE(other.text(), QString());
        // Typing after the work ends goes through, which shows the block was lifted and the edit
        // itself still works.
        QTest::keyClicks(&other, QStringLiteral("y"));
        QCOMPARE(other.text(), QStringLiteral("y")); // taken again once the work ended
    }
};

// Runs the slots with a QApplication, which the progress window and the line edit need.
QTEST_MAIN(TestLongTask)
#include "tst_longtask.moc"

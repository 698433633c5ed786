// The print preview: an image laid out on the page, printed to a PDF file without a printer.
#include "testenvironment.h"
#include "testimages.h"

#include "components/printpreview.h"

#include <QPrinter>
#include <QTest>

using namespace snv;
using namespace snv::components;

class TestPrintPreview : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    // Writes a 600 by 400 test image under the environment root and ends the whole run with qFatal
    // if that fails.
    QString image()
    {
        const QString path = m_env->root() + QStringLiteral("/print.jpg");
        if (!test::writeTestImage(path, {600, 400}))
            qFatal("cannot write test image");
        return path;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // print must load the image before it returns: the file is deleted straight after, yet the
    // preview still has its picture.
    void printShowsTheImageAndRendersToPdf()
    {
        PrintPreview preview;
        preview.setAppTitle(QStringLiteral("Snapvale"));
        preview.prepare();
        const QString file = image();
        QVERIFY(preview.print(file, QStringLiteral("/photos/print.jpg")));
        QVERIFY(QFile::remove(file)); // read at once: a temporary file may go
        QVERIFY(preview.isOpen());
        QVERIFY(preview.hasImage());
        QCOMPARE(preview.caption(), QStringLiteral("/photos/print.jpg"));
        // QTRY_COMPARE keeps retrying until the page count reaches 1 or the wait times out.
        QTRY_COMPARE(preview.pageCount(), 1);

        QPrinter pdf;
        const QString output = m_env->root() + QStringLiteral("/out.pdf");
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(output);
        // Renders to a PDF-format QPrinter, so no real printer is needed; the file must start with
        // the "%PDF-" header.
        preview.render(&pdf);
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
        QVERIFY(written.size() > 1000); // the picture went in
    }

    // Waits until the window is active so the Escape key reaches it, then expects the preview to
    // close.
    void escapeCloses()
    {
        PrintPreview preview;
        preview.setAppTitle(QStringLiteral("Snapvale"));
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        QTest::keyClick(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isOpen());
    }

    // prepare must drop the image and caption left by an earlier print.
    void prepareForgetsThePreviousImage()
    {
        PrintPreview preview;
        QVERIFY(preview.print(image(), QStringLiteral("a")));
        preview.prepare();
        QVERIFY(!preview.hasImage());
        QCOMPARE(preview.caption(), QString());
    }

    // A missing file makes print return false, and the message names the file; Ok is queued for
    // that message first.
    void unreadableFileIsTold()
    {
        PrintPreview preview;
        m_env->dialogs().answer(app::Answer::Ok);
        QVERIFY(!preview.print(m_env->root() + QStringLiteral("/none.jpg"), QStringLiteral("none")));
        QVERIFY(m_env->dialogs().lastMessage().contains(QStringLiteral("none.jpg")));
        QVERIFY(!preview.hasImage());
    }

    // Shown with no image, the preview opens empty; openImage takes its path from the queued text
    // answer, and the caption is then the bare file name, not the full path.
    void showWithNoArgumentsOpensItEmptyAndOpenImageLoadsOne()
    {
        PrintPreview preview;
        preview.show();
        QVERIFY(preview.isOpen());
        QCOMPARE(preview.objectName(), QStringLiteral("frmPrintPreview"));
        m_env->dialogs().answerText(image());
        preview.openImage();
        QVERIFY(preview.hasImage());
        QCOMPARE(preview.caption(), QStringLiteral("print.jpg"));
        preview.close();
        QVERIFY(!preview.isOpen());
    }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"

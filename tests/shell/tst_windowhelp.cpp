// Every window of the program has a help page of its own that F1 opens, and the explorer's page
// follows it into the image store.
#include "testenvironment.h"
#include "requirechild.h"

#include "aboutbox.h"
#include "app/appcontext.h"
#include "album/imageproperties.h"
#include "compactwindow.h"
#include "maintenancewindow.h"
#include "components/imageexplorer.h"
#include "components/imageviewer.h"
#include "components/printpreview.h"
#include "components/toolset.h"
#include "intake/findmissingwindow.h"
#include "intake/fingerprintjob.h"
#include "intake/fingerprintwindow.h"
#include "intake/newphotosearch.h"
#include "intake/verifyimageswindow.h"
#include "library/occasionlibrarywindow.h"
#include "library/peoplelibrarywindow.h"
#include "mainwindow.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardsearchlink.h"
#include "photocard/photocardwindow.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/helpwindow.h"
#include "ui/passworddialog.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace snv;
using namespace snv::shell;

class TestWindowHelp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    // The page that windows without a context fall back to, used to reject any window that shows
    // it.
    static QString contentsPage() { return ui::helpPageFor(ui::helpcontext::Contents); }
    // Returns the bare file name of the page in the first visible help window, or an empty string
    // when no help window is visible.
    static QString shownHelpPage()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmHelp") && w->isVisible())
                return test::requireChild<QTextBrowser>(w, QStringLiteral("txtHelp"))->source().fileName();
        return {};
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }
    void cleanup()
    {
        // Help and card windows are top-level windows that outlive a test, so they are deleted
        // before the environment that they depend on goes away.
        if (auto *card = photocard::photoCardWindow(false))
            delete card;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmHelp"))
                delete w;
        m_env.reset();
    }

    // Opens every window there is, then asks each what F1 shows: a page of its own, never the
    // contents, and one that is there.
    void everyWindowHasItsOwnPage()
    {
        MainWindow main;
        // Creates the card window so that the search link below can dereference the existing one.
        photocard::photoCardWindow(true);
        AboutBox about;
        CompactWindow compact(&main, [] {});
        MaintenanceWindow maintenance(&main, {});
        library::OccasionLibraryWindow occasions;
        library::PeopleLibraryWindow people;
        photocard::PhotoCardSearchLink link(*photocard::photoCardWindow(false));
        intake::NewPhotoSearch search(&link);
        ui::HelpWindow help(ui::helpFolder());
        ui::PasswordDialog password(
            {app::PasswordMode::Verify, QStringLiteral("Snapvale"), QStringLiteral("Password:")});
        album::ImagePropertiesDialog properties(m_env->root() + QStringLiteral("/none.jpg"), nullptr);
        intake::FingerprintJob job;
        intake::FingerprintWindow fingerprints(job);
        intake::VerifyImagesWindow verify({});
        intake::FindMissingWindow findMissing({});

        // Only top-level widgets named frm or dlg are checked; the names are collected so that the
        // list below can prove each window was really created.
        QSet<QString> seen;
        QStringList withoutPage;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const QString name = w->objectName();
            if (!name.startsWith(QLatin1String("frm")) && !name.startsWith(QLatin1String("dlg")))
                continue;
            seen << name;
            // The anchor is cut off, so the check asks only whether the page's file exists.
            const QString page = ui::helpPageFor(ui::HelpContextOf(w)).section(QLatin1Char('#'), 0, 0);
            // A window fails when it has no context (0), when it falls back to the contents page,
            // or when its page is missing from the help folder.
            if (ui::HelpContextOf(w) == 0 || page == contentsPage() || !QFileInfo::exists(ui::helpFolder() + page))
                withoutPage << name + QStringLiteral(" -> ") + page;
        }
        QVERIFY2(withoutPage.isEmpty(), qPrintable(withoutPage.join(QStringLiteral(", "))));
        // Each named window must have been among the top-level widgets checked, so the loop above
        // cannot pass by finding too few.
        for (const char *window :
             {"frmToolbar", "frmPhotoCard", "frmImageExplorer", "frmImageViewer", "frmPrintPreview", "frmImageSorter",
              "frmNotesBinder", "frmAbout", "frmCompactData", "frmMaintenance", "frmOccasion", "frmPeople",
              "frmNewPhoto", "frmHelp", "dlgPassword", "dlgImageProperty", "frmFingerprints", "frmVerifyImages",
              "frmFindMissing"})
            QVERIFY2(seen.contains(QLatin1String(window)), window);
    }

    // Keys are learnt where the buttons are: each tool's tool tips name their keys.
    void toolTipsNameTheKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("tip");
        QTest::newRow("explorer") << "mnuPhotoCardAdd"
                                  << "Add PhotoCard (Ctrl+N)";
        QTest::newRow("explorer, store") << "mnuStoreHome"
                                         << "Internal Imaging System (Ctrl+H)";
        QTest::newRow("viewer") << "cmdZoom"
                                << "Show the image at 100%; again to fit it to the window (Z)";
        QTest::newRow("print preview") << "cmdPrint"
                                       << "Print (Ctrl+P)";
    }
    void toolTipsNameTheKeys()
    {
        QFETCH(QString, action);
        QFETCH(QString, tip);
        MainWindow main;
        components::ToolSet &tools = *components::ToolSet::current();
        // Each tool is shown twice; the expected tool tip names its key once, so showing a tool
        // again must not add the key again.
        for (QWidget *tool : {static_cast<QWidget *>(&tools.explorer()), static_cast<QWidget *>(&tools.viewer()),
                              static_cast<QWidget *>(&tools.printPreview())}) {
            tool->show();
            tool->show(); // naming the keys twice does not name them twice
        }
        QAction *found = nullptr;
        // Searches the explorer, viewer and print preview in turn and keeps the first action with
        // that name.
        for (QWidget *tool : {static_cast<QWidget *>(&tools.explorer()), static_cast<QWidget *>(&tools.viewer()),
                              static_cast<QWidget *>(&tools.printPreview())})
            if (!found)
                found = tool->findChild<QAction *>(action);
        QVERIFY(found);
        QCOMPARE(found->toolTip(), tip);
        // Closes the tools so they do not stay open as top-level windows in the next test.
        tools.closeAll();
    }

    // F1 in a modal dialog opens help above it, where it takes keys and clicks.
    void helpOpensAboveAModalDialog()
    {
        album::ImagePropertiesDialog properties(m_env->root() + QStringLiteral("/none.jpg"), nullptr);
        QWidget *owner = nullptr;
        QString page;
        // A zero-delay timer runs only once exec has started the dialog's own event loop; it
        // presses F1, records the help window's parent and page, then rejects the dialog so that
        // exec returns.
        QTimer::singleShot(0, &properties, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&properties));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &properties, Qt::Key_F1);
            if (auto *help = qobject_cast<QWidget *>(app::ctx().helpWindow.data()); help && help->isVisible())
                owner = help->parentWidget();
            page = shownHelpPage();
            properties.reject();
        });
        properties.exec();
        // Help is parented to the dialog, so that the modal dialog does not block it.
        QCOMPARE(owner, &properties); // a window of the dialog's own is not blocked by it
        QCOMPARE(page, QStringLiteral("thumbnails.html"));
        // The dialog gone, help stays open on its own.
        auto *help = qobject_cast<QWidget *>(app::ctx().helpWindow.data());
        QVERIFY(help && help->isVisible());
        // Once the dialog is gone, the help window is expected to stay open as a window of its
        // own, with no parent.
        QCOMPARE(help->parentWidget(), nullptr);
    }

    void explorerHelpFollowsItIntoTheStore()
    {
        MainWindow main;
        components::ImageExplorer &explorer = components::ToolSet::current()->explorer();
        explorer.show();
        QVERIFY(QTest::qWaitForWindowActive(&explorer));
        QCOMPARE(ui::helpPageFor(ui::HelpContextOf(&explorer)), QStringLiteral("explorer.html"));
        test::requireChild<QAction>(explorer, QStringLiteral("mnuStoreHome"))->trigger();
        // Entering the image store changes the explorer's help context, not just its view.
        QCOMPARE(ui::helpPageFor(ui::HelpContextOf(&explorer)), QStringLiteral("imagestore.html"));
        QTest::keyClick(&explorer, Qt::Key_F1);
        // QTRY_COMPARE retries the check, since the help window may show only after the key event
        // is handled.
        QTRY_COMPARE(shownHelpPage(), QStringLiteral("imagestore.html"));
        explorer.close();
    }
};

QTEST_MAIN(TestWindowHelp)
#include "tst_windowhelp.moc"

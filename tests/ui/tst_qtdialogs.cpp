// The Qt dialogs: filter conversion, message boxes, file chooser and the password prompt.
#include "ui/filterlist.h"
#include "requirechild.h"
#include "ui/helpcontext.h"
#include "ui/passworddialog.h"
#include "ui/qtdialogs.h"
#include "ui/windowregistry.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace snv;

namespace {
// Runs `act` on the modal dialog of type T once its event loop has started.
template <typename T, typename F> void whenShown(F act)
{
    // The zero timer fires only once an event loop runs again, which is the dialog's own modal
    // loop. It must therefore be scheduled before the call that opens the dialog, because that
    // call blocks until a button or accept/reject ends the loop.
    QTimer::singleShot(0, qApp, [act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "expected dialog is not shown");
        act(dialog);
    });
}

// Finds the password dialog's OK button by its object name "cmdOK"; the tests use its enabled
// state as the dialog's verdict on the entry.
QPushButton *okButton(ui::PasswordDialog &dialog)
{
    return test::requireChild<QPushButton>(dialog, "cmdOK");
}
} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a filter in the bar-separated description|pattern form and the Qt name
    // filters it must become. The patterns after a bar, with ";" turned into spaces, replace any
    // bracket in the description, and a trailing bar adds nothing. For example, "All
    // Files(*.gif,*.bmp)|*.gif;*.bmp|" gives "All Files (*.gif *.bmp)". A description with no
    // pattern gives no filter at all.
    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::newRow("one pair, no closing bar")
            << "Data Set File|snapvale.cfg" << QStringList{"Data Set File (snapvale.cfg)"};
        QTest::newRow("closing bar") << "PhotoCard Format|*.pcf|" << QStringList{"PhotoCard Format (*.pcf)"};
        QTest::newRow("several patterns")
            << "JPEG File Interchange Format (*.jpg,*.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*|"
            << QStringList{"JPEG File Interchange Format (*.jpg *.jpeg)", "All Files (*.*)"};
        QTest::newRow("bracket glued to name")
            << "All Files(*.gif,*.bmp)|*.gif;*.bmp|" << QStringList{"All Files (*.gif *.bmp)"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("pattern missing") << "Only a description" << QStringList{};
    }

    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(ui::qtNameFilters(filter), nameFilters);
    }

    // The request's title, text, icon, buttons and default answer must reach the QMessageBox
    // unchanged, and the clicked Yes must come back as Answer::Yes.
    void messageBoxShowsTheRequest()
    {
        ui::QtDialogs qt;
        whenShown<QMessageBox>([](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QString("Lost Link"));
            QCOMPARE(box->text(), QString("Image file not found"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(QMessageBox::Yes)->click();
        });
        const app::Answer answer = qt.message({.title = "Lost Link",
                                               .text = "Image file not found",
                                               .icon = app::Icon::Question,
                                               .buttons = app::Buttons::YesNo,
                                               .defaultAnswer = app::Answer::No});
        QCOMPARE(answer, app::Answer::Yes);
    }

    // A short question under a long title: the box is as wide as the title bar needs.
    void messageBoxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("delete card") << "Delete PhotoCard"
                                     << "ARE SURE";
        QTest::newRow("new occasion") << "Add new Occasion"
                                      << "Tea";
    }
    // The box's width and the width its title needs are both taken while the box is shown,
    // measured with the box's own font.
    void messageBoxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        ui::QtDialogs qt;
        int width = 0, needed = 0;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            width = box->width();
            needed = ui::TitleBarWidth(title, box->font());
            box->button(QMessageBox::No)->click();
        });
        qt.message({.title = title, .text = text, .icon = app::Icon::Question, .buttons = app::Buttons::YesNo});
        // The width TitleBarWidth requires must be more than the title's bare text width in the
        // application font, so the check below asks for more than just room for the letters.
        QVERIFY(needed > QFontMetrics(QApplication::font()).horizontalAdvance(title));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // A CR LF pair becomes one line break and a lone CR becomes one line break, so "\r\r" gives an
    // empty line; a plain LF stays as it is.
    void lineEndsShowAsLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << "Image File: a.jpg\r\n In Folder: /p\r\n\r\nAdd another PhotoCard ?"
                               << "Image File: a.jpg\n In Folder: /p\n\nAdd another PhotoCard ?";
        QTest::newRow("CR alone") << "2 PhotoCard already exist with same image.\r\rAdd another PhotoCard ?"
                                  << "2 PhotoCard already exist with same image.\n\nAdd another PhotoCard ?";
        QTest::newRow("LF kept") << "one\ntwo"
                                 << "one\ntwo";
    }
    void lineEndsShowAsLineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        ui::QtDialogs qt;
        QString seen;
        whenShown<QMessageBox>([&seen](QMessageBox *box) {
            seen = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        qt.message({.title = "Snapvale", .text = text, .icon = app::Icon::Information, .buttons = app::Buttons::Ok});
        QCOMPARE(seen, shown);
    }

    // With no default answer given, the first of the RetryCancel buttons, Retry, is the default.
    // The Cancel that is clicked comes back as the answer.
    void firstButtonIsTheDefaultDefault()
    {
        ui::QtDialogs qt;
        whenShown<QMessageBox>([](QMessageBox *box) {
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Retry));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(qt.message(
                     {.title = "t", .text = "x", .icon = app::Icon::Critical, .buttons = app::Buttons::RetryCancel}),
                 app::Answer::Cancel);
    }

    // A help context adds a Help button to the box. Clicking it opens the help window while the
    // box stays visible and modal, so the answer is the No clicked afterwards.
    void helpButtonKeepsTheBoxOpen()
    {
        test::TestEnvironment env; // the build's help pages
        ui::QtDialogs qt;
        whenShown<QMessageBox>([](QMessageBox *box) {
            box->button(QMessageBox::Help)->click();
            QVERIFY(ui::IsWindowLoaded("frmHelp"));
            QVERIFY(box->isVisible()); // Help is not an answer
            QCOMPARE(QApplication::activeModalWidget(), box);
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(qt.message({.title = "Import Image",
                             .text = "Import?",
                             .icon = app::Icon::Question,
                             .buttons = app::Buttons::YesNoCancel,
                             .helpContext = ui::helpcontext::PcfImport}),
                 app::Answer::No);
        QVERIFY(ui::IsWindowLoaded("frmHelp"));
        // The help window opened by the click outlives the box; deleting all top-level windows
        // keeps it from being seen by later tests.
        qDeleteAll(QApplication::topLevelWidgets());
    }

    // The filter has three pairs and a trailing bar, so there are three name filters. Index 2
    // selects the second pair, "Windows Bitmap (*.bmp)", while index 0 also means the first, as
    // the next test shows. The dialog is rejected, so chooseFile returns no value.
    void fileChooserPreselectsTheFilterIndex()
    {
        QTemporaryDir dir;
        ui::QtDialogs qt;
        whenShown<QFileDialog>([&dir](QFileDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Import"));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->nameFilters().size(), 3);
            QCOMPARE(dialog->selectedNameFilter(), QString("Windows Bitmap (*.bmp)"));
            QCOMPARE(dialog->defaultSuffix(), QString("bmp"));
            // Both paths go through canonicalPath, so a link in the temporary folder's path
            // doesn't make the same folder compare unequal.
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            dialog->reject();
        });
        const auto chosen =
            qt.chooseFile({.mode = app::FileMode::Save,
                           .title = "Import",
                           .filter = "All Files (*.*)|*.*|Windows Bitmap (*.bmp)|*.bmp|Icon Files (*.ico)|*.ico|",
                           .filterIndex = 2,
                           .folder = dir.path(),
                           .fileName = "a.bmp",
                           .defaultSuffix = "bmp"});
        QVERIFY(!chosen.has_value());
    }

    // The accepted dialog's result is the preset file name inside the preset folder.
    void fileChooserReturnsTheChosenPath()
    {
        QTemporaryDir dir;
        ui::QtDialogs qt;
        whenShown<QFileDialog>([](QFileDialog *dialog) {
            QCOMPARE(dialog->selectedNameFilter(), QString("Data Set File (snapvale.cfg)")); // index 0 means the first
            static_cast<QDialog *>(dialog)->accept();                                        // as the Save button does
        });
        const auto chosen = qt.chooseFile({.mode = app::FileMode::Save,
                                           .title = "Create Snapvale Data Set",
                                           .filter = "Data Set File|snapvale.cfg",
                                           .filterIndex = 0,
                                           .folder = dir.path(),
                                           .fileName = "Snapvale.cfg"});
        QVERIFY(chosen.has_value());
        QCOMPARE(QFileInfo(*chosen).fileName(), QString("Snapvale.cfg"));
        QCOMPARE(QFileInfo(*chosen).dir().canonicalPath(), QDir(dir.path()).canonicalPath());
    }

    // Verify mode shows a single masked entry with no confirm field, and OK is enabled before
    // anything is typed. password() returns exactly what was typed, inner space included.
    void verifyAsksOnce()
    {
        ui::PasswordDialog dialog({app::PasswordMode::Verify, "Content Password", "Enter password"});
        auto *entry = test::requireChild<QLineEdit>(dialog, "txtPassword");
        QVERIFY(entry);
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.findChild<QLineEdit *>("txtConfirm"));
        QVERIFY(okButton(dialog)->isEnabled());
        QTest::keyClicks(entry, "Secret 1");
        QCOMPARE(dialog.password(), QString("Secret 1"));
    }

    // The PCF import's prompt is three lines written with CR: each shows on its own line.
    void passwordPromptShowsItsLines()
    {
        // Each CR in the prompt becomes a line break, so the "\r\r" leaves an empty line between
        // the second sentence and "Enter password.".
        ui::PasswordDialog dialog(
            {app::PasswordMode::Verify, "PCF File Pawword",
             "This PCF File is protected by a password.\rPassword is Case Sensitive and can contain "
             "spaces.\r\rEnter password."});
        QCOMPARE(test::requireChild<QLabel>(dialog, "lblPrompt")->text(),
                 QString(
                     "This PCF File is protected by a password.\nPassword is Case Sensitive and can contain spaces.\n\n"
                     "Enter password."));
    }

    // OK is enabled only when both fields are filled and identical, with case and trailing spaces
    // counted. A space inside the password is allowed.
    void newPasswordMustMatch_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("nothing typed") << ""
                                       << "" << false;
        QTest::newRow("only first") << "secret"
                                    << "" << false;
        QTest::newRow("different") << "secret"
                                   << "secreT" << false;
        QTest::newRow("extra space") << "secret"
                                     << "secret " << false;
        QTest::newRow("same") << "se cret"
                              << "se cret" << true;
    }

    void newPasswordMustMatch()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, okEnabled);
        ui::PasswordDialog dialog({app::PasswordMode::NewPassword, "Content Protection", ""});
        auto *password = test::requireChild<QLineEdit>(dialog, "txtPassword");
        auto *confirm = test::requireChild<QLineEdit>(dialog, "txtConfirm");
        QVERIFY(password && confirm);
        QCOMPARE(confirm->echoMode(), QLineEdit::Password);
        // In NewPassword mode OK starts disabled, before anything is typed.
        QVERIFY(!okButton(dialog)->isEnabled());
        QTest::keyClicks(password, first);
        QTest::keyClicks(confirm, second);
        QCOMPARE(okButton(dialog)->isEnabled(), okEnabled);
    }

    // On OK, password() returns the entry. Both fields get "abc" because a new password enables OK
    // only when they match, and clicking a disabled button does nothing.
    void passwordPromptReturnsTheEntry()
    {
        ui::QtDialogs qt;
        whenShown<ui::PasswordDialog>([](ui::PasswordDialog *dialog) {
            test::requireChild<QLineEdit>(dialog, "txtPassword")->setText("abc");
            test::requireChild<QLineEdit>(dialog, "txtConfirm")->setText("abc");
            okButton(*dialog)->click();
        });
        QCOMPARE(qt.password({app::PasswordMode::NewPassword, "Content Protection", ""}),
                 std::optional<QString>("abc"));
        // Each whenShown fires once, so the second call needs its own handler, this time one that
        // rejects, giving nullopt.
        whenShown<ui::PasswordDialog>([](ui::PasswordDialog *dialog) { dialog->reject(); });
        QCOMPARE(qt.password({app::PasswordMode::Verify, "Content Password", ""}), std::nullopt);
    }

    // After installQtDialogs, app::dialogs() must be a QtDialogs, which the dynamic_cast checks.
    void installSetsTheDefault()
    {
        ui::installQtDialogs();
        QVERIFY(dynamic_cast<ui::QtDialogs *>(&app::dialogs()));
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"

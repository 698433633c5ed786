// Every question before deleting or overwriting stands on No: a person who presses Enter at it
// keeps what they had. Each row drives one such command and answers its question with Enter.
#include "photocardfixture.h"

#include "album/albumcardwindow.h"
#include "album/albumtabswindow.h"
#include "album/albumwindows.h"
#include "album/selectionresult.h"
#include "app/appcontext.h"
#include "library/occasionlibrarywindow.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace snv;
using namespace snv::album;
using namespace snv::test;

using Command = std::function<void(snv::test::PhotoCardFixture &)>;
// Registers Command as a metatype, so a QTest data column can carry a lambda per row.
Q_DECLARE_METATYPE(Command)

namespace {
// Divider key shared by the rows that place albums on a divider.
const QString Divider = QStringLiteral("000001");
} // namespace

// Each row runs on the fixture, started in init and stopped in cleanup, so rows leave no data for
// each other.
class TestDestructiveQuestions : public QObject {
    Q_OBJECT

    PhotoCardFixture f;

    qint64 count(const char *sql) { return f.count(QString::fromLatin1(sql)); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.start());
        // Album windows are installed again for every row.
        installAlbumWindows();
    }
    void cleanup()
    {
        // The windows are gathered first and deleted after, so the list of top-level widgets is
        // not changed while it is being walked.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAlbumCard") || w->objectName() == QLatin1String("frmAlbum")
                || w->objectName() == QLatin1String("frmOccasion"))
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data(); // one may have taken another with it
        f.stop();
    }

    // Each row gives a command that raises one destructive question, the title of that question, a
    // count query and the count the query must still return after Enter.
    void enterKeepsWhatTheQuestionWouldDestroy_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kept"); // counts what must still be there
        QTest::addColumn<qint64>("rows");

        // An album holding one card; deleting the album would drop its single SelectionPhoto link.
        QTest::newRow("Albums window, Delete Album") << Command([](PhotoCardFixture &) {
            addDivider(Divider);
            const QString album = addAlbumOnDivider(Divider, QStringLiteral("A"));
            putInAlbum(album, addPhoto());
            auto *window = new AlbumTabsWindow;
            window->loadDividers();
            window->show();
            window->selectAlbum(album);
            window->command(QStringLiteral("mnuAlbumDelete"))->trigger();
        }) << "Delete Album"
                                                     << "SELECT COUNT(*) FROM SelectionPhoto" << qint64(1);
        QTest::newRow("AlbumCard, Delete Album") << Command([](PhotoCardFixture &) {
            const QString album = addAlbum(QStringLiteral("A"), QStringLiteral("1"), Divider, {addCard()});
            ShowAlbumCard(album);
            requireChild<QAction>(albumCardWindow(), QStringLiteral("mnuAlbumCardDelete"))->trigger();
        }) << "Delete Selection Card"
                                                 << "SELECT COUNT(*) FROM SelectionPhoto" << qint64(1);
        QTest::newRow("PhotoCard, Delete") << Command([](PhotoCardFixture &f) {
            addCard();
            f.open();
            f.press(QStringLiteral("mnuPhotoCardDelete"));
        }) << "Delete PhotoCard"
                                           << "SELECT COUNT(*) FROM Photo" << qint64(1);
        // An occasion that a card uses; Enter at the delete question must leave the Occasion row.
        QTest::newRow("Occasion Library, Delete in use") << Command([](PhotoCardFixture &) {
            const QString occasion = addOccasion(QStringLiteral("Wedding"));
            addCard({{QStringLiteral("OccasionID"), occasion}});
            auto *window = new library::OccasionLibraryWindow;
            window->show();
            auto *list = requireChild<QListWidget>(window, QStringLiteral("lstAll"));
            list->setCurrentRow(0);
            requireChild<QPushButton>(window, QStringLiteral("cmdDelete"))->click();
        }) << "Occasion"
                                                         << "SELECT COUNT(*) FROM Occasion" << qint64(1);
    }
    void enterKeepsWhatTheQuestionWouldDestroy()
    {
        QFETCH(Command, command);
        QFETCH(QString, title);
        QFETCH(QString, kept);
        QFETCH(qint64, rows);
        // Enter is queued before the command runs, so it answers the first question asked.
        f.dialogs().pressEnter();
        command(f);
        // Exactly one question, so Enter answered the destructive question itself and no further
        // question was asked.
        QCOMPARE(f.dialogs().asked().size(), 1);
        QCOMPARE(f.dialogs().lastTitle(), title);
        QCOMPARE(f.count(kept), rows);
    }

    // Build's own dialog: when the new search drops cards added by hand, its overwriting question
    // has No as the default button, and Enter leaves the list as it was.
    void enterAtBuildsOverwriteKeepsTheList()
    {
        // The album searches Town Paris but also holds a London card added by hand, so a rebuild
        // would drop that card and must ask first.
        const QString paris = addCard({{QStringLiteral("Town"), QStringLiteral("Paris")}});
        const QString byHand = addCard({{QStringLiteral("Town"), QStringLiteral("London")}});
        const QString album = addAlbum(QStringLiteral("Paris"), QStringLiteral("2"), Divider, {paris, byHand});
        f.db().execute(QStringLiteral("UPDATE Selection SET Town = 'Paris' WHERE SelectionID = ?1"), {album});
        ShowAlbumCard(album);
        QString okText;
        QString defaultText;
        auto *timer = new QTimer(this);
        // Build's result dialog is modal and blocks inside trigger, so a 10 ms timer polls for it.
        // Once it appears, the timer stops, the OK text and the default button's text are
        // recorded, and Return is pressed on the focused widget.
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto *dialog = qobject_cast<SelectionResultDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            okText = dialog->okButton()->text();
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isDefault())
                    defaultText = button->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        timer->start(10);
        requireChild<QAction>(albumCardWindow(), QStringLiteral("mnuAlbumCardBuild"))->trigger();
        QCOMPARE(okText, QStringLiteral("Overrwrite ?"));
        QCOMPARE(defaultText, QStringLiteral("No"));
        // Both links remain, the Paris card and the London card added by hand.
        QCOMPARE(count("SELECT COUNT(*) FROM SelectionPhoto"), qint64(2));
    }
};

QTEST_MAIN(TestDestructiveQuestions)
#include "tst_destructivequestions.moc"

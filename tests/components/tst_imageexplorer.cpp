// The image explorer: listing and marking a folder's images, and the events it raises with
// their arguments (file operations first, events only after they succeeded).
#include "testenvironment.h"
#include "requirechild.h"
#include "waits.h"
#include "testimages.h"

#include "catalogue/changes.h"
#include "components/foldertreemodel.h"
#include "components/imageexplorer.h"
#include "components/imagefiles.h"
#include "components/thumbnailframe.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QFileSystemModel>
#include <QAbstractFileIconProvider>

using namespace snv;
using namespace snv::components;

// Each test gets a fresh environment from init(): a photos folder with two JPEGs, one PNG and an
// empty text file, HOME pointed at a home inside the test root, and the explorer's question
// signals wired to the fields below so each test can choose the answers it gets.
class TestImageExplorer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<ImageExplorer> m_explorer;
    QString m_folder;          // the folder as the explorer reports it
    // The key is the file name and the folder in native separators joined by '|', the same way the
    // photoCardExist slot builds it, so both must keep that form for a mark to match.
    QSet<QString> m_withCards; // "file|folder" of the files that have a PhotoCard
    // While empty, the photoCardID slot leaves the out-argument as the explorer passed it.
    QString m_cardId;          // the answer to PhotoCardID
    // m_renamed holds the four imageRenamed arguments in order: old name, old folder, new name,
    // new folder; m_deleted holds the file name and the folder.
    QStringList m_renamed, m_deleted;
    // The same count is reported for every file asked about, so a test that needs a per-file
    // answer changes it from a slot.
    int m_cardsOfFile = 0; // the answer to PhotoCardCount
    // Saved in init() so that cleanup() can put the real HOME back after the test has pointed it
    // elsewhere.
    QByteArray m_home;     // HOME before the test: the desktop's trash lives under HOME

    // The desktop's trash lives under the test's own home.
    QString home() const { return m_env->root() + QStringLiteral("/home"); }
    // Searches home() and all its subfolders for files with exactly this name and returns their
    // full paths; QDir::Hidden lets the search take in entries whose names start with a dot. A
    // result of size one means one copy landed somewhere under the test's home.
    QStringList trashed(const QString &name) const
    {
        QStringList found;
        for (QDirIterator it(home(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            found << it.next();
        return found;
    }

    // Looked up on each call rather than cached, so it always refers to the thumbnail frame of the
    // explorer that init() built for the current test.
    ThumbnailFrame &thumbs() { return *test::requireChild<ThumbnailFrame>(m_explorer, QStringLiteral("Thumb")); }
    // Linear search over the frame's item ids by file name; returns -1 when no item has that name.
    int itemNamed(const QString &name)
    {
        for (int item : thumbs().items())
            if (thumbs().fileName(item) == name)
                return item;
        return -1;
    }
    void selectOnly(const QString &name) { thumbs().select(itemNamed(name)); }
    // Triggering the QAction found by object name runs the same slot that its menu entry or
    // toolbar button would.
    void trigger(const char *action)
    {
        test::requireChild<QAction>(m_explorer, QString::fromLatin1(action))->trigger();
    }

private Q_SLOTS:
    // Runs before every test function, so each test starts with the same three images, the same
    // single card on b.jpg and empty event records.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // HOME must be read before it is overwritten two lines down, or cleanup() would restore
        // the test home instead of the real one.
        m_home = qgetenv("HOME");
        QVERIFY(QDir().mkpath(home()));
        // With HOME inside the test root, a move to the desktop trash lands where trashed()
        // searches and is removed together with the environment.
        qputenv("HOME", home().toLocal8Bit());
        const QString dir = m_env->root() + QStringLiteral("/photos");
        QDir().mkpath(dir);
        // Three 64x48 red images; the ".png" name is written in PNG format and the others in JPG,
        // so each file's content matches its suffix.
        for (const char *name : {"a.jpg", "b.jpg", "c.png"})
            QVERIFY(test::writeTestImage(dir + QLatin1Char('/') + QLatin1String(name), {64, 48}, Qt::red,
                                         QByteArray(name).endsWith("png") ? "PNG" : "JPG"));
        // An empty non-image file, so the counts of 3 below show that only image files are listed.
        QFile notImage(dir + QStringLiteral("/notes.txt"));
        QVERIFY(notImage.open(QIODevice::WriteOnly));
        // Stored in native separators because that is the form the explorer reports folders in,
        // and the tests compare against it directly.
        m_folder = QDir::toNativeSeparators(dir);
        m_withCards = {QStringLiteral("b.jpg|") + m_folder};
        m_cardId.clear();
        m_cardsOfFile = 0;
        m_renamed.clear();
        m_deleted.clear();

        m_explorer = std::make_unique<ImageExplorer>();
        m_explorer->setAppTitle(QStringLiteral("Snapvale"));
        // The answer is written through a reference argument, which only reaches the explorer
        // because sender and receiver share a thread, so the lambda runs directly inside the emit.
        connect(m_explorer.get(), &ImageExplorer::photoCardExist, this,
                [this](const QString &file, const QString &folder, bool &exists) {
                    exists = m_withCards.contains(file + QLatin1Char('|') + folder);
                });
        connect(m_explorer.get(), &ImageExplorer::photoCardCount, this,
                [this](const QString &, const QString &, int &count) { count = m_cardsOfFile; });
        connect(m_explorer.get(), &ImageExplorer::photoCardID, this,
                [this](const QString &, const QString &, QString &id) {
                    if (!m_cardId.isEmpty())
                        id = m_cardId;
                });
        connect(m_explorer.get(), &ImageExplorer::imageRenamed, this,
                [this](const QString &a, const QString &b, const QString &c, const QString &d) {
                    m_renamed = {a, b, c, d};
                    // A failing QVERIFY inside the lambda only returns from the lambda; the
                    // failure is still recorded against the running test.
                    QVERIFY(QFile::exists(d + QLatin1Char('/') + c)); // the file was renamed before the event
                });
        connect(m_explorer.get(), &ImageExplorer::imageDeleted, this,
                [this](const QString &file, const QString &folder) {
                    m_deleted = {file, folder};
                    QVERIFY(!QFile::exists(folder + QLatin1Char('/') + file));
                });
        // Every test starts with the photos folder already listed.
        m_explorer->showFolder(dir);
    }
    // The explorer is destroyed first, then HOME is restored, then the environment goes, so
    // nothing is still showing the test folders when they are removed.
    void cleanup()
    {
        m_explorer.reset();
        qputenv("HOME", m_home);
        m_env.reset();
    }

    // The tree offers home and the drive folders with the way to them, and the folders the
    // explorer was sent to; nothing else of the file system. Typing "proc" never lands in /proc,
    // whose files block whoever reads them.
    void theTreeOffersHomeAndTheDrivesOnly()
    {
        QVERIFY(QDir().mkpath(m_env->root() + QStringLiteral("/elsewhere")));
        m_explorer->show();
        auto *tree = test::requireChild<QTreeView>(m_explorer.get(), QStringLiteral("tvFolder"));
        const auto shownUnder = [tree](const QModelIndex &parent) {
            QStringList names;
            for (int row = 0; row < tree->model()->rowCount(parent); ++row)
                names << tree->model()->index(row, 0, parent).data().toString();
            names.sort();
            return names;
        };
        // The first path component of the test root: for a root such as /tmp/xyz, section 1 of
        // "/tmp/xyz" is "tmp", because section 0 is the empty text before the leading slash.
        QStringList roots{m_env->root().section(QLatin1Char('/'), 1, 1)};
        // media and mnt are expected only where they exist on the machine running the test.
        for (const char *drive : {"media", "mnt"})
            if (QFileInfo(QLatin1Char('/') + QLatin1String(drive)).isDir())
                roots << QLatin1String(drive);
        roots.sort();
        // Polled because the tree's rows may arrive after show() returns.
        QTRY_COMPARE(shownUnder(tree->rootIndex()), roots);
        auto *folders = qobject_cast<FolderTreeModel *>(tree->model());
        QVERIFY(folders);
        // Expanding the root's row is what lets its children be listed; only home (the test's
        // HOME) and photos (shown in init) may appear.
        tree->expand(folders->index(m_env->root()));
        QTRY_COMPARE(shownUnder(folders->index(m_env->root())), (QStringList{"home", "photos"}));

        // The keyboard search starts from the first top-level row; if "proc" matched a folder, the
        // current index would move there.
        tree->setFocus();
        tree->setCurrentIndex(tree->model()->index(0, 0, tree->rootIndex()));
        QTest::keyClicks(tree, QStringLiteral("proc"));
        QVERIFY(!folders->filePath(tree->currentIndex()).startsWith(QStringLiteral("/proc")));
    }

    // The next explorer opens in the folder shown last, and follows files that other programs
    // move into or out of it.
    void theFolderIsKeptAcrossRunsAndWatched()
    {
        // The first explorer is destroyed before the next is built, so the next can only know the
        // folder from what the first left behind.
        m_explorer.reset();
        ImageExplorer next;
        next.setAppTitle(QStringLiteral("Snapvale"));
        next.show();
        QCOMPARE(next.currentFolder(), m_folder);
        auto *frame = test::requireChild<ThumbnailFrame>(next, QStringLiteral("Thumb"));
        // Three, not four: notes.txt is not an image.
        QCOMPARE(frame->count(), 3);
        // Written directly to disk rather than through the explorer, so only a watch on the folder
        // can make the count grow.
        QVERIFY(test::writeTestImage(m_env->root() + QStringLiteral("/photos/d.jpg"), {64, 48}, Qt::blue, "JPG"));
        QTRY_COMPARE(frame->count(), 4);
        QVERIFY(QFile::remove(m_env->root() + QStringLiteral("/photos/a.jpg")));
        QTRY_COMPARE(frame->count(), 3);
    }

    // At the window's first width every command has its button in sight, the image store's too.
    void everyCommandIsInSightAtTheFirstWidth()
    {
        m_explorer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_explorer.get()));
        for (const char *name : {"mnuPhotoCardAdd", "mnuImagePrint", "mnuStoreHome", "mnuImageImport"}) {
            auto *action = test::requireChild<QAction>(m_explorer.get(), QLatin1String(name));
            QWidget *button = nullptr;
            // Searches every toolbar for the one that carries the action; widgetForAction gives
            // that action's button there.
            for (QToolBar *bar : m_explorer->findChildren<QToolBar *>())
                if (bar->actions().contains(action))
                    button = bar->widgetForAction(action);
            // Null here means no toolbar carries the action at all.
            QVERIFY2(button, name);
            // A button that exists but does not fit in the window's width is not visible, so this
            // fails for it.
            QTRY_VERIFY2(button->isVisible(), name);
        }
    }

    // The tree's icons and types come from names alone: a picture without a suffix is not
    // opened to find out what it is.
    void folderTypesComeFromTheNameAlone()
    {
        const QString file = m_env->root() + QStringLiteral("/photos/picture");
        // A real PNG copied under a name without a suffix; if the icon provider read the content,
        // the type it reports would name PNG.
        QVERIFY(QFile::copy(m_env->root() + QStringLiteral("/photos/c.png"), file));
        FolderTreeModel folders;
        const QString type = folders.files()->iconProvider()->type(QFileInfo(file));
        QVERIFY2(!type.contains(QStringLiteral("PNG")), qPrintable(type));
    }

    void listsImageFilesByTheirSuffix()
    {
        const QString dir = m_env->root() + QStringLiteral("/mixed");
        QDir().mkpath(dir);
        // Names chosen so that only the last suffix counts, case is ignored and ".jpeg" is
        // accepted: "c.b.png" and "f.Jpeg" are kept, while "d.jpg.txt" ends in txt and "e" and
        // "jpg" have no suffix at all. The files are empty, so nothing can be judged from content.
        for (const char *name : {"a.jpg", "B.JPG", "c.b.png", "d.jpg.txt", "e", "f.Jpeg", "jpg"}) {
            QFile file(dir + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList names;
        for (const QFileInfo &file : imageFilesIn(dir))
            names << file.fileName();
        // The comparison is order-sensitive: a, B, c, f is name order ignoring case, whereas a
        // case-sensitive order would put B.JPG first.
        QCOMPARE(names, (QStringList{"a.jpg", "B.JPG", "c.b.png", "f.Jpeg"}));
    }

    void listsTheImagesAndMarksThoseWithACard()
    {
        QCOMPARE(m_explorer->objectName(), QStringLiteral("frmImageExplorer"));
        QCOMPARE(m_explorer->currentFolder(), m_folder);
        // Three items: a.jpg, b.jpg and c.png, with notes.txt left out.
        QCOMPARE(thumbs().count(), 3);
        QVERIFY(!thumbs().isMarked(itemNamed(QStringLiteral("a.jpg"))));
        QVERIFY(thumbs().isMarked(itemNamed(QStringLiteral("b.jpg"))));
        QCOMPARE(thumbs().folderName(itemNamed(QStringLiteral("c.png"))), m_folder);
        // The picture itself arrives later than the item, hence the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(thumbs().hasPicture(itemNamed(QStringLiteral("c.png"))), test::PictureTimeoutMs);
        m_withCards << QStringLiteral("a.jpg|") + m_folder;
        // Marks are re-asked through photoCardExist, and the check right after shows that the
        // refresh takes effect before refreshMarks returns.
        m_explorer->refreshMarks();
        QVERIFY(thumbs().isMarked(itemNamed(QStringLiteral("a.jpg"))));
    }

    // Another window deletes b.jpg's card, or renames a file so that a card now uses a.jpg.
    void marksFollowCardNotices_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("aMarked");
        QTest::addColumn<bool>("bMarked");
        // Each row's expected marks differ from the start state (b marked, a not), so a notice
        // that changed nothing would fail every row.
        QTest::newRow("deleted") << "deleted" << false << false;
        QTest::newRow("changed") << "changed" << true << false;
        QTest::newRow("added") << "added" << true << true;
    }
    void marksFollowCardNotices()
    {
        QFETCH(QString, notice);
        QVERIFY(thumbs().isMarked(itemNamed(QStringLiteral("b.jpg"))));
        // Only "added" keeps b.jpg's card; the other two rows drop it, and all rows but "deleted"
        // give a.jpg a card.
        if (notice != QLatin1String("added"))
            m_withCards.clear();
        if (notice != QLatin1String("deleted"))
            m_withCards << QStringLiteral("a.jpg|") + m_folder;
        const QStringList ids{QStringLiteral("000001")};
        // The id goes into the list matching the row's notice and the other two lists stay empty;
        // the lists are passed as added, changed, deleted.
        catalogue::changes().announceCards(notice == QLatin1String("added") ? ids : QStringList(),
                                           notice == QLatin1String("changed") ? ids : QStringList(),
                                           notice == QLatin1String("deleted") ? ids : QStringList());
        QFETCH(bool, aMarked);
        QFETCH(bool, bMarked);
        // Each row's marks differ from those shown before the notice.
        QTRY_VERIFY(thumbs().isMarked(itemNamed(QStringLiteral("a.jpg"))) == aMarked
                    && thumbs().isMarked(itemNamed(QStringLiteral("b.jpg"))) == bMarked);
    }

    void addOneFileIsNotQuietAndMarksIt()
    {
        QSignalSpy added(m_explorer.get(), &ImageExplorer::photoCardAdd);
        // This slot stands in for the program creating the card, so the mark checked at the end
        // can only appear if the explorer asks again after the emit.
        connect(m_explorer.get(), &ImageExplorer::photoCardAdd, this,
                [this](const QString &file, const QString &folder, bool) {
                    m_withCards << file + QLatin1Char('|') + folder;
                });
        selectOnly(QStringLiteral("a.jpg"));
        trigger("mnuPhotoCardAdd");
        QCOMPARE(added.size(), 1);
        // The third argument is false for a single file: the add is not quiet.
        QCOMPARE(added.at(0), (QVariantList{QStringLiteral("a.jpg"), m_folder, false}));
        QVERIFY(thumbs().isMarked(itemNamed(QStringLiteral("a.jpg"))));
    }

    void addSeveralFilesIsQuiet()
    {
        QSignalSpy added(m_explorer.get(), &ImageExplorer::photoCardAdd);
        // The program adds a card for c.png only (a.jpg's question answered No).
        connect(m_explorer.get(), &ImageExplorer::photoCardAdd, this, [this](const QString &file) {
            if (file == QLatin1String("c.png"))
                m_cardsOfFile = 1;
        });
        auto *list = thumbs().findChild<QListWidget *>();
        // Selects rows 0 and 2 and leaves row 1 unselected; the expected emissions for a.jpg and
        // c.png show that b.jpg, which already has a card, is the one left out.
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(row != 1);
        m_explorer->addPhotoCards();
        // With several files both adds are quiet (third argument true), and the status line counts
        // one card added and one image whose count stayed zero.
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0), (QVariantList{QStringLiteral("a.jpg"), m_folder, true}));
        QCOMPARE(added.at(1), (QVariantList{QStringLiteral("c.png"), m_folder, true}));
        QCOMPARE(test::requireChild<QLabel>(m_explorer, QStringLiteral("lblStatus"))->text(),
                 QStringLiteral("1 PhotoCard(s) added; 1 image(s) left as they were"));
    }

    void nothingSelectedAsksForASelection()
    {
        QSignalSpy added(m_explorer.get(), &ImageExplorer::photoCardAdd);
        // Queued answer for the message box that asks for a selection; without it the dialog would
        // have nothing to answer it.
        m_env->dialogs().answer(app::Answer::Ok);
        m_explorer->addPhotoCards();
        QCOMPARE(added.size(), 0);
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Select an image file first."));
    }

    void openPhotoCardAsksForTheIdThenOpensIt()
    {
        QSignalSpy opened(m_explorer.get(), &ImageExplorer::photoCardOpen);
        // b.jpg has a card in m_withCards, and the photoCardID slot fills in this id, which
        // photoCardOpen must carry unchanged.
        m_cardId = QStringLiteral("000042");
        selectOnly(QStringLiteral("b.jpg"));
        trigger("mnuPhotoCardOpen");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("000042"));
    }

    void openWithoutACardOnlyTells()
    {
        QSignalSpy opened(m_explorer.get(), &ImageExplorer::photoCardOpen);
        selectOnly(QStringLiteral("a.jpg"));
        // a.jpg has no card, so the only expected outcome is the message, answered with Ok.
        m_env->dialogs().answer(app::Answer::Ok);
        m_explorer->openPhotoCard();
        QCOMPARE(opened.size(), 0);
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("No PhotoCard uses this image file."));
    }

    void renameRenamesTheFileThenRaisesTheEvent()
    {
        selectOnly(QStringLiteral("a.jpg"));
        // Queued answer for the rename prompt; it becomes the new name.
        m_env->dialogs().answerText(QStringLiteral("renamed.jpg"));
        trigger("mnuImageRename");
        QCOMPARE(m_env->dialogs().asked().at(0).input.title, QStringLiteral("Rename image file"));
        QCOMPARE(m_env->dialogs().asked().at(0).input.defaultText, QStringLiteral("a.jpg"));
        // The old and new folders are the same because rename stays inside the folder; the slot
        // also checked that the new file existed when the event came.
        QCOMPARE(m_renamed, (QStringList{QStringLiteral("a.jpg"), m_folder, QStringLiteral("renamed.jpg"), m_folder}));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/a.jpg")));
        // The selection follows the file to its new name.
        QCOMPARE(thumbs().selectedFileName(), QStringLiteral("renamed.jpg"));
    }

    void failedRenameRaisesNothing_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        // One name that collides with an existing file and one that reaches out of the folder;
        // both must end in a warning.
        QTest::newRow("target exists") << QStringLiteral("b.jpg")
                                       << QStringLiteral("A file named b.jpg already exists.");
        QTest::newRow("into another folder")
            << QStringLiteral("../a.jpg") << QStringLiteral("A file name cannot contain a folder.");
    }
    void failedRenameRaisesNothing()
    {
        QFETCH(QString, newName);
        QFETCH(QString, message);
        selectOnly(QStringLiteral("a.jpg"));
        m_env->dialogs().answerText(newName);
        // The text answers the rename prompt and Ok answers the warning that follows.
        m_env->dialogs().answer(app::Answer::Ok);
        m_explorer->renameImage();
        QCOMPARE(m_env->dialogs().lastMessage(), message);
        QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::Warning);
        // Still empty from init(), so no imageRenamed event was raised.
        QVERIFY(m_renamed.isEmpty());
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/a.jpg")));
    }

    void cancelledRenameDoesNothing()
    {
        selectOnly(QStringLiteral("a.jpg"));
        // std::nullopt answers the prompt as if it were cancelled.
        m_env->dialogs().answerText(std::nullopt);
        m_explorer->renameImage();
        QVERIFY(m_renamed.isEmpty());
        // All queued answers were used, which shows the prompt was in fact shown before nothing
        // happened.
        QVERIFY(m_env->dialogs().allAnswersUsed());
    }

    void deleteMovesTheFileToTheTrashThenRaisesTheEvent_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("cardsSentence");
        // With no card the sentence is empty; otherwise the count from photoCardCount is inserted
        // between the first line and the question, for example 3 gives "3 PhotoCard(s) use this
        // image file; ...".
        QTest::newRow("no card") << 0 << QString();
        QTest::newRow("one card")
            << 1 << "\n\n1 PhotoCard(s) use this image file; they keep its name and show it as a lost link.";
        QTest::newRow("three cards")
            << 3 << "\n\n3 PhotoCard(s) use this image file; they keep its name and show it as a lost link.";
    }
    void deleteMovesTheFileToTheTrashThenRaisesTheEvent()
    {
        QFETCH(int, cards);
        QFETCH(QString, cardsSentence);
        m_cardsOfFile = cards;
        selectOnly(QStringLiteral("c.png"));
        m_env->dialogs().answer(app::Answer::Yes);
        trigger("mnuImageDelete");
        const app::MessageRequest asked = m_env->dialogs().asked().at(0).message;
        // No is the default button, so pressing Enter does not delete.
        QCOMPARE(asked.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(asked.text,
                 QStringLiteral("Image file c.png will be moved to the trash.") + cardsSentence
                     + QStringLiteral("\n\nDelete Image File ?"));
        QCOMPARE(m_deleted, (QStringList{QStringLiteral("c.png"), m_folder}));
        QCOMPARE(trashed(QStringLiteral("c.png")).size(), 1); // recoverable from the trash
        // Three images before, two after: the list drops c.png once it has gone to the trash.
        QCOMPARE(thumbs().count(), 2);
    }

    void deleteWithoutATrashDeletesNothing()
    {
        // A file where the trash's parent folders belong: no trash can be made.
        QFile blocker(home() + QStringLiteral("/.qttest"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        selectOnly(QStringLiteral("c.png"));
        m_env->dialogs().answer(app::Answer::Yes);
        m_env->dialogs().answer(app::Answer::Ok);
        m_explorer->deleteImage();
        QCOMPARE(m_env->dialogs().asked().size(), 2);
        QVERIFY(m_env->dialogs().lastMessage().startsWith(
            QStringLiteral("Image file c.png could not be moved to the trash, so it was not deleted.")));
        QVERIFY(m_deleted.isEmpty());
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/c.png")));
        // The list still holds three items because the file stayed in place.
        QCOMPARE(thumbs().count(), 3);
    }

    void deleteAnsweredNoKeepsTheFile()
    {
        selectOnly(QStringLiteral("c.png"));
        m_env->dialogs().answer(app::Answer::No);
        m_explorer->deleteImage();
        QVERIFY(m_deleted.isEmpty());
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/c.png")));
    }

    void failedDeleteRaisesNothing()
    {
        selectOnly(QStringLiteral("c.png"));
        // Removed before the explorer tries to move it, so the move to the trash must fail.
        QVERIFY(QFile::remove(m_folder + QStringLiteral("/c.png"))); // gone behind the explorer's back
        m_env->dialogs().answer(app::Answer::Yes);
        // Yes answers the confirmation and Ok answers the warning that follows.
        m_env->dialogs().answer(app::Answer::Ok);
        m_explorer->deleteImage();
        QVERIFY(m_deleted.isEmpty());
        QCOMPARE(m_env->dialogs().asked().last().message.icon, app::Icon::Warning);
        QVERIFY(!m_env->dialogs().lastMessage().isEmpty());
        // Checked straight after the call: the failed delete leaves the list at three items.
        QCOMPARE(thumbs().count(), 3);
    }

    void isOpenFollowsTheWindow()
    {
        // Not open even though init() already showed a folder: listing a folder does not open the
        // window.
        QVERIFY(!m_explorer->isOpen());
        m_explorer->show();
        QVERIFY(m_explorer->isOpen());
        QCOMPARE(m_explorer->currentFolder(), m_folder); // showing keeps the folder
        m_explorer->close();
        QVERIFY(!m_explorer->isOpen());
    }
};

// Creates the application object and runs each private slot as a test, calling init() before each
// one and cleanup() after.
QTEST_MAIN(TestImageExplorer)
#include "tst_imageexplorer.moc"

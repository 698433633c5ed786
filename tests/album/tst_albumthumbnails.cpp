// The album thumbnails window on a fresh data set with real image files: loading and stopping,
// the refusals, and each command on disk files and on images of the internal image store, with
// the catalogue changed only after the file operation succeeded.
#include "catalogueseed.h"
#include "testenvironment.h"
#include "../components/testimages.h"

#include "album/albumthumbnailswindow.h"
#include "album/albumthumbnailview.h"
#include "album/imageproperties.h"
#include "app/appcontext.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/dividers.h"
#include "catalogue/changes.h"
#include "components/thumbnaildecoder.h"
#include "components/thumbnailframe.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/imagestore.h"
#include "data/thumbnailstore.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace snv;
using album::AlbumThumbnailsWindow;
using components::ThumbnailFrame;
using test::rowCount;

namespace {
// Divider key that init creates; every album in these tests is placed on it, so the albums share
// one divider.
const QString Tab = QStringLiteral("000001");
// Exact text the Image commands must show for a card that points at an image in the internal
// store; it is compared word for word in storedImagesGiveTheNotice.
const QString Notice =
    QStringLiteral("This is an internal image. Until next release please use Image Explorer to perform the task.");
} // namespace

// Each test slot starts from init with a new data set, a Summer album on Tab and two real JPEG
// files, a.jpg at 40x30 and b.jpg at 20x10, whose different sizes let checks tell which file ended
// up where. Cleanup deletes the window and puts HOME back.
class TestAlbumThumbnails : public QObject {
    Q_OBJECT

private:
    // Owns the temporary data set and the scripted dialogs; it is reset last in cleanup, after the
    // window that uses the data set is gone.
    std::unique_ptr<test::TestEnvironment> m_env;
    // QPointer, so the delete in cleanup does nothing when a test opened no window or the window
    // was already destroyed.
    QPointer<AlbumThumbnailsWindow> m_window;
    // HOME as it was before init redirected it; cleanup restores it so later tests and the
    // desktop's trash see the real home again.
    QByteArray m_home;
    // Key of the Summer album that init creates; openWindow shows this album.
    QString m_album;

    // Answers queued here are used in order by the next questions the window asks; asked,
    // lastMessage and lastTitle record what was shown.
    test::ScriptedDialogs &dialogs() { return m_env->dialogs(); }
    // Native separators, because this string is compared directly with the FolderName stored on
    // cards.
    QString pics() const { return QDir::toNativeSeparators(m_env->root() + QStringLiteral("/pics")); }
    QString home() const { return m_env->root() + QStringLiteral("/home"); }
    QString pic(const QString &name) const { return pics() + QLatin1Char('/') + name; }
    album::AlbumThumbnailView &frame() { return *m_window->frame(); }
    // Reads one column of the card's Photo row straight from the database, so checks see what the
    // catalogue stored and not what the frame shows. The field is put into the SQL text, so it
    // must be a real column name.
    QString cardField(const QString &photoId, const char *field)
    {
        return data::currentDataSet()
            .db()
            .scalar(QStringLiteral("SELECT %1 FROM Photo WHERE PhotoID = ?1").arg(QLatin1String(field)), {photoId})
            .toString();
    }
    // Places a new album on the Tab divider; tests that add more than Summer pass their own names.
    QString addAlbumOnDivider(const QString &name = QStringLiteral("Summer"))
    {
        return test::addAlbumOnDivider(Tab, name);
    }
    // Creates a card for the file and links it to Summer, so the card is one row of the frame once
    // the window opens.
    QString addPhotoInAlbum(const QString &file, const QString &folder)
    {
        const QString id = test::addPhoto(file, folder);
        test::putInAlbum(m_album, id);
        return id;
    }
    // Blocks until both the window's listing and the frame's picture loading have finished, up to
    // 20 seconds, so the checks that follow see a settled frame.
    void openWindow()
    {
        m_window = new AlbumThumbnailsWindow(m_album, QStringLiteral("Summer"));
        m_window->show();
        m_window->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLoading() && !frame().isLoading(), 20000);
    }
    // findKey turns a PhotoID into its row in the frame, and that row is selected.
    void select(const QString &photoId) { frame().select(frame().findKey(photoId)); }
    // Looks a command up by its action name and triggers it at once; any questions it asks are
    // answered from the dialogs queue.
    void trigger(const char *name) { m_window->command(QString::fromLatin1(name))->trigger(); }
    // Counts rows that already hold a decoded picture, to measure how many thumbnails were really
    // loaded.
    int pictures()
    {
        int n = 0;
        for (int row = 0; row < frame().count(); ++row)
            n += frame().hasPicture(row) ? 1 : 0;
        return n;
    }
    // Imports the file into the internal image store under its own file name and returns that
    // name; a card with this name and data::StoreHomeFolder as its folder points at the stored
    // image.
    QString storeImage(const QString &source)
    {
        QString name = QFileInfo(source).fileName();
        const QString folder = data::ImportImageToStore(source, name);
        return name;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh data set for every test, so no card, album or divider carries over from the
        // previous slot.
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        m_home = qgetenv("HOME");
        QVERIFY(QDir().mkpath(home()));
        qputenv("HOME", home().toLocal8Bit()); // the desktop's trash lives under HOME
        QVERIFY(QDir().mkpath(pics()));
        // Real image files, so the pictures, the copies and the properties come from actual
        // decoding.
        QVERIFY(test::writeTestImage(pic(QStringLiteral("a.jpg")), QSize(40, 30)));
        QVERIFY(test::writeTestImage(pic(QStringLiteral("b.jpg")), QSize(20, 10)));
        test::addDivider(Tab);
        m_album = addAlbumOnDivider();
    }
    void cleanup()
    {
        // The window is deleted while the data set still exists.
        delete m_window.data();
        qputenv("HOME", m_home);
        // Fails the test if a scripted answer was left over, meaning a question the test expected
        // was never asked.
        QVERIFY(dialogs().allAnswersUsed());
        m_env.reset();
    }

    // Three cards: one whose file exists, one whose file is absent and one with no file or folder
    // at all. All three are listed, but only the first gets a picture.
    void loadingListsEveryPhotoWithPicturesForFilesThatExist()
    {
        const QString present = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        const QString missing = addPhotoInAlbum(QStringLiteral("missing.jpg"), pics());
        const QString unlinked = addPhotoInAlbum({}, {});
        openWindow();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Album Thumbnails (Summer)"));
        QCOMPARE(frame().count(), 3);
        // The status counts every listed row, pictures or not, so it reads 3 Image.
        QCOMPARE(m_window->statusText(), QStringLiteral("3 Image"));
        // Polled, because the picture arrives asynchronously from the decoder.
        QTRY_VERIFY(frame().hasPicture(frame().findKey(present)));
        QVERIFY(!frame().hasPicture(frame().findKey(missing)));
        QVERIFY(!frame().hasPicture(frame().findKey(unlinked)));
    }

    // Other windows change the album on show: a build, Which Album, the PhotoCard's Remove from
    // Album, a renamed image of one of its cards, a renamed album.
    void theWindowFollowsChangesMadeElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("files"); // in the frame afterwards
        QTest::addColumn<QString>("title");
        const QString summer = QStringLiteral("Album Thumbnails (Summer)");
        QTest::newRow("build overwrites") << "build" << QStringList{"b.jpg"} << summer;
        QTest::newRow("build adds") << "build add" << QStringList{"a.jpg", "b.jpg", "c.jpg"} << summer;
        QTest::newRow("which album unticks") << "which album" << QStringList{"b.jpg"} << summer;
        QTest::newRow("removed from the album") << "remove" << QStringList{"b.jpg"} << summer;
        QTest::newRow("image renamed") << "rename image" << QStringList{"z.jpg", "b.jpg"} << summer;
        QTest::newRow("album renamed") << "rename album" << QStringList{"a.jpg", "b.jpg"}
                                       << "Album Thumbnails (Winter)";
    }
    // Each change goes through the catalogue and not through this window, so the window has to
    // follow it by itself. Card c is outside the album at first; only build add brings it in. With
    // build overwrites, for example, Overwrite with {b} leaves one row, b.jpg, and the status
    // becomes 1 Image.
    void theWindowFollowsChangesMadeElsewhere()
    {
        QFETCH(QString, change);
        const QString a = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        const QString b = addPhotoInAlbum(QStringLiteral("b.jpg"), pics());
        const QString c = test::addPhoto(QStringLiteral("c.jpg"), pics());
        openWindow();
        QCOMPARE(m_window->statusText(), QStringLiteral("2 Image"));
        if (change == QLatin1String("build"))
            catalogue::storeBuild(m_album, {b}, catalogue::BuildAnswer::Overwrite);
        else if (change == QLatin1String("build add"))
            catalogue::storeBuild(m_album, {b, c}, catalogue::BuildAnswer::Add);
        else if (change == QLatin1String("which album"))
            catalogue::setMembershipsOfCard(a, {});
        else if (change == QLatin1String("remove"))
            catalogue::removeCardFromAlbum(m_album, a);
        else if (change == QLatin1String("rename image"))
            catalogue::renameImageOfCards(QStringLiteral("a.jpg"), pics(), QStringLiteral("z.jpg"), pics());
        else
            catalogue::renameAlbum(m_album, QStringLiteral("Winter"));
        QFETCH(QStringList, files);
        QFETCH(QString, title);
        // File names in row order; the comparison is order-sensitive, so after renaming the image,
        // z.jpg must still sit in a's first row.
        const auto shown = [this] {
            QStringList names;
            for (int row = 0; row < frame().count(); ++row)
                names << frame().fileName(row);
            return names;
        };
        // Polled, because the window updates only after the change notification reaches it.
        QTRY_COMPARE(m_window->windowTitle(), title);
        QTRY_COMPARE(shown(), files);
        // The status must also follow, counting the rows left after the change.
        QCOMPARE(m_window->statusText(), QString::number(files.size()) + QStringLiteral(" Image"));
    }

    void stoppingTheLoadingKeepsWhatWasLoaded()
    {
        {
            data::Transaction tx(data::currentDataSet().db());
            // 3000 cards all pointing at a.jpg, inserted in one transaction so the setup stays
            // quick; the count is large enough that loading is still running when the stop
            // question comes.
            for (int i = 0; i < 3000; ++i)
                addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
            tx.commit();
        }
        m_window = new AlbumThumbnailsWindow(m_album, QStringLiteral("Summer"));
        m_window->show();
        m_window->load(); // lists the photos at once; the pictures come later
        // At least one part must still be busy right after load, or there would be nothing to
        // stop.
        QVERIFY(m_window->isLoading() || frame().isLoading());
        // Yes is queued before askStopLoading, since the question is asked during that call.
        dialogs().answer(app::Answer::Yes);
        m_window->askStopLoading();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Stop loading Thumbnails ?"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLoading() && !frame().isLoading(), 20000);
        // Stopping drops only pictures; the rows stay, so commands can still reach every card.
        QCOMPARE(frame().count(), 3000); // every photo is listed, for the commands
        // Fewer than 3000 pictures shows the loading really ended early.
        QVERIFY(pictures() < 3000);
    }

    // A large album is listed at once and only the cells on screen get their pictures, also
    // after a jump to its end; stored images likewise.
    void onlyTheCellsOnScreenGetTheirPictures_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("disk files") << false;
        QTest::newRow("stored images") << true;
    }
    void onlyTheCellsOnScreenGetTheirPictures()
    {
        QFETCH(bool, stored);
        // The same test runs for disk files and for stored images; a stored image is named by its
        // file name and found under data::StoreHomeFolder.
        const QString file = stored ? storeImage(pic(QStringLiteral("a.jpg"))) : QStringLiteral("a.jpg");
        const QString folder = stored ? data::StoreHomeFolder : pics();
        {
            data::Transaction tx(data::currentDataSet().db());
            for (int i = 0; i < 3000; ++i)
                addPhotoInAlbum(file, folder);
            tx.commit();
        }
        m_window = new AlbumThumbnailsWindow(m_album, QStringLiteral("Summer"));
        // A fixed size, shown and exposed before loading, so the set of cells on screen is known
        // and small.
        m_window->resize(640, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->load();
        // Listing is immediate: all 3000 rows exist as soon as load returns, before any picture.
        QCOMPARE(frame().count(), 3000);
        QCOMPARE(m_window->statusText(), QStringLiteral("3000 Image"));
        QTRY_VERIFY(frame().hasPicture(0));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLoading() && !frame().isLoading(), 20000);
        const int firstScreen = pictures();
        // One 640x480 screen must need fewer than 60 pictures; the count is printed if the check
        // fails.
        QVERIFY2(firstScreen < 60, qPrintable(QString::number(firstScreen)));
        QVERIFY(!frame().hasPicture(2999));
        frame().setFocus();
        frame().select(0);
        // End moves the selection to the last row, 2999, which scrolls the view to the end of the
        // album.
        QTest::keyClick(&frame(), Qt::Key_End);
        QCOMPARE(frame().selectedItem(), 2999);
        QTRY_VERIFY(frame().hasPicture(2999));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLoading() && !frame().isLoading(), 20000);
        QVERIFY(!frame().hasPicture(1500));
        // Only the new screen is added: with a first screen of 30 pictures, for example, the total
        // must stay below 70, and the middle row 1500 stays empty.
        QVERIFY(pictures() < 2 * firstScreen + 10);
    }

    // With nothing selected, the first command refuses with "Select Thumbnail first." under the
    // window's title. Then each image command on a card without a file refuses in turn, and each
    // refusal uses up one Ok answer.
    void commandsNeedASelectedThumbnailAndSomeAnImage()
    {
        const QString unlinked = addPhotoInAlbum({}, {});
        openWindow();
        dialogs().answer(app::Answer::Ok);
        trigger("mnuPhotoCardRemove");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Select Thumbnail first."));
        QCOMPARE(dialogs().lastTitle(), m_window->windowTitle());
        select(unlinked);
        for (const char *name : {"mnuImageRename", "mnuImageCopy", "mnuImageMove", "mnuImageDelete", "mnuImageProperty",
                                 "mnuImageClipboard", "Print"}) {
            dialogs().answer(app::Answer::Ok);
            trigger(name);
            QCOMPARE(dialogs().lastMessage(), QStringLiteral("PhotoCard is not linked to an image file."));
        }
    }

    // The card is also in Other. Removing it from Summer keeps the card row and its Other link,
    // and only the Summer album loses it, so the frame ends empty.
    void removingAPhotoLeavesTheCardAndItsOtherAlbums()
    {
        const QString other = addAlbumOnDivider(QStringLiteral("Other"));
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        test::putInAlbum(other, photo);
        openWindow();
        select(photo);
        dialogs().answer(app::Answer::Yes);
        trigger("mnuPhotoCardRemove");
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Remove PhotoCard from Summer album"));
        // The removal question must stand on No, so pressing Enter would keep the card.
        QCOMPARE(dialogs().asked().last().message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Photo")), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto WHERE SelectionID = ?1"), {other}), 1);
        QCOMPARE(rowCount(QStringLiteral("SELECT AlbumSize FROM Selection WHERE SelectionID = ?1"), {m_album}), 0);
        QCOMPARE(frame().count(), 0);
    }

    void deletingAPhotoInThreeAlbumsAsksAgain_data()
    {
        QTest::addColumn<app::Answer>("second");
        QTest::addColumn<int>("photosLeft");
        QTest::newRow("yes") << app::Answer::Yes << 0;
        QTest::newRow("no") << app::Answer::No << 1;
    }
    // The card is in Summer, Two and Three. The first Yes confirms, and a second question follows
    // because the card is in 2 more albums. Yes leaves 0 cards, 0 links and all three albums at
    // size 0; No leaves 1 card, 3 links and each album at size 1, hence 3 * photosLeft.
    void deletingAPhotoInThreeAlbumsAsksAgain()
    {
        QFETCH(app::Answer, second);
        QFETCH(int, photosLeft);
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        const QStringList others{addAlbumOnDivider(QStringLiteral("Two")), addAlbumOnDivider(QStringLiteral("Three"))};
        for (const QString &album : others)
            test::putInAlbum(album, photo);
        openWindow();
        select(photo);
        dialogs().answer(app::Answer::Yes);
        dialogs().answer(second);
        trigger("mnuPhotoCardDelete");
        QCOMPARE(dialogs().asked().at(0).message.text, QStringLiteral("Delete PhotoCard "));
        QCOMPARE(dialogs().asked().at(1).message.text,
                 QStringLiteral("PhotoCard is part of 2 more album\n\nDelete PhotoCard ?"));
        QCOMPARE(dialogs().asked().at(1).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Photo")), photosLeft);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM SelectionPhoto")), 3 * photosLeft);
        QCOMPARE(rowCount(QStringLiteral("SELECT COUNT(*) FROM Selection WHERE AlbumSize = ?1"),
                          {QString::number(photosLeft)}),
                 3);
        QCOMPARE(frame().count(), photosLeft);
        QVERIFY(QFile::exists(pic(QStringLiteral("a.jpg")))); // the image file is not the card
    }

    // The file goes to the trash under the redirected HOME, while the card keeps its FileName and
    // FolderName pointing at the now missing file. One cardsChanged is sent and the cell loses its
    // picture.
    void deletingAnImageFileTrashesItAndKeepsTheLostLink()
    {
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        test::putInAlbum(addAlbumOnDivider(QStringLiteral("Two")), photo);
        test::putInAlbum(addAlbumOnDivider(QStringLiteral("Three")), photo);
        openWindow();
        // Waits for the picture first, so its loss later shows the delete, not a picture that
        // never came.
        QTRY_VERIFY(frame().hasPicture(frame().findKey(photo)));
        select(photo);
        QSignalSpy changed(&catalogue::changes(), &catalogue::Changes::cardsChanged);
        dialogs().answer(app::Answer::Yes);
        dialogs().answer(app::Answer::Yes);
        trigger("mnuImageDelete");
        // The first question is the delete confirmation and must mention the trash; the second is
        // asked because the card is in two more albums.
        QVERIFY(dialogs().asked().at(0).message.text.contains(QStringLiteral("It can be got back from the trash.")));
        QCOMPARE(dialogs().asked().at(1).message.text,
                 QStringLiteral("PhotoCard is part of 2 more album\n\nDelete Image File ?"));
        QVERIFY(!QFile::exists(pic(QStringLiteral("a.jpg"))));
        int trashed = 0;
        // Searches all of HOME, hidden folders included, for a.jpg; exactly one hit means the
        // single deleted file now lies in the trash.
        for (QDirIterator it(home(), {QStringLiteral("a.jpg")}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++trashed;
        QCOMPARE(trashed, 1);
        QCOMPARE(cardField(photo, "FileName"), QStringLiteral("a.jpg"));
        QCOMPARE(cardField(photo, "FolderName"), pics());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!frame().hasPicture(frame().findKey(photo)));
    }

    void storedImagesGiveTheNotice_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *name : {"mnuImageRename", "mnuImageMove", "mnuImageDelete", "mnuImageProperty"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Rename, Move, Delete and Properties on a stored image each show the Notice under the title
    // Under Construction and leave the card's folder as the store.
    void storedImagesGiveTheNotice()
    {
        QFETCH(QString, command);
        const QString photo = addPhotoInAlbum(storeImage(pic(QStringLiteral("a.jpg"))), data::StoreHomeFolder);
        openWindow();
        select(photo);
        dialogs().answer(app::Answer::Ok);
        m_window->command(command)->trigger();
        QCOMPARE(dialogs().lastMessage(), Notice);
        QCOMPARE(dialogs().lastTitle(), QStringLiteral("Under Construction"));
        QCOMPARE(cardField(photo, "FolderName"), data::StoreHomeFolder);
    }

    // Copy and Copy to Clipboard do work on stored images: both read the image back out of the
    // store at its original 40x30.
    void storedImagesCopyThroughTheStore()
    {
        const QString photo = addPhotoInAlbum(storeImage(pic(QStringLiteral("a.jpg"))), data::StoreHomeFolder);
        openWindow();
        select(photo);
        const QString target = m_env->root() + QStringLiteral("/out.jpg");
        // Supplies the path chosen in the Copy To file dialog.
        dialogs().answerText(target);
        trigger("mnuImageCopy");
        QCOMPARE(QImage(target).size(), QSize(40, 30));
        trigger("mnuImageClipboard");
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
    }

    void copyingOntoAnExistingFileAsksFirst_data()
    {
        QTest::addColumn<app::Answer>("answer");
        QTest::addColumn<QSize>("targetSize");
        QTest::newRow("keep") << app::Answer::No << QSize(20, 10);
        QTest::newRow("replace") << app::Answer::Yes << QSize(40, 30);
    }
    // Copies a.jpg onto the existing b.jpg. No keeps b at its own 20x10, Yes replaces it with a's
    // 40x30; either way a.jpg stays and the card still names it.
    void copyingOntoAnExistingFileAsksFirst()
    {
        QFETCH(app::Answer, answer);
        QFETCH(QSize, targetSize);
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        openWindow();
        select(photo);
        dialogs().answerText(pic(QStringLiteral("b.jpg")));
        dialogs().answer(answer);
        trigger("mnuImageCopy");
        QCOMPARE(dialogs().asked().at(0).file.title, QStringLiteral("Copy To"));
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("b.jpg already exists.\nDo you want to replace it ?"));
        QCOMPARE(QImage(pic(QStringLiteral("b.jpg"))).size(), targetSize);
        QVERIFY(QFile::exists(pic(QStringLiteral("a.jpg"))));
        QCOMPARE(cardField(photo, "FileName"), QStringLiteral("a.jpg"));
    }

    // Moves and renames in one step into a new folder; the card's FileName and FolderName follow,
    // in native separators, and so does the folder the frame reports for the selection.
    void movingAFileTakesItsCardsAlong()
    {
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        openWindow();
        select(photo);
        const QString folder = m_env->root() + QStringLiteral("/moved");
        QVERIFY(QDir().mkpath(folder));
        dialogs().answerText(folder + QStringLiteral("/c.jpg"));
        trigger("mnuImageMove");
        QVERIFY(QFile::exists(folder + QStringLiteral("/c.jpg")));
        QVERIFY(!QFile::exists(pic(QStringLiteral("a.jpg"))));
        QCOMPARE(cardField(photo, "FileName"), QStringLiteral("c.jpg"));
        QCOMPARE(cardField(photo, "FolderName"), QDir::toNativeSeparators(folder));
        QCOMPARE(frame().selectedFolderName(), QDir::toNativeSeparators(folder));
    }

    void aFailedMoveOrRenameChangesNoCard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::newRow("move to a missing folder")
            << QStringLiteral("mnuImageMove") << QStringLiteral("/nonexistent-folder/x.jpg");
        QTest::newRow("rename onto another file") << QStringLiteral("mnuImageRename") << QStringLiteral("b.jpg");
    }
    // Both rows fail on disk: the target folder is missing, or the new name is already taken by
    // b.jpg. A warning is shown, which uses up the Ok answer, and neither file nor card changes,
    // so b is still 20x10.
    void aFailedMoveOrRenameChangesNoCard()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        openWindow();
        select(photo);
        dialogs().answerText(answer);
        dialogs().answer(app::Answer::Ok);
        m_window->command(command)->trigger();
        QCOMPARE(dialogs().asked().last().message.icon, app::Icon::Warning);
        QVERIFY(QFile::exists(pic(QStringLiteral("a.jpg"))));
        QCOMPARE(QImage(pic(QStringLiteral("b.jpg"))).size(), QSize(20, 10));
        QCOMPARE(cardField(photo, "FileName"), QStringLiteral("a.jpg"));
        QCOMPARE(cardField(photo, "FolderName"), pics());
    }

    // A second card outside the album points at the same file; renaming from the album renames
    // both cards. The name holds an accented letter and quotes, and must reach the disk and the
    // cards unchanged.
    void renamingAFileRenamesItsCards()
    {
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        const QString sameFile = test::addPhoto(QStringLiteral("a.jpg"), pics());
        openWindow();
        select(photo);
        dialogs().answerText(QStringLiteral("Été \"1998\".jpg"));
        trigger("mnuImageRename");
        // The rename input starts from the current file name.
        QCOMPARE(dialogs().asked().at(0).input.title, QStringLiteral("Rename image file"));
        QCOMPARE(dialogs().asked().at(0).input.defaultText, QStringLiteral("a.jpg"));
        QVERIFY(QFile::exists(pic(QStringLiteral("Été \"1998\".jpg"))));
        QCOMPARE(cardField(photo, "FileName"), QStringLiteral("Été \"1998\".jpg"));
        QCOMPARE(cardField(sameFile, "FileName"), QStringLiteral("Été \"1998\".jpg"));
    }

    void copyToClipboardCopiesTheImage()
    {
        const QString photo = addPhotoInAlbum(QStringLiteral("a.jpg"), pics());
        openWindow();
        select(photo);
        // Cleared first, so the size check can only pass through this copy.
        QGuiApplication::clipboard()->clear();
        trigger("mnuImageClipboard");
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
    }

    void imagePropertiesComeFromTheImageReader()
    {
        // Called without a window; a.jpg carries no date, so Date taken falls back to Unknown.
        const QList<album::ImageProperty> properties = album::imageProperties(pic(QStringLiteral("a.jpg")));
        QHash<QString, QString> values;
        for (const album::ImageProperty &p : properties)
            values.insert(p.label, p.value);
        QCOMPARE(values.value(QStringLiteral("File")), QStringLiteral("a.jpg"));
        QCOMPARE(values.value(QStringLiteral("Type")), QStringLiteral("JPEG"));
        QCOMPARE(values.value(QStringLiteral("Dimensions")), QStringLiteral("40 x 30"));
        QCOMPARE(values.value(QStringLiteral("Date taken")), QStringLiteral("Unknown"));
    }

    void anImageEnteringTheStoreGetsItsThumbnailRow_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QString>("thumbDatabase");
        QTest::newRow("thumbnails made") << true << QStringLiteral("0001");
        QTest::newRow("no maker") << false << QStringLiteral("0000");
    }
    // With a thumbnail maker set in the app context, importing into the store also makes a
    // thumbnail, LocateStoredImage reports thumbId 0001 and extract writes it; without a maker,
    // thumbId is 0000 and extract returns false.
    void anImageEnteringTheStoreGetsItsThumbnailRow()
    {
        QFETCH(bool, maker);
        QFETCH(QString, thumbDatabase);
        if (maker)
            app::ctx().makeThumbnail = [](QIODevice &image) {
                return components::encodedThumbnail(image, components::ThumbnailFrame::thumbnailSize());
            };
        const QString name = storeImage(pic(QStringLiteral("a.jpg")));
        qint64 imageId = 0;
        QString imageDatabase, thumbId;
        data::LocateStoredImage(data::currentDataSet().workspace(), name, data::StoreHomeFolder, imageId, imageDatabase,
                                thumbId);
        QCOMPARE(thumbId, thumbDatabase);
        data::ThumbnailStore cache;
        const QString out = m_env->root() + QStringLiteral("/thumb.jpg");
        QCOMPARE(cache.extract(imageId, thumbId, out), maker);
        if (maker)
            QCOMPARE(QImage(out).size(), QSize(40, 30)); // never enlarged
    }

    // The image database file is removed after import, yet the cell still gets its picture, which
    // can then only come from the stored thumbnail.
    void aStoredImageShowsItsThumbnailWithoutTheWholeImage()
    {
        app::ctx().makeThumbnail = [](QIODevice &image) {
            return components::encodedThumbnail(image, components::ThumbnailFrame::thumbnailSize());
        };
        const QString photo = addPhotoInAlbum(storeImage(pic(QStringLiteral("a.jpg"))), data::StoreHomeFolder);
        data::ReleaseImageStoreCache();
        QVERIFY(QFile::remove(m_env->dataFolder() + data::ImageDatabaseFileName(QStringLiteral("0001"))));
        openWindow();
        QTRY_VERIFY(frame().hasPicture(frame().findKey(photo)));
    }
};

QTEST_MAIN(TestAlbumThumbnails)
#include "tst_albumthumbnails.moc"

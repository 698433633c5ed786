/*
 * Shows one album's photos as thumbnails and runs image-file and photo-card commands on the
 * selected one. load reads the album's photo list into m_photos and clears the frame; loadSlice
 * then adds photos for at most 8 ms per turn and queues itself again with a zero timer until the
 * list is done, when finishLoading hides the progress bar and emits loadingFinished. Every command
 * is found by its action's object name and runs through guarded, which passes it to
 * data::ReportFailures under AreaName. Change notices from catalogue::changes arrive queued:
 * deleted cards are dropped from the frame, a deleted album closes the window, and a change to
 * this album or to a shown card reloads it. Image commands first pass CommonCheckOK; images held
 * in a virtual folder are extracted to temporary files for reading, and rename, move, delete and
 * properties refuse them.
 */
#include "albumthumbnailswindow.h"

#include "imagefileoperations.h"
#include "imageproperties.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "components/imagefiles.h"
#include "components/printpreview.h"
#include "components/thumbnailframe.h"
#include "components/toolset.h"
#include "data/dataset.h"
#include "data/imagestore.h"
#include "data/reportfailures.h"
#include "data/thumbnailstore.h"
#include "photocard/cardnavigation.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <algorithm>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>

namespace snv::album {

namespace {

// The placement number passed to installWindowPlacement, under which this window's position and
// size are kept.
constexpr int PlacementNumber = 23;
// Loading gives the interface back after this long, so it never stalls.
constexpr qint64 SliceMilliseconds = 8;
// Prefix of every failure report from this window; guarded appends the command name after a comma,
// so a failing print is reported as "Snapvale, Album Thumbnails, Print".
const QString AreaName = QStringLiteral("Snapvale, Album Thumbnails");
// Used both by openPhotoCard's own check on an open card and as the refusal text handed to
// ShowAlbumInPhotoCard.
const QString UnsavedCard = QStringLiteral("Save or trash photo card changes before viewing albums.");

// Shown by refuseStoredImage when a command that works only on disk files meets an image in a
// virtual folder.
void internalImageNotice()
{
    inform(QStringLiteral("Under Construction"),
           QStringLiteral(
               "This is an internal image. Until next release please use Image Explorer to perform the task."),
           Icon::Question);
}

// A stored image copied out, or a disk file that exists; empty (after telling why) otherwise.
QString readableImage(const QString &fileName, const QString &folderName, data::TemporaryImageFile &copy)
{
    // A virtual folder holds images inside the data set, so they are extracted into `copy`; the
    // caller owns `copy` and keeps it in scope while the returned path is in use.
    if (IsVirtualFolder(folderName)) {
        data::ExtractStatus status = data::ExtractStatus::NotFound;
        copy = data::extractForViewing(folderName, fileName, &status);
        if (status == data::ExtractStatus::NotFound)
            inform(QStringLiteral("Error"), QStringLiteral("IIS Image does not exist in the specified virtual path."),
                   Icon::Warning);
        else if (status == data::ExtractStatus::Unreadable)
            inform(QStringLiteral("Error"), QStringLiteral("IIS Image is not readable."), Icon::Critical);
        return copy.path();
    }
    const QString path = shell::joinPath(folderName, fileName);
    // isFile also treats a folder of that name as missing, so only a regular file passes.
    if (!QFileInfo(path).isFile()) {
        inform(QStringLiteral("Error"), QStringLiteral("Image file not found\nUse Photo Explorer to locate it"),
               Icon::Warning);
        return {};
    }
    return path;
}

// A file name for a temporary copy handed to the thumbnail control, which removes it.
QString temporaryCopyName(const QString &extension)
{
    // QTemporaryFile replaces XXXXXX with a unique part, and the image's extension stays at the
    // end of the name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/snapvale-thumb-XXXXXX.") + extension);
    // Without this the file would vanish when `file` goes out of scope at the end of this
    // function, before the frame could read it.
    file.setAutoRemove(false);
    // An empty name means the file could not be created; showPicture then shows no picture for the
    // item.
    return file.open() ? file.fileName() : QString();
}

} // namespace

// Builds the frame, the count label, the progress bar, the toolbar and the popup menu, then wires
// commands and change notices. It does not read the album: load must be called to fill the frame.
// With WA_DeleteOnClose the window is destroyed when closed.
AlbumThumbnailsWindow::AlbumThumbnailsWindow(const QString &selectionId, const QString &albumName, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_selectionId(selectionId), m_albumName(albumName),
      m_frame(new shell::ThumbnailFrame(this)), m_count(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_thumbCache(std::make_unique<data::ThumbnailCache>())
{
    setObjectName(QStringLiteral("frmAlbumThumbnails"));
    setWindowTitle(QStringLiteral("Album Thumbnails (") + albumName + QLatin1Char(')'));
    setAttribute(Qt::WA_DeleteOnClose);
    m_frame->setObjectName(QStringLiteral("Frame"));
    setCentralWidget(m_frame);
    m_count->setObjectName(QStringLiteral("Status1"));
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // %v is the progress value, the number of photos added so far.
    m_progress->setFormat(QStringLiteral("  Click To Stop Loading         %v"));
    m_progress->setAccessibleName(QStringLiteral("Click To Stop Loading"));
    m_progress->setCursor(Qt::PointingHandCursor);
    // The filter turns a press on the bar into the stop question (see eventFilter).
    m_progress->installEventFilter(this);
    m_progress->hide();
    statusBar()->addWidget(m_count);
    statusBar()->addWidget(m_progress, 1);
    buildToolbar();
    connectCommands();
    followAlbumChanges();
    installHelpKey(this, helpcontext::Thumbnails);
    resize(760, 540); // until a placement of its own is stored
    installWindowPlacement(this, PlacementNumber, Placement::PositionAndSize);
}

AlbumThumbnailsWindow::~AlbumThumbnailsWindow() = default;

// Each toolbar action gets its key as both text and object name, and each menu action its mnu
// name, so command and connectCommands can find every one of them by name.
void AlbumThumbnailsWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [this](const char *key, QStyle::StandardPixmap icon) {
        m_toolbar->addAction(style()->standardIcon(icon), QString::fromLatin1(key))
            ->setObjectName(QString::fromLatin1(key));
    };
    // Image runs no command: connectCommands makes it drop down m_imageMenu.
    add("Image", QStyle::SP_FileIcon);
    add("PhotoCard", QStyle::SP_FileDialogDetailedView);
    add("Print", QStyle::SP_FileIcon);
    // A printer, not the floppy disk of Save: from the desktop's theme where it has one.
    m_toolbar->actions().last()->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), m_toolbar->actions().last()->icon()));
    m_popup = new QMenu(QStringLiteral("Album Thumbnail"), this);
    m_popup->setObjectName(QStringLiteral("mnuAlbumThumbnails"));
    m_imageMenu = m_popup->addMenu(QStringLiteral("Image"));
    m_imageMenu->setObjectName(QStringLiteral("mnuImage"));
    // An entry with an empty name stands for a separator.
    const std::pair<const char *, const char *> imageItems[] = {{"mnuImageRename", "Rename Image File"},
                                                                {"mnuImageCopy", "Copy Image File"},
                                                                {"mnuImageMove", "Move Image File"},
                                                                {"mnuImageDelete", "Delete Image File"},
                                                                {"", ""},
                                                                {"mnuImageProperty", "Image Property"},
                                                                {"mnuImageClipboard", "Copy To Clipboard"}};
    for (const auto &[name, caption] : imageItems) {
        if (!*name)
            m_imageMenu->addSeparator();
        else
            m_imageMenu->addAction(QString::fromLatin1(caption))->setObjectName(QString::fromLatin1(name));
    }
    m_cardMenu = m_popup->addMenu(QStringLiteral("PhotoCard"));
    m_cardMenu->setObjectName(QStringLiteral("mnuPhotoCard"));
    m_cardMenu->addAction(QStringLiteral("Remove PhotoCard"))->setObjectName(QStringLiteral("mnuPhotoCardRemove"));
    m_cardMenu->addAction(QStringLiteral("Delete PhotoCard"))->setObjectName(QStringLiteral("mnuPhotoCardDelete"));
}

QAction *AlbumThumbnailsWindow::command(const QString &name) const
{
    // findChild searches recursively and returns null when no child has that name.
    return findChild<QAction *>(name); // the menus' and the toolbar's actions are all below the window
}

// Every command and load step goes through here, so a failure is reported with the area and the
// command that raised it.
void AlbumThumbnailsWindow::guarded(const QString &what, const std::function<void()> &command)
{
    data::ReportFailures(AreaName + QStringLiteral(", ") + what, command);
}

void AlbumThumbnailsWindow::connectCommands()
{
    // Each name is both the action's object name and the `what` given to guarded, so a failing
    // rename is reported as "…, mnuImageRename".
    const QList<std::pair<QString, std::function<void()>>> commands = {
        {QStringLiteral("PhotoCard"), [this] { openPhotoCard(); }},
        {QStringLiteral("Print"), [this] { printImage(); }},
        {QStringLiteral("mnuImageRename"), [this] { renameImageFile(); }},
        {QStringLiteral("mnuImageCopy"), [this] { copyOrMoveImageFile(false); }},
        {QStringLiteral("mnuImageMove"), [this] { copyOrMoveImageFile(true); }},
        {QStringLiteral("mnuImageDelete"), [this] { deleteImageFile(); }},
        {QStringLiteral("mnuImageProperty"), [this] { showImageProperties(); }},
        {QStringLiteral("mnuImageClipboard"), [this] { copyToClipboard(); }},
        {QStringLiteral("mnuPhotoCardRemove"), [this] { removePhotoCard(); }},
        {QStringLiteral("mnuPhotoCardDelete"), [this] { deletePhotoCard(); }}};
    for (const auto &[name, run] : commands)
        connect(command(name), &QAction::triggered, this, [this, name, run] { guarded(name, run); });
    // The menu opens just below the toolbar's left edge, mapped to screen coordinates.
    connect(command(QStringLiteral("Image")), &QAction::triggered, this,
            [this] { m_imageMenu->popup(m_toolbar->mapToGlobal(QPoint(0, m_toolbar->height()))); });
    connect(m_frame, &shell::ThumbnailFrame::doubleClicked, this,
            [this] { guarded(QStringLiteral("PhotoCard"), [this] { openPhotoCard(); }); });
    connect(m_frame, &shell::ThumbnailFrame::rightClicked, this,
            [this](const QString &, const QPoint &at) { m_popup->popup(at); });
    // These connections are queued, so a notice raised while a command here is still running is
    // handled only after that command returns.
    auto &changes = catalogue::changes();
    connect(
        &changes, &catalogue::Changes::cardsDeleted, this,
        [this](const QStringList &ids) {
            for (const QString &id : ids)
                forgetPhoto(id);
        },
        Qt::QueuedConnection);
    connect(
        &changes, &catalogue::Changes::albumsDeleted, this,
        [this](const QStringList &ids) {
            // Only the deletion of this very album closes the window.
            if (ids.contains(m_selectionId))
                close();
        },
        Qt::QueuedConnection);
}

// A build, Which Album or Remove from Album elsewhere changes the album's list; a changed card
// may show another image or name. The album is read again by its identifier.
void AlbumThumbnailsWindow::followAlbumChanges()
{
    auto &changes = catalogue::changes();
    connect(
        &changes, &catalogue::Changes::albumsChanged, this,
        [this](const QStringList &ids) {
            // A change to another album is ignored.
            if (ids.contains(m_selectionId))
                guarded(QStringLiteral("Loading"), [this] { reloadAlbum(); });
        },
        Qt::QueuedConnection);
    connect(
        &changes, &catalogue::Changes::cardsChanged, this,
        [this](const QStringList &ids) {
            // A card change reloads only when one of the listed ids is among this album's photos.
            const bool shown = std::any_of(m_photos.cbegin(), m_photos.cend(),
                                           [&](const catalogue::AlbumPhoto &p) { return ids.contains(p.photoId); });
            if (shown)
                guarded(QStringLiteral("Loading"), [this] { reloadAlbum(); });
        },
        Qt::QueuedConnection);
}

void AlbumThumbnailsWindow::reloadAlbum()
{
    // The title follows the album's current name.
    m_albumName = catalogue::albumName(m_selectionId);
    setWindowTitle(QStringLiteral("Album Thumbnails (") + m_albumName + QLatin1Char(')'));
    // The key is read before load clears the frame and looked up again afterwards; when findKey
    // gives a negative index nothing is selected.
    const QString selected = m_frame->selectedKey();
    load();
    if (const int item = m_frame->findKey(selected); item >= 0)
        m_frame->select(item);
}

QString AlbumThumbnailsWindow::statusText() const
{
    return m_count->text();
}

void AlbumThumbnailsWindow::showCount()
{
    // Counts the frame's items, e.g. "12 Image"; the word stays singular for any count.
    m_count->setText(QString::number(m_frame->count()) + QStringLiteral(" Image"));
}

void AlbumThumbnailsWindow::load()
{
    // Starts a sliced load: the count first shows the size of the list and the bar runs from 0 to
    // it. m_stopped is reset so a new load shows pictures again after an earlier stop.
    m_photos = catalogue::albumPhotos(m_selectionId);
    m_frame->clear();
    m_next = 0;
    m_stopped = false;
    m_loading = true;
    m_count->setText(QString::number(m_photos.size()) + QStringLiteral(" Image"));
    m_progress->setRange(0, int(m_photos.size()));
    m_progress->setValue(0);
    m_progress->show();
    loadSlice();
}

bool AlbumThumbnailsWindow::isLoading() const
{
    return m_loading;
}

// Each turn adds photos until 8 ms have passed and then yields to the event loop; 500 photos
// taking 1 ms each need about 63 turns (500 / 8 rounded up).
void AlbumThumbnailsWindow::loadSlice()
{
    guarded(QStringLiteral("Loading"), [this] {
        QElapsedTimer slice;
        slice.start();
        while (m_next < m_photos.size() && slice.elapsed() < SliceMilliseconds)
            addPhoto(m_photos.at(m_next++));
        m_progress->setValue(int(m_next));
    });
    // The next turn is queued only while photos remain and m_loading is still set; otherwise
    // finishLoading ends the load.
    if (m_next < m_photos.size() && m_loading)
        QTimer::singleShot(0, this, &AlbumThumbnailsWindow::loadSlice);
    else
        finishLoading();
}

void AlbumThumbnailsWindow::addPhoto(const catalogue::AlbumPhoto &photo)
{
    // prepare adds the item with its key and names and returns its index, which showPicture uses.
    const int item = m_frame->prepare(photo.photoId, photo.fileName, photo.folderName);
    // After a stop, items are still added to the end of the list but without pictures; an unlinked
    // photo never gets one.
    if (photo.linked && !m_stopped)
        showPicture(item, photo.fileName, photo.folderName);
}

// A stored image shows its thumbnail from the thumbnail database, else a copy of the whole
// image; a disk file is read in place. No picture when there is none.
void AlbumThumbnailsWindow::showPicture(int item, const QString &fileName, const QString &folderName)
{
    if (!IsVirtualFolder(folderName)) {
        // Whether the file is there is found out by the decoder, off this thread: a slow disk
        // must not stall the window. A missing file gives no picture.
        m_frame->showFile(item, shell::joinPath(folderName, fileName));
        return;
    }
    qint64 imageId = 0;
    QString imageDatabaseId, thumbDatabaseId;
    // LocateStoredImage fills the id and the two database ids; an id left at 0 gives no picture.
    data::LocateStoredImage(data::currentDataSet().workspace(), fileName, folderName, imageId, imageDatabaseId,
                            thumbDatabaseId);
    if (imageId == 0)
        return;
    const QString copy = temporaryCopyName(ExtensionOf(fileName));
    if (copy.isEmpty())
        return;
    // The thumbnail database is tried first and the whole image only when that fails; when neither
    // writes the copy the frame never received it, so the file is removed here.
    if (m_thumbCache->extract(imageId, thumbDatabaseId, copy)
        || data::ExtractStoredImage(imageId, imageDatabaseId, copy))
        m_frame->showFile(item, copy, shell::ThumbnailFrame::FileUse::Temporary);
    else
        QFile::remove(copy);
}

void AlbumThumbnailsWindow::finishLoading()
{
    // The check makes loadingFinished fire once per load, even when called again.
    if (!m_loading)
        return;
    m_loading = false;
    m_progress->hide();
    showCount();
    Q_EMIT loadingFinished();
}

// Asks only while slices are still being added or the frame is still decoding. A stop sets
// m_stopped, which keeps addPhoto from showing pictures, and stops the frame; items are still
// added and finishLoading still runs at the end.
void AlbumThumbnailsWindow::askStopLoading()
{
    if (!m_loading && !m_frame->isLoading())
        return;
    if (!askYesNo(windowTitle(), QStringLiteral("Stop loading Thumbnails ?"), Answer::Yes, Icon::Question))
        return;
    m_stopped = true;
    m_frame->stopLoading();
}

bool AlbumThumbnailsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_progress && event->type() == QEvent::MouseButtonPress) {
        askStopLoading();
        // The press is consumed, so the progress bar itself never receives it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Card commands need only a selection; image commands (imageRequired) also need a file name, a
// blank or all-space name counting as unlinked.
bool AlbumThumbnailsWindow::CommonCheckOK(bool imageRequired)
{
    if (m_frame->selectedKey().isEmpty()) {
        inform(windowTitle(), QStringLiteral("Select Thumbnail first."), Icon::Information);
        return false;
    }
    if (imageRequired && m_frame->selectedFileName().trimmed().isEmpty()) {
        inform(windowTitle(), QStringLiteral("PhotoCard is not linked to an image file."), Icon::Information);
        return false;
    }
    return true;
}

// Returns true, after showing the notice, when the selected image is in a virtual folder; callers
// then stop.
bool AlbumThumbnailsWindow::refuseStoredImage() const
{
    if (!IsVirtualFolder(m_frame->selectedFolderName()))
        return false;
    internalImageNotice();
    return true;
}

QString AlbumThumbnailsWindow::selectedPath() const
{
    return shell::joinPath(m_frame->selectedFolderName(), m_frame->selectedFileName());
}

// An open PhotoCard window is used only when it is viewing, not editing, and already shows this
// album; with none open, ShowAlbumInPhotoCard loads the album into one, and a refusal there ends
// the command.
void AlbumThumbnailsWindow::openPhotoCard()
{
    if (!CommonCheckOK(false))
        return;
    const QString key = m_frame->selectedKey();
    // Counted in the catalogue, not from the items in the frame.
    if (catalogue::albumPhotoCount(m_selectionId) == 0) {
        inform(windowTitle(), QStringLiteral("Album is empty"), Icon::Information);
        return;
    }
    photocard::PhotoCardWindow *card = photocard::photoCardWindow(false);
    if (card) {
        QString refusal;
        if (card->EditMode() != CardMode::Viewing)
            refusal = UnsavedCard;
        else if (!card->showsAlbum())
            refusal = QStringLiteral("Close PhotoCard First.");
        else if (card->SelectionID() != m_selectionId)
            refusal = QStringLiteral("Different album slideshow is open. Close it first.");
        if (!refusal.isEmpty()) {
            inform(windowTitle(), refusal, Icon::Information);
            return;
        }
    } else if (!photocard::ShowAlbumInPhotoCard(m_selectionId, m_albumName, UnsavedCard, windowTitle())) {
        return;
    }
    data::Recordset &set = data::currentDataSet().photo();
    // When the selected card is not in the record set, the card opens on the first record.
    if (!photocard::MoveToCard(set, key))
        set.moveFirst();
    card = photocard::photoCardWindow(true);
    card->UpdateControls();
    card->show();
    card->raise();
}

// A PhotoCard window on this album shows the album as it is now.
void AlbumThumbnailsWindow::forgetPhoto(const QString &photoId)
{
    const int item = m_frame->findKey(photoId);
    if (item < 0)
        return;
    m_frame->removeItem(item);
    m_photos.removeIf([&](const catalogue::AlbumPhoto &p) { return p.photoId == photoId; });
    showCount();
}

// Only the card's link to this album goes; the card itself stays, and the item leaves the frame at
// once.
void AlbumThumbnailsWindow::removePhotoCard()
{
    if (!CommonCheckOK(false))
        return;
    if (!askBeforeDestroying(windowTitle(),
                             QStringLiteral("Remove PhotoCard from ") + m_albumName + QStringLiteral(" album")))
        return;
    const QString key = m_frame->selectedKey();
    catalogue::removeCardFromAlbum(m_selectionId, key);
    forgetPhoto(key);
}

int AlbumThumbnailsWindow::morePhotoAlbums() const
{
    // The count includes this album, hence the 1 subtracted: a card in 3 albums gives 2.
    return int(catalogue::albumsOfCard(m_frame->selectedKey()).size()) - 1;
}

void AlbumThumbnailsWindow::deletePhotoCard()
{
    if (!CommonCheckOK(false))
        return;
    if (!askBeforeDestroying(windowTitle(), QStringLiteral("Delete PhotoCard ")))
        return;
    // The second question is asked only when the card is in other albums too, e.g. "part of 2 more
    // album".
    if (const int more = morePhotoAlbums(); more > 0
        && !askBeforeDestroying(windowTitle(),
                                QStringLiteral("PhotoCard is part of %1 more album\n\nDelete PhotoCard ?").arg(more)))
        return;
    const QString key = m_frame->selectedKey();
    catalogue::deleteCard(key);
    forgetPhoto(key);
}

// After a rename or move the selected item keeps its key but takes the new names, and its picture
// is cleared and read again from the new place.
void AlbumThumbnailsWindow::selectedItemChanged(const QString &fileName, const QString &folderName)
{
    const int item = m_frame->selectedItem();
    m_frame->setItem(item, m_frame->key(item), fileName, folderName);
    m_frame->clearPicture(item);
    showPicture(item, fileName, folderName);
}

// Renames within the same folder: a slash is refused, and cancelled, blank or unchanged input does
// nothing. The cards are changed only after the file rename has succeeded.
void AlbumThumbnailsWindow::renameImageFile()
{
    if (!CommonCheckOK(true) || refuseStoredImage())
        return;
    const QString folder = m_frame->selectedFolderName();
    const QString oldName = m_frame->selectedFileName();
    const std::optional<QString> typed =
        dialogs().input({QStringLiteral("Rename image file"), QStringLiteral("Enter file name"), oldName});
    if (!typed || typed->trimmed().isEmpty() || *typed == oldName)
        return;
    const QString newName = typed->trimmed();
    if (newName.contains(QLatin1Char('/'))) {
        inform(windowTitle(), QStringLiteral("A file name cannot hold \"/\"."), Icon::Warning);
        return;
    }
    if (const QString failure =
            album::renameImageFile(shell::joinPath(folder, oldName), shell::joinPath(folder, newName));
        !failure.isEmpty()) {
        inform(windowTitle(), failure, Icon::Warning);
        return;
    }
    catalogue::renameImageOfCards(oldName, folder, newName, folder);
    selectedItemChanged(newName, folder);
}

// Builds a Save dialog on the selected file name, with its extension as filter and default suffix:
// photo.jpg gives "JPG Image|*.jpg|All Files|*.*". An empty result means cancelled or an overwrite
// declined.
QString AlbumThumbnailsWindow::fileDialogTarget(bool move)
{
    const QString name = m_frame->selectedFileName();
    const QString extension = ExtensionOf(name);
    FileRequest request;
    request.mode = FileMode::Save;
    request.title = move ? QStringLiteral("Move To") : QStringLiteral("Copy To");
    request.filter = extension.isEmpty()
        ? QStringLiteral("All Files|*.*")
        : QStringLiteral("%1 Image|*.%2|All Files|*.*").arg(extension.toUpper(), extension.toLower());
    request.fileName = name;
    request.defaultSuffix = extension;
    const std::optional<QString> target = dialogs().chooseFile(request);
    if (!target || target->isEmpty())
        return {};
    if (QFileInfo::exists(*target)
        && !askBeforeDestroying(windowTitle(),
                                QFileInfo(*target).fileName()
                                    + QStringLiteral(" already exists.\nDo you want to replace it ?"),
                                Icon::Warning))
        return {};
    return *target;
}

void AlbumThumbnailsWindow::copyOrMoveImageFile(bool move)
{
    if (!CommonCheckOK(true))
        return;
    const QString folder = m_frame->selectedFolderName();
    const QString name = m_frame->selectedFileName();
    if (move && refuseStoredImage())
        return;
    // A copy may start from a stored image extracted into `copy`, which is declared here so it
    // stays in scope until the copy is done; a move of a stored image is refused above.
    data::TemporaryImageFile copy;
    const QString source = IsVirtualFolder(folder) ? readableImage(name, folder, copy) : selectedPath();
    if (source.isEmpty())
        return;
    const QString target = fileDialogTarget(move);
    if (target.isEmpty())
        return;
    if (const QString failure = move ? moveImageFile(source, target) : copyImageFile(source, target);
        !failure.isEmpty()) {
        inform(windowTitle(), failure, Icon::Warning);
        return;
    }
    // A copy leaves the catalogue unchanged; after a move the cards follow the file to its new
    // name and stored folder, and the selected item is pointed at it.
    if (!move)
        return;
    const QFileInfo moved(target);
    const QString newFolder = shell::storedFolderName(moved.absolutePath());
    catalogue::renameImageOfCards(name, folder, moved.fileName(), newFolder);
    selectedItemChanged(moved.fileName(), newFolder);
}

void AlbumThumbnailsWindow::deleteImageFile()
{
    if (!CommonCheckOK(true) || refuseStoredImage())
        return;
    // The file goes to the trash, while the cards keep its name and folder.
    const QString question = QStringLiteral("PhotoCard will keep the image's name and folder, shown as a lost link.\n"
                                            "Image file will be moved to the trash.\n"
                                            "It can be got back from the trash.\n\nDelete Image File ?");
    if (!askBeforeDestroying(windowTitle(), question, Icon::Warning))
        return;
    if (const int more = morePhotoAlbums(); more > 0
        && !askBeforeDestroying(windowTitle(),
                                QStringLiteral("PhotoCard is part of %1 more album\n\nDelete Image File ?").arg(more)))
        return;
    const QString name = m_frame->selectedFileName();
    const QString folder = m_frame->selectedFolderName();
    QString failure;
    if (!shell::moveToTrash(selectedPath(), failure)) {
        inform(windowTitle(), failure, Icon::Warning);
        return;
    }
    // The catalogue is told the image is gone, and only the selected item's picture is cleared.
    catalogue::announceImageGone(name, folder);
    m_frame->clearPicture(m_frame->selectedItem());
}

void AlbumThumbnailsWindow::showImageProperties()
{
    if (!CommonCheckOK(true) || refuseStoredImage())
        return;
    // Stored images are refused above, so nothing is extracted into `none`.
    data::TemporaryImageFile none;
    const QString path = readableImage(m_frame->selectedFileName(), m_frame->selectedFolderName(), none);
    if (path.isEmpty())
        return;
    // The dialog is modeless and deletes itself when closed.
    auto *dialog = new ImagePropertiesDialog(path, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void AlbumThumbnailsWindow::copyToClipboard()
{
    if (!CommonCheckOK(true))
        return;
    // `copy` stays in scope while QImage reads the extracted file, so stored images can be copied
    // too.
    data::TemporaryImageFile copy;
    const QString path = readableImage(m_frame->selectedFileName(), m_frame->selectedFolderName(), copy);
    if (path.isEmpty())
        return;
    const QImage image(path);
    if (image.isNull()) {
        inform(windowTitle(), QStringLiteral("The image could not be read."), Icon::Warning);
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
}

void AlbumThumbnailsWindow::printImage()
{
    if (!CommonCheckOK(true))
        return;
    // `copy` keeps a stored image's extracted file in scope while the preview is prepared and
    // printed under the shown file name.
    data::TemporaryImageFile copy;
    const QString path = readableImage(m_frame->selectedFileName(), m_frame->selectedFolderName(), copy);
    if (path.isEmpty())
        return;
    shell::ToolSet *tools = shell::ToolSet::current();
    if (!tools)
        return; // the tools live as long as the main window
    tools->printPreview().prepare();
    tools->printPreview().print(path, m_frame->selectedFileName());
}

} // namespace snv::album

// The image explorer window.
#include "imageexplorer.h"

#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/longtask.h"
#include "foldertree.h"
#include "imagefiles.h"
#include "printpreview.h"
#include "storefolder.h"
#include "thumbnailframe.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "catalogue/changes.h"
#include "ui/busycursor.h"
#include "data/imagestore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace snv::components {

namespace {
// Dialog titles shared by the prompts and warnings of the rename and delete commands.
const QString renameTitle = QStringLiteral("Rename image file");
const QString deleteTitle = QStringLiteral("Delete image file");
} // namespace

ImageExplorer::ImageExplorer(QWidget *parent)
    : ToolWindow(QStringLiteral("frmImageExplorer"), tr("Image Explorer"), ExplorerPlacement,
                 ui::helpcontext::ImageExplorer, parent),
      m_folders(new FolderTreeModel(this)), m_tree(new QTreeView), m_thumbs(new ThumbnailFrame), m_status(new QLabel)
{
    // setModel creates the tree's selection model, which the currentChanged connection below
    // needs.
    setUpFolderTree(m_tree, m_folders);
    m_thumbs->setObjectName(QStringLiteral("Thumb"));
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tree);
    splitter->addWidget(m_thumbs);
    // Extra width goes to the thumbnails rather than to the tree.
    splitter->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    // The layout exists before buildActions adds the two toolbars to it, so they sit above the
    // splitter and the status line.
    buildActions();
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    resize(900, 600);

    // Choosing a folder in the tree lists it; showFolder relies on this for disk folders.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { listFolder(m_folders->filePath(index)); });
    connect(m_thumbs, &ThumbnailFrame::doubleClicked, this, &ImageExplorer::openPhotoCard);
    m_relist.setSingleShot(true);
    m_relist.setInterval(300);
    // Each change in the watched folder restarts a 300 ms wait, so a burst of changes relists the
    // folder once it settles.
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, &m_relist, qOverload<>(&QTimer::start));
    connect(&m_relist, &QTimer::timeout, this, [this] { listFolder(m_folder); });
    // Cards added, changed (a rename, a save) or deleted anywhere: the marks are asked again once
    // the burst of notices is over.
    auto &notices = catalogue::changes();
    for (auto signal :
         {&catalogue::Changes::cardsAdded, &catalogue::Changes::cardsChanged, &catalogue::Changes::cardsDeleted})
        connect(&notices, signal, &m_marksDue, [this] { m_marksDue.start(); });
    m_marksDue.setSingleShot(true);
    m_marksDue.setInterval(0);
    connect(&m_marksDue, &QTimer::timeout, this, &ImageExplorer::refreshMarks);
}

ImageExplorer::~ImageExplorer() = default;

void ImageExplorer::buildActions()
{
    // The image-store commands have a row of their own, so that at the window's first width
    // none of them hides behind the toolbar's overflow button.
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    toolbar->setAccessibleName(tr("Image commands"));
    auto *storeToolbar = new QToolBar(this);
    storeToolbar->setObjectName(QStringLiteral("StoreToolbar"));
    storeToolbar->setAccessibleName(tr("Internal Imaging System commands"));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuImage"));
    // Each action is also added to the window, so its window-wide shortcut works wherever focus
    // is, and to the right-click menu, which thus holds the commands of both toolbars.
    const auto add = [&](QToolBar *bar, const char *name, const QString &text, QKeySequence key,
                         void (ImageExplorer::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        bar->addAction(action);
        menu->addAction(action);
    };
    add(toolbar, "mnuPhotoCardAdd", tr("&Add PhotoCard"), QKeySequence(Qt::CTRL | Qt::Key_N),
        &ImageExplorer::addPhotoCards);
    add(toolbar, "mnuPhotoCardOpen", tr("&Open PhotoCard"), QKeySequence(Qt::CTRL | Qt::Key_O),
        &ImageExplorer::openPhotoCard);
    add(toolbar, "mnuImageRename", tr("Re&name Image File"), QKeySequence(Qt::Key_F2), &ImageExplorer::renameImage);
    add(toolbar, "mnuImageDelete", tr("&Delete Image File"), QKeySequence(QKeySequence::Delete),
        &ImageExplorer::deleteImage);
    add(toolbar, "mnuImagePrint", tr("&Print Image"), QKeySequence(QKeySequence::Print), &ImageExplorer::printImage);
    add(storeToolbar, "mnuStoreHome", tr("Internal Imaging &System"), QKeySequence(Qt::CTRL | Qt::Key_H),
        &ImageExplorer::showStoreHome);
    add(storeToolbar, "mnuImageImport", tr("&Import to @Home"), QKeySequence(Qt::CTRL | Qt::Key_I),
        &ImageExplorer::importImages);
    layout()->addWidget(toolbar);
    layout()->addWidget(storeToolbar);
    // The clicked file is not used: the menu's commands act on the selection.
    connect(m_thumbs, &ThumbnailFrame::rightClicked, menu,
            [menu](const QString &, const QPoint &pos) { menu->popup(pos); });
}

void ImageExplorer::setDataPath(const QString &dataPath)
{
    m_dataPath = dataPath;
}

void ImageExplorer::showEvent(QShowEvent *event)
{
    // Only the first showing chooses the folder; later showings keep the one already listed.
    if (m_folder.isEmpty()) {
        // The folder of the last run while it is there, else Pictures.
        const QString last = lastFolder();
        // A store folder counts as present without any disk check.
        const bool lastThere = app::IsVirtualFolder(last) || (!last.isEmpty() && QFileInfo(last).isDir());
        // The tree opens at the last folder only when it is a disk folder; a store folder or a
        // missing one opens the tree at home.
        if (lastThere && !app::IsVirtualFolder(last))
            openAt(m_tree, m_folders, m_folders->home(), last);
        else
            openAtHome(m_tree, m_folders);
        // A last folder that is gone falls back to Pictures or home.
        showFolder(lastThere ? last : startFolder());
    }
    ToolWindow::showEvent(event);
}

// Files moved in or out of the shown folder by another program are shown as soon as the
// moving settles.
void ImageExplorer::watchFolder()
{
    // At most one folder is watched: the previous one is dropped first.
    if (!m_watch.directories().isEmpty())
        m_watch.removePaths(m_watch.directories());
    // Store folders are not on disk and are never watched.
    if (!m_folder.isEmpty() && !app::IsVirtualFolder(m_folder))
        m_watch.addPath(m_folder);
}

void ImageExplorer::showFolder(const QString &folder)
{
    if (app::IsVirtualFolder(folder)) {
        // A store folder has no node in the tree, so the tree's current index is cleared and the
        // folder is listed directly.
        m_tree->setCurrentIndex(QModelIndex());
        listFolder(folder);
        return;
    }
    // The lookup also makes the model offer this folder from now on.
    const QModelIndex index = m_folders->index(folder);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index); // lists it through currentChanged
        m_tree->scrollTo(index);
    }
    // Listing directly covers the cases with no currentChanged: the folder not read yet, or
    // already current. The name check keeps a folder just listed through the signal from being
    // listed twice.
    if (m_folder != storedFolderName(folder))
        listFolder(folder);
}

// Every listing passes through here: it clears the frame, records the folder as current and as the
// last used, moves the watch and the help context, then fills and marks the items.
void ImageExplorer::listFolder(const QString &folder)
{
    m_thumbs->clear();
    // Disk folders are kept in storedFolderName's form, so showFolder's comparison and the watch
    // use the same text.
    m_folder = folder.isEmpty() || app::IsVirtualFolder(folder) ? folder : storedFolderName(folder);
    setCaptionDetail(m_folder);
    keepLastFolder(m_folder);
    watchFolder();
    ui::SetHelpContext(this,
                       app::IsVirtualFolder(m_folder) ? ui::helpcontext::ImageStore : ui::helpcontext::ImageExplorer);
    if (m_folder.isEmpty())
        return;
    // Updates are off while items are added, so the frame repaints once at the end.
    ui::BusyCursor busy; // a folder of thousands of images takes a moment to list and mark
    m_thumbs->setUpdatesEnabled(false);
    if (app::IsVirtualFolder(m_folder)) {
        listStoredImages(*m_thumbs, m_folder);
    } else {
        for (const QFileInfo &file : imageFilesIn(m_folder)) {
            // Each item carries its full path, display name and folder; the name and folder are
            // what the card signals receive.
            const int item = m_thumbs->prepare(file.absoluteFilePath(), file.fileName(), m_folder);
            m_thumbs->showFile(item, file.absoluteFilePath());
        }
    }
    // Items of store folders and disk folders alike are marked after listing.
    for (int item : m_thumbs->items())
        markItem(item);
    m_thumbs->setUpdatesEnabled(true);
    showStatus();
}

// Asks again for every listed item without reading the folder again.
void ImageExplorer::refreshMarks()
{
    for (int item : m_thumbs->items())
        markItem(item);
}

void ImageExplorer::markItem(int item)
{
    bool exists = false;
    // The answer comes back through the reference argument; `exists` stays false when no receiver
    // sets it.
    Q_EMIT photoCardExist(m_thumbs->fileName(item), m_thumbs->folderName(item), exists);
    m_thumbs->setMarked(item, exists);
}

void ImageExplorer::showStatus()
{
    m_status->setText(tr("%n image(s)", nullptr, m_thumbs->count()));
}

bool ImageExplorer::requireDiskFolder()
{
    if (!app::IsVirtualFolder(m_folder))
        return true;
    app::inform(windowTitle(), tr("This command works on image files on disk."));
    return false;
}

bool ImageExplorer::requireSelection()
{
    // A negative index means nothing is selected.
    if (m_thumbs->selectedItem() < 0) {
        app::inform(windowTitle(), tr("Select an image file first."));
        return false;
    }
    return true;
}

void ImageExplorer::addPhotoCards()
{
    if (!requireSelection())
        return;
    const QList<int> selected = m_thumbs->selectedItems();
    // With more than one file selected, each add runs quietly and one summary follows.
    const bool quiet = selected.size() > 1;
    int added = 0;
    for (int item : selected) {
        const QString file = m_thumbs->fileName(item), folder = m_thumbs->folderName(item);
        int before = 0, after = 0;
        // Counting the file's cards before and after the add tells a newly added card from a file
        // left as it was.
        Q_EMIT photoCardCount(file, folder, before);
        Q_EMIT photoCardAdd(file, folder, quiet);
        Q_EMIT photoCardCount(file, folder, after);
        added += after > before ? 1 : 0;
        markItem(item);
    }
    // A single file has already given its own messages, so no summary is shown.
    if (!quiet)
        return;
    // Sent once after the whole batch; the status line then sums up, e.g. five files of which
    // three gained a card read "3 PhotoCard(s) added; 2 image(s) left as they were".
    Q_EMIT photoCardAddDone();
    // Several files are added without a word each: the status line sums them up.
    m_status->setText(tr("%n PhotoCard(s) added", nullptr, added) + QStringLiteral("; ")
                      + tr("%n image(s) left as they were", nullptr, int(selected.size()) - added));
}

void ImageExplorer::openPhotoCard()
{
    if (!requireSelection())
        return;
    QString id;
    // The id comes back through the reference argument and stays empty when no card uses the file.
    Q_EMIT photoCardID(m_thumbs->selectedFileName(), m_thumbs->selectedFolderName(), id);
    if (id.isEmpty()) {
        app::inform(windowTitle(), tr("No PhotoCard uses this image file."));
        return;
    }
    Q_EMIT photoCardOpen(id);
}

void ImageExplorer::renameImage()
{
    if (!requireSelection() || !requireDiskFolder())
        return;
    const int item = m_thumbs->selectedItem();
    const QString oldName = m_thumbs->fileName(item);
    const std::optional<QString> answer = app::dialogs().input({renameTitle, tr("Enter file name"), oldName});
    const QString newName = answer ? answer->trimmed() : QString();
    // A cancelled dialog, a blank name or an unchanged name does nothing.
    if (newName.isEmpty() || newName == oldName)
        return;
    // A typed name stays in its folder: no separators, no "." or "..".
    if (newName.contains(QLatin1Char('/')) || newName.contains(QDir::separator()) || newName == QLatin1String(".")
        || newName == QLatin1String("..")) {
        app::inform(renameTitle, tr("A file name cannot contain a folder."), app::Icon::Warning);
        return;
    }
    QFile file(joinPath(m_folder, oldName));
    const QString newPath = joinPath(m_folder, newName);
    QString failure;
    // An existing target is checked first so the message names the clash instead of a generic
    // rename error.
    if (QFileInfo::exists(newPath))
        failure = tr("A file named %1 already exists.").arg(newName);
    else if (!file.rename(newPath))
        failure = file.errorString();
    if (!failure.isEmpty()) {
        app::inform(renameTitle, failure, app::Icon::Warning);
        return;
    }
    const QString folder = m_thumbs->folderName(item);
    // Only this item is updated, without relisting; the folder is unchanged, so both folder
    // arguments of imageRenamed are the same.
    m_thumbs->setItem(item, newPath, newName, folder);
    Q_EMIT imageRenamed(oldName, folder, newName, folder);
}

void ImageExplorer::deleteImage()
{
    if (!requireSelection() || !requireDiskFolder())
        return;
    const int item = m_thumbs->selectedItem();
    const QString name = m_thumbs->fileName(item);
    const QString folder = m_thumbs->folderName(item);
    int cards = 0;
    // The cards using the file are counted only for the warning; they are not changed here.
    Q_EMIT photoCardCount(name, folder, cards);
    QString question = tr("Image file %1 will be moved to the trash.").arg(name);
    if (cards > 0)
        question += QStringLiteral("\n\n")
            + tr("%n PhotoCard(s) use this image file; they keep its name and show it as a lost link.", nullptr, cards);
    question += QStringLiteral("\n\n") + tr("Delete Image File ?");
    if (!app::askBeforeDestroying(deleteTitle, question, app::Icon::Warning))
        return;
    QString failure;
    // When the trash cannot take the file, nothing is deleted and the item stays listed.
    if (!moveToTrash(joinPath(folder, name), failure)) {
        app::inform(deleteTitle,
                    tr("Image file %1 could not be moved to the trash, so it was not deleted.").arg(name)
                        + QStringLiteral("\n") + failure,
                    app::Icon::Warning);
        return;
    }
    m_thumbs->removeItem(item);
    showStatus();
    // Sent after the item is removed, with the name and folder it had.
    Q_EMIT imageDeleted(name, folder);
}

void ImageExplorer::printImage()
{
    if (!requireSelection())
        return;
    // The preview is made on the first print and reused; its title and data path are set only
    // then.
    if (!m_print) {
        m_print = new PrintPreview(this);
        m_print->setAppTitle(appTitle());
        m_print->setDataPath(m_dataPath);
    }
    // The preview is prepared again before every print.
    m_print->prepare();
    const QString folder = m_thumbs->selectedFolderName();
    const QString name = m_thumbs->selectedFileName();
    // A stored image is printed from a temporary copy, removed once printed.
    const data::TemporaryImageFile copy =
        app::IsVirtualFolder(folder) ? data::extractForViewing(folder, name) : data::TemporaryImageFile();
    // For a disk file `copy` stays invalid and the file is printed from its own path.
    m_print->print(copy.isValid() ? copy.path() : joinPath(folder, name), name);
    Q_EMIT imagePrint();
}

void ImageExplorer::showStoreHome()
{
    showFolder(data::StoreHomeFolder);
}

void ImageExplorer::importImages()
{
    // Importing reads the files from disk, so it is refused while a store folder is shown.
    if (!requireSelection() || !requireDiskFolder())
        return;
    QStringList paths;
    for (int item : m_thumbs->selectedItems())
        paths << joinPath(m_thumbs->folderName(item), m_thumbs->fileName(item));
    // The importer holds the paths and the counts read during and after the run: done, total,
    // imported and failures.
    StoreImporter importer(paths);
    // One image a turn of the event loop, with a progress line; Cancel keeps the images already
    // stored (each is complete) and imports no more.
    ui::RunInSlices(this, QStringLiteral("Import Image"),
                    QStringLiteral("Importing images into %1...").arg(data::StoreHomeFolder),
                    [&importer](app::TaskControl &control) {
                        // Progress is reported before each image from the importer's own counts.
                        control.progress(importer.done(), importer.total());
                        return importer.importNext();
                    });
    const QStringList &failures = importer.failures();
    // All failures are reported together in one message after the run, not one message per image.
    if (!failures.isEmpty())
        app::inform(QStringLiteral("Import Image"),
                    QStringLiteral("Attempt to add image to Internal Imaging System failed.") + QLatin1Char('\n')
                        + failures.join(QLatin1Char('\n')),
                    app::Icon::Critical);
    // The count is of images actually imported, which can be lower than the selection after
    // failures or Cancel.
    m_status->setText(tr("%n image(s) imported to %1", nullptr, importer.imported()).arg(data::StoreHomeFolder));
}

} // namespace snv::components

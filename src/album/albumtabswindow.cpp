/*
 * Shows a tab per album divider above an icon view of the chosen divider's albums. loadDividers
 * gives each tab its divider's tab ID as tab data, and choosing a tab calls showTab, which reads
 * that divider's albums into the AlbumIconModel. Commands from the toolbar, its two drop-down
 * menus and the icons' context menu are found by object name and run through guarded, so their
 * failures are reported under AreaName. Album commands act on the selected icon; afterwards they
 * either reread the shown divider and select the icon again by identifier, or change the icon in
 * place. Notices of changes made elsewhere are queued, so the reread comes after the sending
 * command.
 */
#include "albumtabswindow.h"

#include "albumiconmodel.h"
#include "albumthumbnailswindow.h"
#include "movealbumdialog.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "catalogue/changes.h"
#include "catalogue/albums.h"
#include "catalogue/dividers.h"
#include "data/reportfailures.h"
#include "intake/albumimagebrowser.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QListView>
#include <QMenu>
#include <QStyle>
#include <tuple>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace snv::album {

namespace {

// The number under which the window placement stores this window's position and size.
constexpr int PlacementNumber = 22;
// The prefix for the names under which failures are reported.
const QString AreaName = QStringLiteral("Snapvale, Albums");

} // namespace

AlbumTabsWindow::AlbumTabsWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_tabs(new QTabBar(this)), m_icons(new QListView(this)),
      m_model(new AlbumIconModel(this))
{
    setObjectName(QStringLiteral("frmAlbum"));
    setWindowTitle(QStringLiteral("Albums"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs->setObjectName(QStringLiteral("TabStrip"));
    m_tabs->setUsesScrollButtons(true); // many dividers scroll rather than stack
    m_tabs->setExpanding(false);
    m_icons->setObjectName(QStringLiteral("Frame"));
    m_icons->setModel(m_model);
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setFlow(QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    m_icons->setUniformItemSizes(true);
    m_icons->setSpacing(4);
    m_icons->setIconSize(AlbumIconModel::pictureBox());
    // The picture above two lines (the count and the name), with the style's margins.
    const QSize item(92, AlbumIconModel::pictureBox().height() + 2 * m_icons->fontMetrics().lineSpacing() + 12);
    m_model->setItemSize(item);
    // The grid cell is at least 92×96, with 4 pixels added each way.
    m_icons->setGridSize(item.expandedTo(QSize(92, 96)) + QSize(4, 4));
    m_icons->setWordWrap(true);
    m_icons->setSelectionMode(QAbstractItemView::SingleSelection);
    m_icons->setContextMenuPolicy(Qt::CustomContextMenu);
    m_icons->setAccessibleName(QStringLiteral("Albums"));

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_icons, 1);
    setCentralWidget(body);
    buildToolbar();
    connectCommands();
    ui::installHelpKey(this, ui::helpcontext::Albums);
    resize(640, 420); // until a placement of its own is stored
    ui::installWindowPlacement(this, PlacementNumber, ui::Placement::PositionAndSize);

    // These choosers are members, called by moveAlbum and changeAlbumIcon.
    chooseDivider = [this](const QStringList &captions) { return MoveAlbumDialog::choose(captions, this); };
    chooseAlbumImage = [this] { return intake::AlbumImageBrowser::browse(this); };
    // Albums added, changed or deleted anywhere (an AlbumCard's save or build, a card deleted or
    // taken out of an album): the divider on show is read again once their command has finished.
    connect(&catalogue::changes(), &catalogue::Changes::albumsChanged, this, &AlbumTabsWindow::albumsChangedElsewhere,
            Qt::QueuedConnection);
    connect(&catalogue::changes(), &catalogue::Changes::albumsDeleted, this, &AlbumTabsWindow::albumsChangedElsewhere,
            Qt::QueuedConnection);
}

AlbumTabsWindow::~AlbumTabsWindow() = default;

void AlbumTabsWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The keys are the design's names; the texts say what each button does.
    const std::tuple<const char *, const char *, QStyle::StandardPixmap> buttons[] = {
        {"View", "Slideshow", QStyle::SP_MediaPlay},
        {"Thumbnail", "Thumbnails", QStyle::SP_FileDialogListView},
        {"AlbumCard", "AlbumCard", QStyle::SP_FileDialogDetailedView},
        {"Album", "Album", QStyle::SP_DirIcon},
        {"TabStrip", "Divider", QStyle::SP_DirOpenIcon}};
    for (const auto &[key, text, icon] : buttons) {
        QAction *action = m_toolbar->addAction(style()->standardIcon(icon), QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(key));
    }
    m_albumMenu = buildMenu(QStringLiteral("mnuAlbum"), QStringLiteral("Album"),
                            {{QStringLiteral("mnuAlbumRename"), QStringLiteral("Album Name")},
                             {QStringLiteral("mnuAlbumMove"), QStringLiteral("Move Album")},
                             {QStringLiteral("mnuAlbumIcone"), QStringLiteral("Album Icon")},
                             {QStringLiteral("mnuAlbumDelete"), QStringLiteral("Delete Album")}});
    m_dividerMenu = buildMenu(QStringLiteral("mnuTab"), QStringLiteral("Divider"),
                              {{QStringLiteral("mnuTabRename"), QStringLiteral("Divider Name")},
                               {QStringLiteral("mnuTabAdd"), QStringLiteral("New Divider")},
                               {QStringLiteral("mnuTabDelete"), QStringLiteral("Delete Divider")}});
}

QMenu *AlbumTabsWindow::buildMenu(const QString &name, const QString &title,
                                  const QList<std::pair<QString, QString>> &items)
{
    auto *menu = new QMenu(title, this);
    menu->setObjectName(name);
    for (const auto &[itemName, caption] : items)
        menu->addAction(caption)->setObjectName(itemName);
    return menu;
}

// findChild searches all descendants and gives null when no action has that name.
QAction *AlbumTabsWindow::command(const QString &name) const
{
    return findChild<QAction *>(name); // the menus' and the toolbar's actions are all below the window
}

void AlbumTabsWindow::guarded(const QString &what, const std::function<void()> &command)
{
    data::ReportFailures(AreaName + QStringLiteral(", ") + what, command);
}

void AlbumTabsWindow::connectCommands()
{
    const QList<std::pair<QString, void (AlbumTabsWindow::*)()>> commands = {
        {QStringLiteral("View"), &AlbumTabsWindow::mnuAlbumOpen},
        {QStringLiteral("Thumbnail"), &AlbumTabsWindow::mnuAlbumThumbnailsOpen},
        {QStringLiteral("AlbumCard"), &AlbumTabsWindow::mnuAlbumCardOpen},
        {QStringLiteral("mnuAlbumRename"), &AlbumTabsWindow::renameAlbum},
        {QStringLiteral("mnuAlbumMove"), &AlbumTabsWindow::moveAlbum},
        {QStringLiteral("mnuAlbumIcone"), &AlbumTabsWindow::changeAlbumIcon},
        {QStringLiteral("mnuAlbumDelete"), &AlbumTabsWindow::deleteAlbum},
        {QStringLiteral("mnuTabRename"), &AlbumTabsWindow::renameDivider},
        {QStringLiteral("mnuTabAdd"), &AlbumTabsWindow::addDivider},
        {QStringLiteral("mnuTabDelete"), &AlbumTabsWindow::deleteDivider}};
    // Each slot is run inside guarded, under its command's name.
    for (const auto &[name, slot] : commands)
        connect(command(name), &QAction::triggered, this,
                [this, name, slot] { guarded(name, [this, slot] { (this->*slot)(); }); });
    // The Album and TabStrip buttons open their menu at the button's left edge, just below it.
    const auto popUp = [this](const QString &key, QMenu *menu) {
        connect(command(key), &QAction::triggered, this, [this, key, menu] {
            QWidget *button = m_toolbar->widgetForAction(command(key));
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        });
    };
    popUp(QStringLiteral("Album"), m_albumMenu);
    popUp(QStringLiteral("TabStrip"), m_dividerMenu);
    // A right click on empty space does nothing. On an icon it first makes that icon current, so
    // the menu's commands act on it.
    connect(m_icons, &QListView::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_icons->indexAt(pos);
        if (!index.isValid())
            return;
        m_icons->setCurrentIndex(index);
        m_albumMenu->popup(m_icons->viewport()->mapToGlobal(pos));
    });
    connect(m_icons, &QListView::activated, this,
            [this] { guarded(QStringLiteral("View"), [this] { mnuAlbumOpen(); }); });
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int position) { guarded(QStringLiteral("Divider"), [this, position] { showTab(position); }); });
}

bool AlbumTabsWindow::loadDividers()
{
    // When ensureFirstDivider fails, the failure is reported, a message is shown, dataSetDamaged
    // is emitted and false is returned with the tabs left as they were.
    try {
        catalogue::ensureFirstDivider();
    } catch (...) {
        data::ReportCurrentFailure(AreaName + QStringLiteral(", Loading."));
        app::inform(windowTitle(),
                    QStringLiteral(
                        "Snapvale data & configuration files behaving unpredictably.\nWill attempt to repair and "
                        "compact damaged file."),
                    app::Icon::Critical);
        Q_EMIT dataSetDamaged();
        return false;
    }
    // Signals are blocked so that removing and adding tabs does not call showTab for each one;
    // showTab(0) then runs once, directly.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const catalogue::Divider &divider : catalogue::dividers())
        m_tabs->setTabData(m_tabs->addTab(divider.name), divider.tabId);
    m_tabs->setCurrentIndex(0);
    showTab(0);
    return true;
}

int AlbumTabsWindow::tabCount() const
{
    return m_tabs->count();
}
QString AlbumTabsWindow::tabIdAt(int position) const
{
    return m_tabs->tabData(position).toString();
}
QString AlbumTabsWindow::shownTabId() const
{
    return m_shownTab;
}
AlbumThumbnailsWindow *AlbumTabsWindow::thumbnailsWindow() const
{
    return m_thumbnails;
}
void AlbumTabsWindow::selectTab(int position)
{
    m_tabs->setCurrentIndex(position);
}

// Position -1 (no tab) gives empty tab data and so an empty model.
void AlbumTabsWindow::showTab(int position)
{
    m_shownTab = tabIdAt(position);
    m_model->setAlbums(m_shownTab.isEmpty() ? QList<catalogue::AlbumIcon>() : catalogue::albumsOnDivider(m_shownTab));
}

// Only the divider on show has icons; the others are read when their tab is chosen.
void AlbumTabsWindow::RefreshTab(const QString &tabId)
{
    // An empty tabId means the divider on show.
    if (!tabId.isEmpty() && tabId != m_shownTab)
        return;
    // The selection is remembered by identifier, because resetting the model clears it.
    const QString selected = selectedAlbum();
    showTab(m_tabs->currentIndex());
    selectAlbum(selected);
}

void AlbumTabsWindow::albumsChangedElsewhere()
{
    guarded(QStringLiteral("Refresh"), [this] { RefreshTab(); });
}

QString AlbumTabsWindow::selectedAlbum() const
{
    const QModelIndexList selected = m_icons->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data(AlbumIconModel::SelectionIdRole).toString();
}

void AlbumTabsWindow::selectAlbum(const QString &selectionId)
{
    const int row = m_model->rowOf(selectionId);
    if (row >= 0)
        m_icons->setCurrentIndex(m_model->index(row));
}

QString AlbumTabsWindow::selectedAlbumName() const
{
    const int row = m_model->rowOf(selectedAlbum());
    return row < 0 ? QString() : m_model->album(row).name;
}

// The PhotoCard window, when loaded, must not hold unsaved changes and must show this album to
// let it be opened again; each refusal is told with its own text (empty: not refused).
bool AlbumTabsWindow::photoCardAllowsAlbum(const QString &unsaved, const QString &plainList, const QString &otherAlbum,
                                           const QString &thisAlbum)
{
    photocard::PhotoCardWindow *card = photocard::photoCardWindow(false);
    if (!card)
        return true;
    QString refusal;
    if (card->EditMode() != ui::CardMode::Viewing)
        refusal = unsaved;
    else if (!card->showsAlbum())
        refusal = plainList;
    else if (card->SelectionID() != selectedAlbum())
        refusal = otherAlbum;
    else
        refusal = thisAlbum;
    if (refusal.isEmpty())
        return true;
    app::inform(windowTitle(), refusal, app::Icon::Information);
    return false;
}

void AlbumTabsWindow::mnuAlbumOpen()
{
    const QString album = selectedAlbum();
    if (album.isEmpty())
        return;
    if (!photoCardAllowsAlbum(QStringLiteral("Save/Trash PhotoCard changes before viewing albums."),
                              QStringLiteral("Close PhotoCard first."),
                              QStringLiteral("Close previously opened album, before you can open another album."),
                              QStringLiteral("Album already open.")))
        return;
    // Allowed only when no thumbnails window is open, or when it shows this same album.
    if (m_thumbnails && m_thumbnails->SelectionID() != album) {
        app::inform(windowTitle(), QStringLiteral("Close previously opened Album Thumbnail first."),
                    app::Icon::Information);
        return;
    }
    photocard::ShowAlbumInPhotoCard(album, selectedAlbumName(),
                                    QStringLiteral("Save/Trash PhotoCard changes before viewing albums."),
                                    windowTitle());
}

void AlbumTabsWindow::mnuAlbumThumbnailsOpen()
{
    const QString album = selectedAlbum();
    if (album.isEmpty())
        return;
    if (!photoCardAllowsAlbum(QStringLiteral("Save or trash photo card changes before viewing albums."),
                              QStringLiteral("Close PhotoCard First."),
                              QStringLiteral("Different album slideshow is open. Close it first."), QString()))
        return;
    if (m_thumbnails) {
        if (m_thumbnails->SelectionID() != album) {
            app::inform(windowTitle(), QStringLiteral("Close previously opened Album Thumbnail first."),
                        app::Icon::Information);
            return;
        }
        m_thumbnails->raise();
        m_thumbnails->activateWindow();
        return;
    }
    // No thumbnails window is opened for an album with no photos.
    if (catalogue::albumPhotoCount(album) == 0) {
        app::inform(windowTitle(), QStringLiteral("Album is empty"), app::Icon::Information);
        return;
    }
    m_thumbnails = new AlbumThumbnailsWindow(album, selectedAlbumName());
    m_thumbnails->show();
    m_thumbnails->load();
}

void AlbumTabsWindow::mnuAlbumCardOpen()
{
    const QString album = selectedAlbum();
    // showAlbumCard is called only when it is set.
    if (!album.isEmpty() && app::ctx().showAlbumCard)
        app::ctx().showAlbumCard(album);
}

void AlbumTabsWindow::renameAlbum()
{
    const int row = m_model->rowOf(selectedAlbum());
    if (row < 0)
        return;
    const std::optional<QString> name = app::dialogs().input(
        {QStringLiteral("Rename Album"), QStringLiteral("Enter Album name"), m_model->album(row).name});
    // A cancelled dialog or an empty name changes nothing.
    if (!name || name->isEmpty())
        return;
    // The icon is renamed in place; it takes its place in name order at the next refresh.
    catalogue::renameAlbum(m_model->album(row).selectionId, *name);
    // The icon shows the name cut by cutName.
    m_model->setName(row, catalogue::cutName(*name));
}

void AlbumTabsWindow::moveAlbum()
{
    const QString album = selectedAlbum();
    // Moving needs at least two dividers.
    if (album.isEmpty() || m_tabs->count() < 2)
        return;
    QStringList captions;
    for (int i = 0; i < m_tabs->count(); ++i)
        captions << m_tabs->tabText(i);
    const std::optional<int> target = chooseDivider(captions);
    // An answer outside the tabs is ignored.
    if (!target || *target < 0 || *target >= m_tabs->count())
        return;
    catalogue::moveAlbum(album, tabIdAt(*target));
    RefreshTab();
}

void AlbumTabsWindow::changeAlbumIcon()
{
    const int row = m_model->rowOf(selectedAlbum());
    if (row < 0)
        return;
    const QString path = chooseAlbumImage();
    if (path.isEmpty())
        return;
    catalogue::setAlbumImage(m_model->album(row).selectionId, path);
    m_model->setImage(row, path);
}

void AlbumTabsWindow::deleteAlbum()
{
    const QString album = selectedAlbum();
    if (album.isEmpty())
        return;
    if (!app::askBeforeDestroying(QStringLiteral("Delete Album"), QStringLiteral("ARE SURE")))
        return;
    catalogue::deleteAlbum(album);
    RefreshTab();
}

void AlbumTabsWindow::renameDivider()
{
    const int position = m_tabs->currentIndex();
    if (position < 0)
        return;
    const std::optional<QString> name = app::dialogs().input(
        {QStringLiteral("Rename Folder"), QStringLiteral("Enter Folder name"), m_tabs->tabText(position)});
    if (!name || name->isEmpty())
        return;
    catalogue::renameDivider(tabIdAt(position), *name);
    m_tabs->setTabText(position, catalogue::cutName(*name));
}

void AlbumTabsWindow::addDivider()
{
    // The new divider gets an empty caption and is not selected.
    const QString id = catalogue::addDivider();
    m_tabs->setTabData(m_tabs->addTab(QString()), id);
}

void AlbumTabsWindow::deleteDivider()
{
    const int position = m_tabs->currentIndex();
    if (position < 0)
        return;
    // The last divider cannot be deleted.
    if (m_tabs->count() == 1) {
        app::inform(windowTitle(), QStringLiteral("You can't delete all the Dividers"), app::Icon::None);
        return;
    }
    if (!app::askBeforeDestroying(windowTitle(), QStringLiteral("Delete the selected Album Divider"), app::Icon::None))
        return;
    const QString tabId = tabIdAt(position);
    // A second confirmation is asked only when the divider holds albums.
    if (!catalogue::albumsOnDivider(tabId).isEmpty()
        && !app::askBeforeDestroying(
            windowTitle(),
            QStringLiteral(
                "Album divider contains Albums\nDeleting it will permanently delete albums currently on the album "
                "divider\nDo you want to delete the album divider ?")))
        return;
    catalogue::deleteDivider(tabId);
    m_tabs->removeTab(position); // selects a remaining tab, which shows its albums
}

} // namespace snv::album

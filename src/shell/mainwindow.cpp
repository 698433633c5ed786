/*
 * Builds the frameless toolbar window that starts the program's tools and commands and governs the
 * data set's life around them. The constructor builds the caption strip, the toolbar and its
 * menus, then wires every toolbar action and menu item by object name in connectCommands, and the
 * image explorer's and viewer's signals to the photo-card functions in connectExplorer. Work that
 * replaces the data set's files (compaction, restore) runs inside withDataSetWindowsClosed, which
 * notes the windows showing and opens them again afterwards. openAfterStart reopens the tools left
 * open at the last exit; closeEvent records them, closes every other window, may back up, and
 * closes the data set before quitting.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "album/albumwindows.h"
#include "album/albumtabswindow.h"
#include "app/appcontext.h"
#include "app/settings.h"
#include "ui/busycursor.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"
#include "compactwindow.h"
#include "components/imageexplorer.h"
#include "components/imagesorter.h"
#include "components/imageviewer.h"
#include "components/notesbinder.h"
#include "components/printpreview.h"
#include "components/thumbnaildecoder.h"
#include "components/thumbnailframe.h"
#include "components/toolset.h"
#include "components/toolwindow.h"
#include "contentpassword.h"
#include "app/dialogs.h"
#include "datasetopening.h"
#include "imagechecks.h"
#include "intake/fingerprintjob.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/datasetbackup.h"
#include "data/datasetrestore.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"
#include "data/reportfailures.h"
#include "library/libraries.h"
#include "links.h"
#include "maintenancewindow.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "photocardevents.h"
#include "photocardwindowport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <functional>
#include <QScreen>
#include <QGuiApplication>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace snv::shell {

namespace {

// The number under which this window's position is stored and restored.
constexpr int PlacementNumber = 18;

// Each button shows the desktop theme's icon of its freedesktop name, else our own.
struct ToolbarButton {
    const char *key;
    const char *toolTip;
    const char *themeIcon;
    const char *ownIcon;
    const char *spokenName; // what a screen reader calls the button
};

// The order here is the toolbar's left-to-right order. The key becomes the action's object name
// for toolbarAction, and for Tools, Mail, Library and Help it also names the drop-down menu "mnu"
// plus the key. spokenName doubles as the action's text.
constexpr ToolbarButton toolbarButtons[] = {
    {"PhotoCard", "PhotoCard", "image-x-generic", "photocard", "PhotoCard"},
    {"AlbumCard", "AlbumCard", "x-office-address-book", "albumcard", "AlbumCard"},
    {"Album", "Albums", "folder-pictures", "albums", "Albums"},
    {"Explorer", "Image Explorer Tool", "system-file-manager", "explorer", "Image Explorer"},
    {"Notes", "Notes Pad Tool", "accessories-text-editor", "notes", "Notes"},
    {"Print", "Image Pad Tool", "document-print-preview", "print", "Print Preview"},
    {"ImageSort", "Image Sorting Tool", "view-sort-ascending", "imagesort", "Image Sorter"},
    {"Tools", "Tools", "preferences-system", "tools", "Tools"},
    {"Mail", "Open Mail or Internet Browser", "internet-mail", "mail", "Mail or Web"},
    {"Library", "Occasion / Content Names Library", "accessories-dictionary", "library", "Libraries"},
    {"Help", "", "help-browser", "help", "Help"},
};

QIcon buttonIcon(const ToolbarButton &b)
{
    // The fallback resource path is built from ownIcon, so the PhotoCard button falls back to
    // ":/toolbar/photocard.png" when the theme lacks its icon name.
    return QIcon::fromTheme(QString::fromLatin1(b.themeIcon),
                            QIcon(QStringLiteral(":/toolbar/%1.png").arg(QString::fromLatin1(b.ownIcon))));
}

// Kept above every other window only when asked for: it would cover the windows it opens.
bool toolbarOnTop()
{
    // Only "1", after trimming, turns it on; a settings read that fails counts as off.
    try {
        return app::GetSetting(app::ctx().appTitle, QStringLiteral("Toolbar"), QStringLiteral("AlwaysOnTop"),
                               QStringLiteral("0"))
                   .trimmed()
            == QLatin1String("1");
    } catch (const app::SettingsError &) {
        return false;
    }
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_tools(std::make_unique<components::ToolSet>(app::ctx().appTitle, app::ctx().dataPath)),
      m_card(makePhotoCardPort()), m_fingerprints(new intake::FingerprintJob(this))
{
    setObjectName(QStringLiteral("frmToolbar"));
    // The shared context keeps this window as the main toolbar.
    app::ctx().mainToolbar = this;
    setWindowTitle(app::ctx().appTitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The caption must exist before showBackupStatus writes into its label, and the toolbar and
    // menus before connectCommands, whose lookups by name would otherwise find no actions.
    layout->addWidget(buildCaption());
    layout->addWidget(buildToolbar());
    buildMenus();
    album::installAlbumWindows();
    connectCommands();
    connectExplorer();
    ui::installHelpKey(this, ui::helpcontext::MainWindow);
    showBackupStatus();
    // The window is fixed at its laid-out size hint; toggleReduced later changes only the fixed
    // height.
    adjustSize();
    setFixedSize(sizeHint());
    // Staying on top is applied only when the setting asks for it.
    setWindowFlag(Qt::WindowStaysOnTopHint, toolbarOnTop());
    // A stored position wins; otherwise the window goes to the top-left of the primary screen's
    // available area.
    if (ui::hasStoredPlacement(PlacementNumber))
        ui::restoreWindowPlacement(this, PlacementNumber, ui::Placement::Position);
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft()); // the tools opened at a first start go below it
    // Thumbnails made through the shared context use the thumbnail frame's size.
    app::ctx().makeThumbnail = [](QIODevice &image) {
        return components::encodedThumbnail(image, components::ThumbnailFrame::thumbnailSize());
    };

    data::Database &db = data::currentDataSet().db();
    try {
        // The key is written only when empty, so an existing key is never replaced; after an
        // EngineError the value stays empty and is tried again on the next start.
        if (data::ParameterValue(db, data::parameter::PcfKey).isEmpty())
            data::ParameterValue(db, data::parameter::PcfKey, data::defaultPcfKey());
    } catch (const data::EngineError &) {
        // Not stored now (a full disk): the next start stores it.
    }
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::buildCaption()
{
    // The caption takes the Highlight colour, and its event filter lets it drag the window, open
    // the caption menu and reduce the window on double-click.
    m_caption = new QWidget(this);
    m_caption->setObjectName(QStringLiteral("picCaption"));
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Highlight);
    m_caption->installEventFilter(this);
    auto *title = new QLabel(app::ctx().appTitle, m_caption);
    title->setForegroundRole(QPalette::HighlightedText);
    // The labels let mouse presses through, so a press on the title or on the status still reaches
    // the caption's filter.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(m_caption);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(title, 1);
    m_backupStatus = new QLabel(m_caption);
    m_backupStatus->setObjectName(QStringLiteral("lblBackup"));
    m_backupStatus->setForegroundRole(QPalette::HighlightedText);
    m_backupStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_backupStatus);
    // Right to left as on screen: minimise, reduce/restore, close.
    const QList<std::pair<QString, QString>> buttons{{QStringLiteral("r"), QStringLiteral("Close Snapvale")},
                                                     {QStringLiteral("3"), QStringLiteral("Close Toolbar")},
                                                     {QStringLiteral("6"), QStringLiteral("Minimize Toolbar")}};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *b = new QToolButton(m_caption);
        b->setObjectName(QStringLiteral("cmdCaption"));
        // The Index property is 1-based: 1 closes, 2 reduces or restores, 3 minimises, matching
        // setCaptionButton's index and the connections below.
        b->setProperty("Index", i + 1);
        b->setAutoRaise(true);
        m_captionButtons << b;
        // The button has just been appended, so setCaptionButton finds it at this index.
        setCaptionButton(i + 1, buttons.at(i).first, buttons.at(i).second);
    }
    // Adding last to first makes the row read minimise, reduce, close from left to right.
    for (int i = int(m_captionButtons.size()) - 1; i >= 0; --i)
        row->addWidget(m_captionButtons.at(i));
    connect(m_captionButtons.at(0), &QToolButton::clicked, this, &QWidget::close);
    connect(m_captionButtons.at(1), &QToolButton::clicked, this, &MainWindow::toggleReduced);
    connect(m_captionButtons.at(2), &QToolButton::clicked, this, &QWidget::showMinimized);
    return m_caption;
}

// The caption buttons keep their symbol-font codes ("r" close, "3"/"4" reduce/restore,
// "6" minimise) as a property and show the matching symbol.
void MainWindow::setCaptionButton(int index, const QString &symbol, const QString &toolTip)
{
    // Each code maps to the character shown on the button; a code missing from the table gives an
    // empty text.
    static const QHash<QString, QString> glyphs{{QStringLiteral("r"), QStringLiteral("\u2715")},
                                                {QStringLiteral("3"), QStringLiteral("\u25C0")},
                                                {QStringLiteral("4"), QStringLiteral("\u25B6")},
                                                {QStringLiteral("6"), QStringLiteral("\u25BC")}};
    // The index is 1-based, so setCaptionButton(2, ...) changes the reduce/restore button.
    QToolButton *b = m_captionButtons.at(index - 1);
    b->setProperty("Symbol", symbol);
    b->setText(glyphs.value(symbol));
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip);
}

QWidget *MainWindow::buildToolbar()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("picToolbar"));
    // The body shares the caption's filter, found by its object name: a left press drags the
    // window, a right press opens the caption menu.
    frame->installEventFilter(this);
    m_toolbar = new QToolBar(frame);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setIconSize(QSize(24, 24));
    for (const ToolbarButton &b : toolbarButtons) {
        // The spoken name is also the action's text; the tooltip is set apart, and Help's is
        // empty.
        QAction *action = m_toolbar->addAction(buttonIcon(b), QString::fromLatin1(b.spokenName));
        action->setObjectName(QString::fromLatin1(b.key));
        action->setToolTip(QString::fromLatin1(b.toolTip));
        QWidget *button = m_toolbar->widgetForAction(action);
        button->setAccessibleName(QString::fromLatin1(b.spokenName));
        button->setFocusPolicy(Qt::StrongFocus); // reachable with Tab, pressed with Space
    }
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 50, 0); // the toolbar's width plus a margin, as the window is laid out
    row->addWidget(m_toolbar);
    return frame;
}

QMenu *MainWindow::addMenu(const QString &name, const QString &title, const QList<std::pair<QString, QString>> &items)
{
    auto *menu = new QMenu(title, this);
    menu->setObjectName(name);
    for (const auto &[itemName, caption] : items) {
        // An empty caption makes a separator, yet it still gets its name, such as mnuHelpBar1.
        QAction *action = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(itemName);
    }
    // Menus are kept in m_menus so that menu and menuItem can find them by name.
    m_menus << menu;
    return menu;
}

void MainWindow::buildMenus()
{
    // The Caption menu opens on a right-click; Mail, Library, Tools and Help are the drop-downs of
    // the same-named toolbar buttons.
    addMenu(QStringLiteral("mnuCaption"), QStringLiteral("Caption"),
            {{QStringLiteral("mnuCaptionReduce"), QStringLiteral("&Reduce")},
             {QStringLiteral("mnuCaptionMinimize"), QStringLiteral("&Minimize")},
             {QStringLiteral("mnuCaptionClose"), QStringLiteral("&Close")}});
    addMenu(QStringLiteral("mnuMail"), QStringLiteral("Mail"),
            {{QStringLiteral("mnuTellAFriend"), QStringLiteral("Tell A &Friend")},
             {QStringLiteral("mnuNewEmail"), QStringLiteral("&Mail Message")},
             {QStringLiteral("mnuInternetBrowser"), QStringLiteral("&Internet Browser")}});
    addMenu(QStringLiteral("mnuLibrary"), QStringLiteral("Library"),
            {{QStringLiteral("mnuOccasionLibrary"), QStringLiteral("Occasion")},
             {QStringLiteral("mnuContentLibrary"), QStringLiteral("Content Names")}});
    addMenu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"),
            {{QStringLiteral("mnuToolsMaintenance"), QStringLiteral("&Maintenance...")},
             {QStringLiteral("mnuToolsFingerprint"), QStringLiteral("&Fingerprint All Images")},
             {QStringLiteral("mnuToolsVerify"), QStringLiteral("&Verify All Images")},
             {QStringLiteral("mnuToolsFindMissing"), QStringLiteral("Find &Missing Images")},
             {QStringLiteral("mnuEnablePassword"), QStringLiteral("Enable Content &Password")},
             {QStringLiteral("mnuChangePassword"), QStringLiteral("&Change Content Password")}});
    addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
            {{QStringLiteral("mnuHelpTopic"), QStringLiteral("&Contents")},
             {QStringLiteral("mnuHelpBar1"), QString()},
             {QStringLiteral("mnuWWWHomepage"), QStringLiteral("Snapvale on the &Web")},
             {QStringLiteral("mnuHelpAbout"), QStringLiteral("&About")}});
}

QMenu *MainWindow::menu(const QString &name) const
{
    // A linear search by object name gives the first match, or null; callers use the result
    // directly, so each name passed must be one buildMenus made.
    for (QMenu *m : m_menus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

QAction *MainWindow::toolbarAction(const QString &key) const
{
    // Found by the key from toolbarButtons; null when no action has that name.
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

QAction *MainWindow::menuItem(const QString &name) const
{
    // Searches every menu in creation order, separators included, and gives the first match.
    for (QMenu *m : m_menus)
        for (QAction *a : m->actions())
            if (a->objectName() == name)
                return a;
    return nullptr;
}

// A drop-down menu opens at the left edge of its button, just below the toolbar.
void MainWindow::dropDown(const QString &toolbarKey, QMenu *menu)
{
    // toolbarKey must name an existing action, as its button is used without a check.
    QWidget *button = m_toolbar->widgetForAction(toolbarAction(toolbarKey));
    // The x is the button's left edge and the y the toolbar's bottom, both in this window's
    // coordinates, before mapping to the screen.
    const QPoint below(button->mapTo(this, QPoint(0, 0)).x(),
                       m_toolbar->mapTo(this, QPoint(0, m_toolbar->height())).y());
    menu->popup(mapToGlobal(below));
}

void MainWindow::connectCommands()
{
    // Every command reports its own failures; none reaches the event loop.
    auto on = [this](QAction *action, auto slot) {
        // Each command runs inside ReportFailures under the area "Snapvale, " plus the action's
        // object name, such as "Snapvale, mnuToolsVerify".
        connect(action, &QAction::triggered, this, [this, action, slot] {
            data::ReportFailures(QStringLiteral("Snapvale, ") + action->objectName(), [this, slot] {
                // Chosen at compile time: member pointers such as &MainWindow::toggleReduced or
                // &QWidget::showMinimized are called on this, lambdas directly.
                if constexpr (std::is_member_function_pointer_v<decltype(slot)>)
                    (this->*slot)();
                else
                    slot();
            });
        });
    };
    on(toolbarAction(QStringLiteral("PhotoCard")), [this] { m_card->showCard(); });
    on(toolbarAction(QStringLiteral("AlbumCard")), [] { album::ShowAlbumCardWindow(); });
    on(toolbarAction(QStringLiteral("Album")), [this] { showAlbums(); });
    on(toolbarAction(QStringLiteral("Explorer")), [this] {
        // The busy cursor stays for as long as the tool window takes to open.
        ui::BusyCursor busy;
        m_tools->explorer().show();
    });
    on(toolbarAction(QStringLiteral("Notes")), [this] {
        ui::BusyCursor busy;
        m_tools->notes().show();
    });
    on(toolbarAction(QStringLiteral("Print")), [this] {
        ui::BusyCursor busy;
        m_tools->printPreview().show();
    });
    on(toolbarAction(QStringLiteral("ImageSort")), [this] {
        ui::BusyCursor busy;
        // The sorter's show takes an argument, here 0.
        m_tools->sorter().show(0);
    });
    // Each of these buttons opens the menu named "mnu" plus its key below itself, so Mail opens
    // mnuMail; the key points at a string literal, which lasts for the whole run.
    for (const char *key : {"Tools", "Mail", "Library", "Help"})
        on(toolbarAction(QString::fromLatin1(key)),
           [this, key] { dropDown(QString::fromLatin1(key), menu(QStringLiteral("mnu") + QString::fromLatin1(key))); });

    on(menuItem(QStringLiteral("mnuCaptionReduce")), &MainWindow::toggleReduced);
    on(menuItem(QStringLiteral("mnuCaptionMinimize")), &QWidget::showMinimized);
    on(menuItem(QStringLiteral("mnuCaptionClose")), &QWidget::close);
    on(menuItem(QStringLiteral("mnuTellAFriend")), [] { openLink(tellAFriendLink(), LinkKind::Mail); });
    on(menuItem(QStringLiteral("mnuNewEmail")), [] { openLink(QStringLiteral("mailto:"), LinkKind::Mail); });
    on(menuItem(QStringLiteral("mnuInternetBrowser")),
       [] { openLink(QStringLiteral("about:blank"), LinkKind::Browser); });
    on(menuItem(QStringLiteral("mnuWWWHomepage")), [] { openLink(HomePage, LinkKind::Browser); });
    on(menuItem(QStringLiteral("mnuHelpTopic")), [] { ui::ShowHelpContents(); });
    on(menuItem(QStringLiteral("mnuHelpAbout")), &MainWindow::showAbout);
    on(menuItem(QStringLiteral("mnuOccasionLibrary")), [this] { library::showOccasionLibrary(this); });
    on(menuItem(QStringLiteral("mnuContentLibrary")), [this] { library::showPeopleLibrary(this); });
    on(menuItem(QStringLiteral("mnuToolsMaintenance")), &MainWindow::showMaintenance);
    on(menuItem(QStringLiteral("mnuToolsFingerprint")), [this] { showFingerprintWindow(this, *m_fingerprints); });
    on(menuItem(QStringLiteral("mnuToolsVerify")), [this] { showVerifyImages(this, *m_card); });
    on(menuItem(QStringLiteral("mnuToolsFindMissing")), [this] { showFindMissingImages(this, *m_card); });
    // The item's text is replaced with whatever toggleContentProtection returns.
    on(menuItem(QStringLiteral("mnuEnablePassword")),
       [this] { menuItem(QStringLiteral("mnuEnablePassword"))->setText(toggleContentProtection()); });
    on(menuItem(QStringLiteral("mnuChangePassword")), [] { changeContentPassword(); });
}

void MainWindow::connectExplorer()
{
    components::ImageExplorer &explorer = m_tools->explorer();
    // The card reference is captured by the lambdas below in place of the pointer.
    PhotoCardPort &card = *m_card;
    const QString area = QStringLiteral("Snapvale, Image Explorer");
    connect(&explorer, &components::ImageExplorer::imageRenamed, this,
            [area](const QString &oldFile, const QString &oldFolder, const QString &newFile, const QString &newFolder) {
                // Each explorer notification runs inside ReportFailures under the Image Explorer
                // area, so a failure is reported rather than thrown back into the explorer's emit.
                data::ReportFailures(area, [&] { imageRenamed(oldFile, oldFolder, newFile, newFolder); });
            });
    connect(&explorer, &components::ImageExplorer::imageDeleted, this,
            [area](const QString &file, const QString &folder) {
                data::ReportFailures(area, [&] { imageDeleted(file, folder); });
            });
    // m_addAnotherForAll is handed by pointer to each photoCardAdd of a run and cleared when the
    // explorer reports the run done, so the next run starts without it.
    connect(&explorer, &components::ImageExplorer::photoCardAddDone, this, [this] { m_addAnotherForAll.reset(); });
    connect(&explorer, &components::ImageExplorer::photoCardAdd, this,
            [this, &card, area](const QString &file, const QString &folder, bool quiet) {
                data::ReportFailures(area, [&] {
                    photoCardAdd(card, file, folder, quiet, windowTitle(), &m_addAnotherForAll);
                });
            });
    // Signals that carry an answer by reference use a direct connection, so the slot writes the
    // answer before the emit returns and the explorer can read it; exists is true when the count
    // is at least 1.
    connect(
        &explorer, &components::ImageExplorer::photoCardExist, this,
        [area](const QString &file, const QString &folder, bool &exists) {
            data::ReportFailures(area, [&] { exists = photoCardCount(file, folder) > 0; });
        },
        Qt::DirectConnection);
    connect(
        &explorer, &components::ImageExplorer::photoCardCount, this,
        [area](const QString &file, const QString &folder, int &count) {
            data::ReportFailures(area, [&] { count = photoCardCount(file, folder); });
        },
        Qt::DirectConnection);
    connect(
        &explorer, &components::ImageExplorer::photoCardID, this,
        [area](const QString &file, const QString &folder, QString &id) {
            // The id goes in through the reference and is replaced with photoCardId's result.
            data::ReportFailures(area, [&] { id = photoCardId(file, folder, id); });
        },
        Qt::DirectConnection);
    connect(&explorer, &components::ImageExplorer::photoCardOpen, this,
            [&card, area](const QString &id) { data::ReportFailures(area, [&] { photoCardOpen(card, id); }); });
    connect(&m_tools->viewer(), &components::ImageViewer::thumbNav, this, [&card](int direction) {
        // The viewer's thumbnail navigation moves the photo card by the given direction.
        data::ReportFailures(QStringLiteral("Snapvale, Image Viewer"), [&] { thumbNav(card, direction); });
    });
}

void MainWindow::toggleReduced()
{
    // m_resizing is true only while the height changes.
    m_resizing = true;
    QWidget *toolbarFrame = m_toolbar->parentWidget();
    if (!m_reduced) {
        // The full height is noted before shrinking so that restoring returns to it exactly.
        m_fullHeight = height();
        // The toolbar goes out of the layout, so that the strip keeps its own height.
        toolbarFrame->hide();
        const QMargins frame = layout()->contentsMargins();
        // The reduced height is the caption's hinted height plus the layout's top and bottom
        // margins of 1 each, so a caption hint of 20 gives 22.
        setFixedHeight(m_caption->sizeHint().height() + frame.top() + frame.bottom());
        // Button 2 switches to the restore code and tooltip; the other branch switches it back.
        setCaptionButton(2, QStringLiteral("4"), QStringLiteral("Open Toolbar"));
    } else {
        toolbarFrame->show();
        setFixedHeight(m_fullHeight);
        setCaptionButton(2, QStringLiteral("3"), QStringLiteral("Close Toolbar"));
    }
    m_reduced = !m_reduced;
    m_resizing = false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The caption is matched by pointer and the toolbar frame by object name.
    if (watched == m_caption || watched->objectName() == QLatin1String("picToolbar")) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *press = static_cast<QMouseEvent *>(event);
            // startSystemMove needs a native window; without one the press goes on to default
            // handling.
            if (press->button() == Qt::LeftButton && windowHandle()) {
                windowHandle()->startSystemMove(); // dragging by the strip or the body
                return true;
            }
            if (press->button() == Qt::RightButton) {
                // A right-click anywhere on the strip or the body opens the caption menu at the
                // cursor.
                menu(QStringLiteral("mnuCaption"))->popup(press->globalPosition().toPoint());
                return true;
            }
        }
        // Only the caption reduces on double-click; double-clicks on the body pass on.
        if (event->type() == QEvent::MouseButtonDblClick && watched == m_caption) {
            toggleReduced();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::withDataSetWindowsClosed(const std::function<QStringList()> &work)
{
    m_fingerprints->cancel(); // reads store files that compaction or a restore replaces
    // These states are read before the work runs, as the work closes the windows.
    const bool explorerOpen = m_tools->explorer().isOpen();
    const bool printOpen = m_tools->printPreview().isOpen();
    const photocard::PhotoCardWindow *card = photocard::photoCardWindow(false);
    // The card's id is noted only when a card window exists; empty otherwise.
    const QString shownCard = card ? card->currentPhotoId() : QString();
    // The work returns the object names of the windows it closed.
    const QStringList closed = work();
    if (!app::ctx().dataSet)
        return; // not opened again: told already
    // What closed for the work opens again.
    if (explorerOpen)
        m_tools->explorer().show();
    if (printOpen)
        m_tools->printPreview().show();
    // The card window reopens only when the work reports "frmPhotoCard" closed, and is then turned
    // back to the card it showed.
    if (closed.contains(QStringLiteral("frmPhotoCard"))) {
        m_card->showCard();
        if (!shownCard.isEmpty())
            photoCardOpen(*m_card, shownCard); // back at the card it showed
    }
}

void MainWindow::compactDataFile()
{
    // The Maintenance window is passed as a window to keep; the callback given beside it closes
    // the explorer and print preview.
    const QList<QWidget *> kept{m_maintenance.data()};
    withDataSetWindowsClosed([this, &kept] {
        CompactWindow window(
            this,
            [this] {
                m_tools->explorer().close();
                m_tools->printPreview().close();
            },
            kept);
        // Modal; its list of closed windows goes back to withDataSetWindowsClosed so that they
        // reopen.
        window.exec();
        return window.closedWindows();
    });
}

void MainWindow::restoreBackup(const QString &folder)
{
    withDataSetWindowsClosed([this, &folder] {
        QStringList closed;
        // The tools close first; withDataSetWindowsClosed has already noted whether they were
        // open.
        m_tools->explorer().close();
        m_tools->printPreview().close();
        // This window and the Maintenance window are left out; if any other window stays open, the
        // data set is left untouched and the names closed so far are returned for reopening.
        if (!CloseDataSetWindows({this, m_maintenance.data()}, closed))
            return closed;
        // The data set is closed and released before its files are replaced.
        if (app::ctx().dataSet)
            app::ctx().dataSet->close();
        app::ctx().dataSet.reset();
        // A failing restore is reported, not thrown, so the data set is opened again either way.
        const bool restored = data::ReportFailures(QStringLiteral("Snapvale, Restore."),
                                                   [&folder] { data::RestoreDataSetFiles(folder); });
        OpenDataSet(false);
        // The success message shows only when the files were restored and reopening produced a
        // data set.
        if (restored && app::ctx().dataSet)
            app::inform(QStringLiteral("Maintenance"),
                        QStringLiteral("The backup was restored, and Snapvale now works on it. The data set as it was "
                                       "before is kept as the backup \"Before restore\"."));
        return closed;
    });
    // The caption's status is read again after the data set has changed under it.
    showBackupStatus();
}

void MainWindow::showMaintenance()
{
    // The commands route compaction and restore back to this window, and each relisting refreshes
    // the caption's backup status.
    MaintenanceWindow window(this,
                             {[this] { compactDataFile(); }, [this](const QString &folder) { restoreBackup(folder); },
                              [this] { showBackupStatus(); }});
    // Noted so that compaction and restore can keep this window open while closing the others.
    m_maintenance = &window;
    // Modal: the window lives on this stack and is destroyed when the method returns.
    window.exec();
    showBackupStatus();
}

void MainWindow::showBackupStatus()
{
    bool warning = false;
    QString text;
    // If reading the status fails, the text stays empty and warning stays false.
    data::ReportFailures(QStringLiteral("Snapvale, Maintenance."), [&] { text = BackupStatusText(&warning); });
    m_backupStatus->setText(text);
    // The tooltip and the bold face mark the warning case: no good backup, or one older than 30
    // days.
    m_backupStatus->setToolTip(warning
                                   ? QStringLiteral("Back up from Tools, Maintenance: a disk can fail without warning.")
                                   : QStringLiteral("The last backup that passed its test"));
    QFont font = m_backupStatus->font();
    font.setBold(warning);
    m_backupStatus->setFont(font);
}

void MainWindow::showAbout()
{
    (new AboutBox(this))->show();
}

album::AlbumTabsWindow *MainWindow::showAlbums()
{
    // The albums window is created on first use and reused afterwards.
    if (!m_albums) {
        m_albums = new album::AlbumTabsWindow;
        // Queued, so compaction starts after the album window's emit has returned rather than
        // inside it.
        connect(m_albums, &album::AlbumTabsWindow::dataSetDamaged, this, &MainWindow::compactDataFile,
                Qt::QueuedConnection);
        // If the dividers fail to load, the new window is closed and callers get null.
        if (!m_albums->loadDividers()) {
            m_albums->close();
            return nullptr;
        }
    }
    // Showing, raising and activating also brings an already open window forward.
    m_albums->show();
    m_albums->raise();
    m_albums->activateWindow();
    return m_albums;
}

bool MainWindow::openAfterStart()
{
    // With content protection on, the menu item takes its enabled caption and the user must be
    // admitted; a refusal returns false before any tool opens.
    if (contentProtectionOn()) {
        menuItem(QStringLiteral("mnuEnablePassword"))->setText(enablePasswordCaption(true));
        if (!admitAtStart())
            return false;
    }
    // Tool windows open at the last exit open again; a failure leaves the rest to open.
    const auto loaded = [](const char *key, const char *fallback) {
        try {
            // The setting counts as open only when it reads "1" after trimming; the fallback
            // applies when it is unset, and any exception counts as closed.
            return app::GetSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QString::fromLatin1(key),
                                   QString::fromLatin1(fallback))
                       .trimmed()
                == QLatin1String("1");
        } catch (...) {
            return false;
        }
    };
    QList<std::pair<components::ToolWindow *, std::function<void()>>> opening;
    // On a first start the explorer, notes and sorter open, while print preview and the albums do
    // not.
    if (loaded("ImageExplorer", "1"))
        opening.append({&m_tools->explorer(), [this] { m_tools->explorer().show(); }});
    if (loaded("PrintPreview", "0"))
        opening.append({&m_tools->printPreview(), [this] { m_tools->printPreview().show(); }});
    if (loaded("QRN", "1"))
        opening.append({&m_tools->notes(), [this] { m_tools->notes().show(); }});
    if (loaded("ISort", "1"))
        opening.append({&m_tools->sorter(), [this] { m_tools->sorter().show(0); }});
    QList<components::ToolWindow *> tools;
    for (const auto &tool : opening)
        tools << tool.first;
    // Tools are placed before they are shown, so that on a first start they appear side by side
    // instead of stacked.
    placeNewTools(tools);
    for (const auto &tool : opening) {
        try {
            tool.second();
        } catch (...) {}
    }
    // The albums open last, and a failure there is ignored like the tools'.
    if (loaded("Album", "0")) {
        try {
            showAlbums();
        } catch (...) {}
    }
    return true;
}

// Tools that were never placed (a first start) go side by side beside the toolbar rather than
// on top of one another and of it.
void MainWindow::placeNewTools(const QList<components::ToolWindow *> &tools)
{
    QList<components::ToolWindow *> unplaced;
    for (components::ToolWindow *tool : tools)
        if (!ui::hasStoredPlacement(tool->placementNumber()))
            unplaced << tool;
    // This window's own screen is used, falling back to the primary screen.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (unplaced.isEmpty() || !screen)
        return;
    // Each unplaced tool gets one frame from tiledFrames; with two tools, the first frame goes to
    // the first tool in opening order and the second to the second.
    const QList<QRect> frames = ui::tiledFrames(screen->availableGeometry(), frameGeometry(), int(unplaced.size()));
    for (int i = 0; i < unplaced.size(); ++i)
        ui::setFrameGeometry(unplaced.at(i), frames.at(i));
}

void MainWindow::writeLoadedTools()
{
    // The flags are the "1" and "0" that openAfterStart reads.
    const auto flag = [](bool open) { return open ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString section = QStringLiteral("General\\Loaded");
    app::SaveSetting(app::ctx().appTitle, section, QStringLiteral("ImageExplorer"), flag(m_tools->explorer().isOpen()));
    app::SaveSetting(app::ctx().appTitle, section, QStringLiteral("Printpreview"),
                     flag(m_tools->printPreview().isOpen()));
    app::SaveSetting(app::ctx().appTitle, section, QStringLiteral("QRN"), flag(m_tools->notes().isOpen()));
    app::SaveSetting(app::ctx().appTitle, section, QStringLiteral("ISort"), flag(m_tools->sorter().isOpen()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    try {
        // Whether the albums were open is read from the window registry by the object name
        // frmAlbum.
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Loaded"), QStringLiteral("Album"),
                         ui::IsWindowLoaded(QStringLiteral("frmAlbum")) ? QStringLiteral("1") : QStringLiteral("0"));
        // No position is saved while the window is minimised.
        if (!isMinimized())
            ui::saveWindowPlacement(this, PlacementNumber, ui::Placement::Position);
        // Every other window goes, the last opened first; the tools are told last.
        QList<QPointer<QWidget>> windows;
        // The windows come last opened first and are guarded, so one that closes another is not
        // touched afterwards.
        for (QWidget *window : ui::WindowsLastOpenedFirst())
            windows << window;
        for (const QPointer<QWidget> &window : windows) // closing one may take another with it
            if (window && window != this && window->isVisible() && !qobject_cast<components::ToolWindow *>(window)
                && !window->close()) {
                // Nothing further is saved or closed, and the program keeps running.
                event->ignore(); // a window with unsaved changes asked to stay
                return;
            }
        // The tools' open state is written here, before closeAll below would make every one read
        // as closed.
        writeLoadedTools();
    } catch (const app::SettingsError &) {
        // Preferences that cannot be written must not keep the program from ending.
    }
    // The tools close only after their state has been written.
    m_tools->closeAll();
    // A backup on close runs only with a data set open and one due; a failure is reported and
    // closing goes on.
    if (app::ctx().dataSet && data::BackupOnCloseDue())
        data::ReportFailures(QStringLiteral("Snapvale, Back Up."),
                             [this] { BackUpWithProgress(this, QStringLiteral("On close")); });
    // The data set is closed and released last; then the event is accepted and the application
    // quits.
    if (app::ctx().dataSet)
        app::ctx().dataSet->close();
    app::ctx().dataSet.reset();
    event->accept();
    QApplication::quit();
}

} // namespace snv::shell

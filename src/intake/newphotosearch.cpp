// The new-photo search window.
#include "newphotosearch.h"

#include "exifdates.h"
#include "folderwalk.h"
#include "linkstate.h"
#include "photocardlink.h"
#include "searchchoices.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "app/appcontext.h"
#include "app/settings.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"
#include "components/foldertree.h"
#include "components/imagefiles.h"
#include "components/thumbnailframe.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace snv::intake {

namespace {
// Caption of the confirmation questions that linkToCard asks.
const QString LinkTitle = QStringLiteral("Photo Album");
const QString SubFolderCaption = QStringLiteral("&Search Subfolders");
constexpr int SliceMilliseconds = 8; // the longest a search step keeps the window from answering
constexpr int PlacementNumber = 17;

// The designed size, also the smallest the window can be made (the screen permitting).
constexpr QSize DesignSize(640, 480);

// What the window keeps between uses: its folder, file type and link state.
const QString StateSection = QStringLiteral("Link Image");
const QString FolderKey = QStringLiteral("Folder");
const QString FileTypeKey = QStringLiteral("File Type");
const QString ListTypeKey = QStringLiteral("List Type");

// A settings failure reads as an empty value, which every reader treats as nothing kept.
// restoreChoices then finds no file type and toInt fails, and openingFolder falls back to the
// start folder.
QString keptValue(const QString &key)
{
    try {
        return GetSetting(ctx().appTitle, StateSection, key);
    } catch (const SettingsError &) {
        return {}; // as on the first use
    }
}

void keepValue(const QString &key, const QString &value)
{
    try {
        SaveSetting(ctx().appTitle, StateSection, key, value);
    } catch (const SettingsError &) {
        // Not kept: the next use starts as the first did.
    }
}

// Runs `body` with the flag set, clearing it however the body ends.
template <typename Body> void whileSet(bool &flag, Body body)
{
    // The earlier value is restored rather than false, so a use made while the flag is already
    // set, such as a preview during a subfolder search, leaves it set.
    const bool before = std::exchange(flag, true);
    struct Restore {
        bool &flag;
        bool before;
        // Restoring in a destructor also clears the flag when the body throws.
        ~Restore() { flag = before; }
    } restore{flag, before};
    body();
}
} // namespace

NewPhotoSearch::NewPhotoSearch(PhotoCardLink *card, QWidget *parent)
    : QDialog(parent), m_card(card), m_pattern(fileTypeChoices().constFirst().pattern)
{
    setObjectName(QStringLiteral("frmNewPhoto"));
    // Quiet while building and restoring, so the combo-box signals that restoreChoices raises
    // still set the pattern and index but list nothing before a folder is shown.
    whileSet(m_quiet, [this] {
        buildControls();
        restoreChoices();
    });
    installWindowPlacement(this, PlacementNumber, Placement::PositionAndSize);
    installHelpKey(this, helpcontext::NewPhotoSearch);
    // An empty name starts the window as linking, New PhotoCard or Set/Replace by the card's mode.
    // Callers looking for a lost file set its name afterwards.
    setFileName(QString());
}

NewPhotoSearch::~NewPhotoSearch() = default;

void NewPhotoSearch::buildControls()
{
    m_folders = new shell::FolderTreeModel(this);
    m_tree = new QTreeView;
    shell::setUpFolderTree(m_tree, m_folders);

    m_imgFormat = new QComboBox;
    m_imgFormat->setObjectName(QStringLiteral("cboImgFormat"));
    m_imgFormat->setAccessibleName(tr("File type"));
    // The tooltip only shows each item's pattern. fileTypeChanged takes the pattern from
    // fileTypeChoices by index, so the item order must match that list.
    for (const FileTypeChoice &choice : fileTypeChoices()) {
        m_imgFormat->addItem(choice.text);
        m_imgFormat->setItemData(m_imgFormat->count() - 1, choice.pattern, Qt::ToolTipRole);
    }
    m_imgFormat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_imgFormat->setMinimumContentsLength(24);
    m_listType = new QComboBox;
    m_listType->setObjectName(QStringLiteral("cboListType"));
    m_listType->setAccessibleName(tr("Link state"));
    m_listType->addItems(listTypeChoices());
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setAccessibleName(tr("Image files"));
    m_thumb = new shell::ThumbnailFrame;
    m_thumb->setObjectName(QStringLiteral("Thumb"));
    m_thumb->setAccessibleName(tr("Preview"));
    m_thumb->setMinimumHeight(shell::ThumbnailFrame::thumbnailSize().height() + 40);

    auto *files = new QWidget;
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(m_imgFormat);
    filesLayout->addWidget(m_listType);
    filesLayout->addWidget(m_list, 1);
    filesLayout->addWidget(m_thumb);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_tree);
    splitter->addWidget(files);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);
    m_statusText = new QLabel;
    m_status->addWidget(m_statusText, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buildButtons());
    layout->addWidget(m_status);
    resize(DesignSize);

    // Making a tree folder current is what lists it, and showFolder relies on this.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { folderChanged(m_folders->filePath(index)); });
    connect(m_imgFormat, &QComboBox::currentIndexChanged, this, &NewPhotoSearch::fileTypeChanged);
    connect(m_listType, &QComboBox::currentIndexChanged, this, [this] { refill(); });
    connect(m_list, &QListWidget::currentRowChanged, this, &NewPhotoSearch::showPreview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &NewPhotoSearch::select);
}

QLayout *NewPhotoSearch::buildButtons()
{
    // Each button has autoDefault off, so a focused button does not become the dialog's default.
    const auto button = [this](const char *name, const QString &text, void (NewPhotoSearch::*slot)()) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_select = button("cmdSelect", tr("&Select"), &NewPhotoSearch::select);
    m_close = button("cmdClose", tr("&Close"), &NewPhotoSearch::closeSearch);
    m_wcdOpen = button("cmdWCDOpen", tr("&Browse…"), &NewPhotoSearch::openFileDialog);
    m_wcdOpen->setToolTip(tr("Choose the file with the desktop's file dialog"));
    m_subFolder = button("cmdSubFolder", SubFolderCaption, &NewPhotoSearch::startOrStopSubfolderSearch);
    m_subFolder->setToolTip(QStringLiteral("Click SubFolder to search selected folder sub folder for missing link."));
    auto *row = new QHBoxLayout;
    row->addWidget(m_subFolder);
    row->addWidget(m_wcdOpen);
    row->addStretch(1);
    row->addWidget(m_select);
    row->addWidget(m_close);
    return row;
}

void NewPhotoSearch::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    if (!fileName.isEmpty())
        m_purpose = Purpose::FindMissingFile;
    else
        m_purpose = m_card && m_card->editMode() != CardMode::Viewing ? Purpose::SetReplace : Purpose::NewPhotoCard;
    applyPurpose();
}

void NewPhotoSearch::applyPurpose()
{
    const bool finding = m_purpose == Purpose::FindMissingFile;
    static const QHash<Purpose, QString> captions{
        {Purpose::NewPhotoCard, QStringLiteral("LINK IMAGE - New PhotoCard")},
        {Purpose::SetReplace, QStringLiteral("LINK IMAGE - Set/Replace")},
        {Purpose::FindMissingFile, QStringLiteral("LINK IMAGE - Find Missing File")},
    };
    setWindowTitle(captions.value(m_purpose));
    m_statusText->setText(finding ? QStringLiteral("Select folder, click SubFolder to find file and click Select")
                                  : QStringLiteral("Highlight image file to link and click Select"));
    if (finding) {
        // No entry, then the first: the list follows the forced file type at once.
        m_imgFormat->setCurrentIndex(-1);
        m_imgFormat->setCurrentIndex(0);
    }
    // Finding shows only the subfolder search and locks the file-type and link-state choices;
    // linking shows only Browse.
    m_subFolder->setVisible(finding);
    m_wcdOpen->setVisible(!finding);
    m_imgFormat->setEnabled(!finding);
    m_listType->setEnabled(!finding);
}

QString NewPhotoSearch::currentFolder() const
{
    return m_folders->filePath(m_tree->currentIndex());
}

void NewPhotoSearch::showFolder(const QString &folder)
{
    // A folder the tree model cannot place is ignored, and the list stays as it was.
    const QModelIndex index = m_folders->index(folder);
    if (!index.isValid())
        return;
    // Setting the same index again would emit no currentChanged, so the list is refilled directly.
    if (index == m_tree->currentIndex()) {
        refill();
        return;
    }
    m_tree->setCurrentIndex(index); // lists it through currentChanged
    m_tree->scrollTo(index);
}

QStringList NewPhotoSearch::listedNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row)
        names << m_list->item(row)->text();
    return names;
}

void NewPhotoSearch::folderChanged(const QString &folder)
{
    if (folder != m_lastFolder)
        m_lastFolder = folder;
    // An empty path means no folder is current, so the list and its match folders are emptied.
    if (folder.isEmpty()) {
        m_list->clear();
        m_matchFolders.clear();
        return;
    }
    // While quiet (building, a subfolder search, or moving the tree for a preview), a folder
    // change leaves the list as it is.
    if (!m_quiet)
        refill();
}

void NewPhotoSearch::fileTypeChanged(int index)
{
    // The -1 that applyPurpose passes on the way to index 0 arrives here and is ignored.
    if (index < 0 || index >= fileTypeChoices().size())
        return;
    m_pattern = fileTypeChoices().at(index).pattern;
    refill();
}

void NewPhotoSearch::clearList()
{
    m_list->clear();
    m_matchFolders.clear();
    m_thumb->clear();
}

void NewPhotoSearch::refill()
{
    if (m_quiet)
        return;
    clearList();
    const QString folder = currentFolder();
    if (folder.isEmpty())
        return;
    // A failing listing or lookup leaves whatever had been added before the throw.
    try {
        if (m_purpose == Purpose::FindMissingFile) {
            fillByName(folder);
            // Making the first match current also previews it through currentRowChanged.
            if (m_list->count() > 0)
                m_list->setCurrentRow(0);
        } else {
            fillByLinkState(folder);
        }
    } catch (const std::exception &) {
        // A folder that cannot be listed or looked up shows what the list holds.
    }
}

void NewPhotoSearch::fillByLinkState(const QString &folder)
{
    const QStringList names = filesMatching(folder, m_pattern);
    if (names.isEmpty())
        return;
    // The combo index is cast straight to LinkState, so listTypeChoices must list NotLinked, All
    // and Linked in that order.
    m_list->addItems(namesByLinkState(shell::storedFolderName(folder), names, LinkState(m_listType->currentIndex())));
}

void NewPhotoSearch::fillByName(const QString &folder)
{
    // Any file of the sought name, whatever its type: a card may be linked to any image file.
    for (const QString &name : filesNamed(folder, m_fileName)) {
        m_list->addItem(name);
        // m_matchFolders runs in step with the rows: the file in row n was found in
        // m_matchFolders[n]. Both are cleared together in clearList.
        m_matchFolders << folder;
    }
}

void NewPhotoSearch::showPreview()
{
    m_thumb->clear();
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // In Find Missing File the tree first moves to the folder where the match was found. This
    // happens quietly so that matches from other folders stay listed, and currentFolder then gives
    // that folder for the preview path.
    if (m_purpose == Purpose::FindMissingFile && row < m_matchFolders.size())
        whileSet(m_quiet, [&] { showFolder(m_matchFolders.at(row)); });
    const QString name = m_list->item(row)->text();
    const QString folder = currentFolder();
    const int item = m_thumb->prepare(name, name, folder);
    m_thumb->showFile(item, QDir(folder).filePath(name));
}

void NewPhotoSearch::select()
{
    const int row = m_list->currentRow();
    // Nothing can be chosen while a subfolder search is still running.
    if (row < 0 || m_searching)
        return;
    const QString name = m_list->item(row)->text();
    if (m_purpose == Purpose::FindMissingFile) {
        m_fileName = name; // as found: its letter case may differ from the name sought
        // A row without a recorded folder falls back to the folder shown in the tree.
        m_folderName = shell::storedFolderName(row < m_matchFolders.size() ? m_matchFolders.at(row) : currentFolder());
        accept();
        return;
    }
    linkToCard(name, shell::storedFolderName(currentFolder()));
}

void NewPhotoSearch::linkToCard(const QString &fileName, const QString &folderName)
{
    if (!m_card)
        return;
    // Set/Replace asks only when the card already has a file, and a No leaves the card and the
    // window as they were.
    if (m_purpose == Purpose::SetReplace) {
        const QString existing = m_card->imageFileName();
        if (!existing.isEmpty()
            && !askBeforeDestroying(LinkTitle,
                                    QStringLiteral("Do you want to replace existing ") + existing + QLatin1Char('?'),
                                    Icon::Warning))
            return;
        accept();
    } else {
        if (!askYesNo(LinkTitle, QStringLiteral("Add new Photo Card?"), Answer::Yes, Icon::Warning))
            return;
        accept();
        m_card->newRecord();
        // The card window may refuse (it shows an album): the card on view must keep its file.
        if (m_card->editMode() == CardMode::Viewing)
            return;
    }
    m_card->setLinkedImage(fileName, folderName);
    // Dates from the image are filled in only while the card is in New mode.
    if (m_card->editMode() == CardMode::New)
        prefillCardDates(*m_card, folderName, fileName);
}

void NewPhotoSearch::closeSearch()
{
    stopSearch();
    // An empty file name is how the caller learns that the search was cancelled.
    m_fileName.clear();
    QDialog::reject();
}

// The frame's close button and Escape during a search only stop it; Close stops it and closes.
void NewPhotoSearch::reject()
{
    if (m_searching) {
        stopSearch();
        return;
    }
    closeSearch();
}

void NewPhotoSearch::openFileDialog()
{
    // The window stays hidden while the desktop dialog is open; linkToCard may accept it in that
    // state.
    hide();
    FileRequest request;
    request.mode = FileMode::Open;
    request.filter = fileTypeFilter();
    request.filterIndex = 1;
    request.folder = currentFolder();
    const std::optional<QString> chosen = dialogs().chooseFile(request);
    if (chosen && !chosen->isEmpty())
        linkToCard(FileNameOf(*chosen), shell::storedFolderName(FolderOf(*chosen)));
    // Unless linkToCard accepted the window, it ends as Rejected. This covers a cancelled file
    // dialog and a No to the question, and done is what ends exec for the hidden window.
    if (!isHidden() || result() != QDialog::Accepted)
        done(QDialog::Rejected);
}

void NewPhotoSearch::startOrStopSubfolderSearch()
{
    if (m_searching) {
        stopSearch();
        return;
    }
    // The button text becomes Stop until endSearch gives it back.
    m_subFolder->setText(QStringLiteral("&Stop"));
    startSearch(); // searching from now on, so that a second click stops it
}

void NewPhotoSearch::stopSearch()
{
    if (!m_searching)
        return;
    // This only clears the flag; the pending slice sees it at its loop test and calls endSearch.
    // The button stays disabled until then, so a click cannot start a search before the old one
    // has ended.
    m_searching = false;
    m_subFolder->setEnabled(false);
}

void NewPhotoSearch::startSearch()
{
    m_searching = true;
    // Quiet for the whole search, so that tree moves and combo changes do not clear the matches
    // collected so far.
    m_quiet = true;
    m_walk = std::make_unique<FolderWalk>(currentFolder());
    m_status->showMessage(currentFolder());
    // The first slice runs from the event loop, after this click has returned.
    QTimer::singleShot(0, this, &NewPhotoSearch::searchSlice);
}

// One turn of the search: folders until the slice is used up, then back to the event loop so
// that clicks (Stop among them) are answered.
void NewPhotoSearch::searchSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (m_searching) {
        const std::optional<QString> folder = m_walk->next();
        if (!folder) {
            m_searching = false;
            break;
        }
        fillByName(*folder);
        Q_EMIT folderSearched(*folder);
        // At least one folder is searched per slice, however slow it is. The status shows only the
        // folder a slice ended on; for example, three folders that take 3 ms each end a slice
        // after the third.
        if (slice.elapsed() >= SliceMilliseconds) {
            m_status->showMessage(QDir::toNativeSeparators(*folder));
            QTimer::singleShot(0, this, &NewPhotoSearch::searchSlice);
            return;
        }
    }
    // Reached both when the walk is used up and when stopSearch has cleared m_searching.
    endSearch();
}

void NewPhotoSearch::endSearch()
{
    m_walk.reset();
    m_status->clearMessage();
    m_subFolder->setText(QStringLiteral("&Search Subfolder"));
    m_subFolder->setEnabled(true);
    m_searching = false;
    // The list is not refilled when quiet is lifted, so the matches found stay listed.
    m_quiet = false;
    Q_EMIT searchFinished();
}

void NewPhotoSearch::restoreChoices()
{
    // The type is matched by its text, so a kept type that is no longer a choice is ignored. While
    // quiet, the signal sets m_pattern without listing.
    const int type = m_imgFormat->findText(keptValue(FileTypeKey));
    if (type >= 0)
        m_imgFormat->setCurrentIndex(type); // sets the pattern
    bool ok = false;
    const int listType = keptValue(ListTypeKey).toInt(&ok);
    // A kept index outside the choices (or text that is not a number) leaves the first choice.
    if (ok && listType >= 0 && listType < m_listType->count())
        m_listType->setCurrentIndex(listType);
}

void NewPhotoSearch::keepChoices()
{
    if (m_purpose == Purpose::FindMissingFile)
        return; // its forced file type and the lost file's folder are not the user's choice
    // The file type is stored by its text and the link state by its index, the forms that
    // restoreChoices reads back.
    keepValue(FileTypeKey, m_imgFormat->currentText());
    keepValue(ListTypeKey, QString::number(m_listType->currentIndex()));
    if (!currentFolder().isEmpty())
        keepValue(FolderKey, currentFolder());
}

// The folder a use starts in: a lost file's old folder (or what is left of it), else the folder
// of the last use, else Pictures.
QString NewPhotoSearch::openingFolder() const
{
    // nearestExistingFolder walks up to what is left of the folder, so a lost file's search starts
    // as close to its old place as still exists.
    QString folder = m_purpose == Purpose::FindMissingFile ? shell::nearestExistingFolder(m_folderName)
                                                           : shell::nearestExistingFolder(keptValue(FolderKey));
    return folder.isEmpty() ? shell::startFolder() : folder;
}

void NewPhotoSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The minimum size is set only on the first show. It is the design size cut to the screen's
    // available area less the frame; for example, 1280x400 left on the screen gives 640x400.
    if (!m_opened) {
        m_opened = true;
        QSize smallest = DesignSize;
        if (const QScreen *shownOn = screen())
            smallest = smallest.boundedTo(shownOn->availableGeometry().marginsRemoved(frameMargins(this)).size());
        setMinimumSize(smallest);
        shell::openAtHome(m_tree, m_folders);
        // m_quiet is off here, so moving the tree lists the opening folder through currentChanged.
        showFolder(openingFolder());
    } else {
        refill(); // cards may have been linked since the window was last shown
    }
}

void NewPhotoSearch::hideEvent(QHideEvent *event)
{
    // Every hide keeps the choices, including accept and reject, since done hides the dialog.
    keepChoices();
    QDialog::hideEvent(event);
}

} // namespace snv::intake

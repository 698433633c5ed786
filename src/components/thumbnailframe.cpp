// The thumbnail control.
#include "thumbnailframe.h"
#include "thumbnailloader.h"

#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace snv::components {

namespace {
// The roles start just after Qt::UserRole, so each item stores its own handle, texts, mark and
// decoded size without colliding with Qt's roles.
enum Role { HandleRole = Qt::UserRole + 1, KeyRole, FileRole, FolderRole, MarkedRole, PictureRole };
// About 24 MiB of 128 x 96 pictures: several screens full.
constexpr int DefaultKeptPictures = 500;
// Room around a picture and its name inside a cell, and between cells.
constexpr int CellMargin = 24;
// Subtracted from the grid size to give each item's size hint, leaving this many pixels between
// neighbouring cells.
constexpr int CellGap = 4;

} // namespace

// Items ask the frame for their picture, so that only the pictures drawn lately stay decoded.
class ThumbnailItem : public QListWidgetItem {
public:
    ThumbnailItem(const ThumbnailFrame *frame, const QString &text) : QListWidgetItem(text), m_frame(frame) {}
    // The decoration role is computed on every draw. A cached picture is therefore touched only
    // when its cell is painted, and the QCache in the frame evicts the pictures drawn least
    // recently.
    QVariant data(int role) const override
    {
        if (role == Qt::DecorationRole)
            return m_frame->pictureOf(QListWidgetItem::data(HandleRole).toInt());
        return QListWidgetItem::data(role);
    }

private:
    const ThumbnailFrame *m_frame;
};

// Built once and shared by every cell that has no picture yet.
QIcon ThumbnailFrame::blankPicture()
{
    static const QIcon icon = [] {
        QPixmap blank(thumbnailSize());
        blank.fill(QColor(224, 224, 224));
        return QIcon(blank);
    }();
    return icon;
}

QSize ThumbnailFrame::thumbnailSize()
{
    return {128, 96};
}

QSize ThumbnailFrame::cellSize() const
{
    return cellSizeFor(m_list->font());
}

// Two lines of bold text are reserved because marked items are bold. If the bold line spacing is
// 16, text is 32 and the cell is 128+24 by 96+32+24, that is 152 by 152.
QSize ThumbnailFrame::cellSizeFor(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    const int text = 2 * QFontMetrics(bold).lineSpacing();
    return thumbnailSize() + QSize(CellMargin, text + CellMargin);
}

// The base handler runs first so the widget's font has already changed when the cell size is
// recomputed from it.
void ThumbnailFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCells();
}

// Items are as large as a cell less the gap between cells: a longer name is cut short rather
// than spilling into the row below.
void ThumbnailFrame::fitCells()
{
    const QSize cell = cellSize();
    m_list->setGridSize(cell);
    for (QListWidgetItem *item : std::as_const(m_items))
        item->setSizeHint(cell - QSize(CellGap, CellGap));
}

// Uniform sizes, static movement and batched layout let the list lay out thousands of items
// without measuring each one.
ThumbnailFrame::ThumbnailFrame(QWidget *parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_loader(new ThumbnailLoader(thumbnailSize(), this))
{
    setObjectName(QStringLiteral("ThumbnailFrame"));
    m_list->setObjectName(QStringLiteral("lstThumbnails"));
    m_list->setAccessibleName(tr("Thumbnails"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(thumbnailSize());
    // The grid size is set before any item exists, because prepare reads it to size each new item.
    m_list->setGridSize(cellSize());
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The cost limit counts pictures, since each picture is inserted with a cost of one.
    m_pictures.setMaxCost(DefaultKeptPictures);
    setFocusProxy(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    // Results and the idle signal arrive on this widget's thread, so the item tables are only
    // touched there.
    connect(m_loader, &ThumbnailLoader::decoded, this, &ThumbnailFrame::onDecoded);
    connect(m_loader, &ThumbnailLoader::idle, this, &ThumbnailFrame::loadingFinished);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { Q_EMIT clicked(i->data(KeyRole).toString()); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *i) { Q_EMIT doubleClicked(i->data(KeyRole).toString()); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ThumbnailFrame::onContextMenu);
}

ThumbnailFrame::~ThumbnailFrame() = default;

// The loader is cancelled first. It deletes queued temporary copies and discards results of
// decodes still running, which could otherwise land on items that no longer exist. m_nextHandle is
// not reset, so handles stay unique across clears.
void ThumbnailFrame::clear()
{
    m_loader->cancelAll();
    m_list->clear();
    m_items.clear();
    m_pictures.clear();
    m_keptPictures.clear();
    m_paths.clear();
    m_decoding.clear();
}

// Handles count up from 1 and are never reused, so -1 can mean "no item" everywhere.
int ThumbnailFrame::prepare(const QString &key, const QString &fileName, const QString &folderName)
{
    const int handle = m_nextHandle++;
    auto *item = new ThumbnailItem(this, fileName);
    item->setData(HandleRole, handle);
    item->setData(KeyRole, key);
    item->setData(FolderRole, folderName);
    item->setData(FileRole, fileName);
    item->setToolTip(fileName);
    item->setSizeHint(m_list->gridSize() - QSize(CellGap, CellGap));
    m_list->addItem(item);
    m_items.insert(handle, item);
    return handle;
}

// For an unknown handle the loader never sees the file, so a temporary copy is deleted here. Only
// kept files are remembered in m_paths, because only they can be decoded again after their picture
// is evicted.
void ThumbnailFrame::showFile(int item, const QString &fullPath, FileUse use)
{
    if (!m_items.contains(item)) {
        // The copy was made for this control: nobody else will remove it.
        if (use == FileUse::Temporary)
            QFile::remove(fullPath);
        return;
    }
    if (use == FileUse::Keep)
        m_paths.insert(item, fullPath);
    m_loader->request(item, fullPath, use == FileUse::Temporary);
}

// Clearing m_decoding lets pictureOf ask again later for pictures whose decode was dropped.
void ThumbnailFrame::stopLoading()
{
    m_loader->cancelAll();
    m_decoding.clear();
}

bool ThumbnailFrame::isLoading() const
{
    return m_loader->isBusy();
}

// Deleting the item also removes it from the list. A decode still running for it finds no item in
// onDecoded and is dropped.
void ThumbnailFrame::removeItem(int item)
{
    delete m_items.take(item);
    m_pictures.remove(item);
    m_keptPictures.remove(item);
    m_paths.remove(item);
}

// Emptying PictureRole makes hasPicture false, so pictureOf stops asking to decode the file again.
void ThumbnailFrame::clearPicture(int item)
{
    m_pictures.remove(item);
    m_keptPictures.remove(item);
    m_paths.remove(item);
    if (QListWidgetItem *i = itemOf(item)) {
        i->setData(PictureRole, QVariant());
        m_list->viewport()->update(m_list->visualItemRect(i));
    }
}

void ThumbnailFrame::setItem(int item, const QString &key, const QString &fileName, const QString &folderName)
{
    if (QListWidgetItem *i = itemOf(item)) {
        i->setData(KeyRole, key);
        i->setText(fileName);
        i->setToolTip(fileName);
        i->setData(FileRole, fileName);
        i->setData(FolderRole, folderName);
    }
}

// The mark is stored before the font is changed, so the early return skips the font and
// accessibility updates when nothing changes. The bold font matches the room cellSizeFor reserves
// for marked names.
void ThumbnailFrame::setMarked(int item, bool marked)
{
    QListWidgetItem *i = itemOf(item);
    // A listed folder marks every item, most of them with no change.
    if (!i || i->data(MarkedRole).toBool() == marked)
        return;
    i->setData(MarkedRole, marked);
    QFont font = m_list->font();
    font.setBold(marked);
    i->setFont(font);
    i->setData(Qt::AccessibleDescriptionRole, marked ? tr("Has a PhotoCard") : QString());
}

bool ThumbnailFrame::isMarked(int item) const
{
    const QListWidgetItem *i = itemOf(item);
    return i && i->data(MarkedRole).toBool();
}

int ThumbnailFrame::count() const
{
    return m_list->count();
}

// Walks the rows rather than m_items, because the hash has no order.
QList<int> ThumbnailFrame::items() const
{
    QList<int> handles;
    for (int row = 0; row < m_list->count(); ++row)
        handles << handleOf(m_list->item(row));
    return handles;
}

// A linear scan of the hash. When two items share a key, which one is returned is not defined.
int ThumbnailFrame::findKey(const QString &key) const
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->data(KeyRole).toString() == key)
            return it.key();
    return -1;
}

QString ThumbnailFrame::key(int item) const
{
    return textOf(item, KeyRole);
}
QString ThumbnailFrame::fileName(int item) const
{
    return textOf(item, FileRole);
}
QString ThumbnailFrame::folderName(int item) const
{
    return textOf(item, FolderRole);
}

// PictureRole is set only by onDecoded and survives eviction from the cache. That is how pictureOf
// tells a picture that was let go from one never decoded.
bool ThumbnailFrame::hasPicture(int item) const
{
    return pictureSize(item).isValid();
}

QSize ThumbnailFrame::pictureSize(int item) const
{
    const QListWidgetItem *i = itemOf(item);
    return i ? i->data(PictureRole).toSize() : QSize();
}

// A count below 1 is raised to 1. Only pictures of files read in place are limited, because
// pictures of temporary copies live in m_keptPictures with no bound.
void ThumbnailFrame::setKeptPictures(int count)
{
    m_pictures.setMaxCost(std::max(1, count));
}

int ThumbnailFrame::heldPictures() const
{
    return int(m_pictures.size() + m_keptPictures.size());
}

// The lookup goes cache first, then kept pictures, then a new decode. The decode is requested only
// when the item once had a picture, its path is known and no request is already in flight.
// m_decoding stops each repaint from queueing the same file again. Until the result arrives, the
// cell shows the blank picture.
QIcon ThumbnailFrame::pictureOf(int item) const
{
    if (const QIcon *picture = m_pictures.object(item))
        return *picture;
    if (const auto kept = m_keptPictures.constFind(item); kept != m_keptPictures.cend())
        return *kept;
    // Decoded before and let go since: read it again.
    const auto path = m_paths.constFind(item);
    if (hasPicture(item) && path != m_paths.cend() && !m_decoding.contains(item)) {
        m_decoding.insert(item);
        m_loader->request(item, *path);
    }
    return blankPicture();
}

QString ThumbnailFrame::selectedKey() const
{
    return textOf(selectedItem(), KeyRole);
}
QString ThumbnailFrame::selectedFileName() const
{
    return textOf(selectedItem(), FileRole);
}
QString ThumbnailFrame::selectedFolderName() const
{
    return textOf(selectedItem(), FolderRole);
}

// The current item wins only when it is also selected. Otherwise the first selected row in display
// order is used, and -1 means nothing is selected.
int ThumbnailFrame::selectedItem() const
{
    const QListWidgetItem *current = m_list->currentItem();
    if (current && current->isSelected())
        return handleOf(current);
    const QList<int> selected = selectedItems();
    return selected.isEmpty() ? -1 : selected.first();
}

QList<int> ThumbnailFrame::selectedItems() const
{
    QList<int> handles;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            handles << handleOf(m_list->item(row));
    return handles;
}

void ThumbnailFrame::select(int item)
{
    if (QListWidgetItem *i = itemOf(item))
        m_list->setCurrentItem(i);
}

// Returns nullptr for a handle that was removed or never given.
QListWidgetItem *ThumbnailFrame::itemOf(int item) const
{
    return m_items.value(item, nullptr);
}

// A null item maps to -1, the same "no item" value findKey returns.
int ThumbnailFrame::handleOf(const QListWidgetItem *item) const
{
    return item ? item->data(HandleRole).toInt() : -1;
}

QString ThumbnailFrame::textOf(int item, int role) const
{
    const QListWidgetItem *i = itemOf(item);
    return i ? i->data(role).toString() : QString();
}

// The handle leaves m_decoding even when the item is gone or decoding failed, so a later draw may
// ask again. A failed decode leaves PictureRole unset, so that item is never re-requested. Items
// with a path go into the bounded cache, and the rest are kept for good. Only the item's own
// rectangle is repainted.
void ThumbnailFrame::onDecoded(int item, const QImage &image)
{
    m_decoding.remove(item);
    QListWidgetItem *i = itemOf(item);
    if (!i || image.isNull())
        return;
    QIcon picture(QPixmap::fromImage(image));
    if (m_paths.contains(item))
        m_pictures.insert(item, new QIcon(picture));
    else
        m_keptPictures.insert(item, picture);
    i->setData(PictureRole, image.size());
    m_list->viewport()->update(m_list->visualItemRect(i)); // a picture decoded again has the same size
}

// The position is in viewport coordinates, as QAbstractScrollArea reports them, so it serves both
// for itemAt and for mapping to the screen. Right-clicking an unselected item makes it current,
// while right-clicking inside an existing selection keeps the whole selection.
void ThumbnailFrame::onContextMenu(const QPoint &pos)
{
    QListWidgetItem *i = m_list->itemAt(pos);
    if (!i)
        return;
    if (!i->isSelected())
        m_list->setCurrentItem(i);
    Q_EMIT rightClicked(i->data(KeyRole).toString(), m_list->viewport()->mapToGlobal(pos));
}

} // namespace snv::components

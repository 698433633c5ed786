/*
 * Shows an album in a wrapping QListView through an inner list model that holds nothing itself and
 * asks the view for each row's text, tooltip, picture and id. When a row is painted without a held
 * picture, it is noted in m_wanted and a zero-delay timer is started. askForWanted then requests
 * the rows still on screen from the ThumbnailLoader, and onDecoded puts each result in a bounded
 * cache and tells the model that row changed. Stored images in virtual folders are first extracted
 * to a temporary file. Showing, reloading or scrolling drops the pending requests, and cells still
 * visible ask again when redrawn.
 */
#include "albumthumbnailview.h"

#include "app/filehelpers.h"
#include "components/imagefiles.h"
#include "components/thumbnailframe.h"
#include "components/thumbnailloader.h"
#include "data/dataset.h"
#include "data/imagestore.h"
#include "data/reportfailures.h"
#include "data/thumbnailstore.h"

#include <QAbstractListModel>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryFile>

namespace snv::album {

namespace {
// dataOf answers this role with the photo id; UserRole + 1 keeps it clear of Qt's own roles.
constexpr int KeyRole = Qt::UserRole + 1;
// About 24 MiB of 128 x 96 pictures: several screens full.
constexpr int KeptPictures = 500;

// A file name for a temporary copy handed to the loader, which removes it once read.
QString temporaryCopyName(const QString &extension)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/snapvale-thumb-XXXXXX.") + extension);
    // Auto-remove is off so the file survives this QTemporaryFile being destroyed at return;
    // open() creates it and fixes the name, and failing to open gives an empty string.
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}
} // namespace

// The model only forwards to the view, so a reset only has to change the listing inside reset().
class AlbumThumbnailView::Model : public QAbstractListModel {
public:
    explicit Model(AlbumThumbnailView *view) : QAbstractListModel(view), m_view(view) {}
    // Only the root has rows; a valid parent is an item, and items have no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_view->count(); }
    QVariant data(const QModelIndex &index, int role) const override { return m_view->dataOf(index.row(), role); }
    // Runs the change between begin and end so attached views drop every index and row count
    // before the listing changes, and read them again afterwards.
    void reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void pictureChanged(int row)
    {
        // A row number recorded when a picture was asked for may lie past the listing's current
        // end, so it is skipped.
        if (row < rowCount())
            Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
    }

private:
    AlbumThumbnailView *m_view;
};

// Each QIcon goes into the QCache at the default cost of 1, so at most KeptPictures are held and
// the least recently used are dropped first.
AlbumThumbnailView::AlbumThumbnailView(QWidget *parent)
    : QListView(parent), m_model(new Model(this)),
      m_loader(new components::ThumbnailLoader(components::ThumbnailFrame::thumbnailSize(), this)),
      m_storedThumbs(std::make_unique<data::ThumbnailStore>()), m_pictures(KeptPictures)
{
    setAccessibleName(tr("Thumbnails"));
    // A wrapping list of cells of one size lays out any number of rows without reading them.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setWordWrap(true);
    setIconSize(components::ThumbnailFrame::thumbnailSize());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    fitCells();
    setModel(m_model);
    // One zero-interval single-shot timer means the many starts made while painting become a
    // single askForWanted run, once control is back in the event loop.
    m_askTimer.setSingleShot(true);
    m_askTimer.setInterval(0);
    connect(&m_askTimer, &QTimer::timeout, this, &AlbumThumbnailView::askForWanted);
    connect(m_loader, &components::ThumbnailLoader::decoded, this, &AlbumThumbnailView::onDecoded);
    // While rows still wait in m_wanted, an idle loader is not the end; askForWanted then emits
    // loadingFinished itself.
    connect(m_loader, &components::ThumbnailLoader::idle, this, [this] {
        if (m_wanted.isEmpty())
            Q_EMIT loadingFinished();
    });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { Q_EMIT photoActivated(key(index.row())); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = indexAt(pos);
        if (!index.isValid())
            return;
        // Right-clicking a cell outside the selection makes it current; inside the selection, the
        // selection is left as it is.
        if (!selectionModel()->isSelected(index))
            setCurrentIndex(index);
        // The position is in viewport coordinates, hence the viewport's mapping to the screen.
        Q_EMIT photoMenuRequested(key(index.row()), viewport()->mapToGlobal(pos));
    });
}

AlbumThumbnailView::~AlbumThumbnailView() = default;

void AlbumThumbnailView::fitCells()
{
    // The cell size follows the font, so changeEvent calls this again on a font change.
    const QSize cell = components::ThumbnailFrame::cellSizeFor(font());
    setGridSize(cell);
}

void AlbumThumbnailView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCells();
}

void AlbumThumbnailView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QListView::initViewItemOption(option);
    // Pictures above their names, as in the other thumbnail grids.
    option->decorationPosition = QStyleOptionViewItem::Top;
    option->decorationAlignment = Qt::AlignCenter;
    option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    option->showDecorationSelected = false;
}

void AlbumThumbnailView::showAlbum(const QString &selectionId)
{
    // Requests for the previous album are dropped first, so none of their decodes land on the new
    // rows.
    dropRequests();
    m_pictures.clear();
    m_stopped = false;
    m_model->reset([&] { m_listing.setSelectionId(selectionId); });
}

void AlbumThumbnailView::reloadAlbum()
{
    // Reset clears the selection and the scroll position, so both are captured first and restored
    // by photo id and by value.
    const QString selected = selectedKey();
    const int scrolled = verticalScrollBar()->value();
    dropRequests();
    m_model->reset([&] { m_listing.reload(); });
    if (const int row = findKey(selected); row >= 0)
        select(row);
    // Lays the items out now, so the scroll bar has its new range before the old value is set.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

bool AlbumThumbnailView::showsAnyOf(const QStringList &photoIds) const
{
    return m_listing.holdsAny(photoIds);
}

void AlbumThumbnailView::loadFirstScreen()
{
    // For example, a 700 x 500 viewport with 140 x 120 cells gives 5 columns and 500 / 120 + 1 = 5
    // rows, so rows 0 to 24 are asked; the + 1 covers a partly visible row.
    const QSize cell = gridSize();
    const int columns = std::max(1, viewport()->width() / std::max(1, cell.width()));
    const int rows = viewport()->height() / std::max(1, cell.height()) + 1;
    for (int row = 0; row < std::min(count(), columns * rows); ++row)
        if (!m_pictures.contains(photoAt(row).photoId))
            ask(row);
}

void AlbumThumbnailView::stopLoading()
{
    // Both pictureOf and ask check m_stopped; pictures already held stay shown.
    m_stopped = true;
    dropRequests();
}

bool AlbumThumbnailView::isLoading() const
{
    // Counts decodes in flight as well as drawn rows still waiting for the timer.
    return m_loader->isBusy() || !m_wanted.isEmpty();
}

void AlbumThumbnailView::forgetPicture(const QString &photoId)
{
    m_pictures.remove(photoId);
    // The repaint draws the cell without its picture, which asks for it again.
    viewport()->update();
}

int AlbumThumbnailView::heldPictures() const
{
    return int(m_pictures.size());
}

int AlbumThumbnailView::count() const
{
    return int(m_listing.count());
}

int AlbumThumbnailView::findKey(const QString &photoId) const
{
    return int(m_listing.positionOf(photoId));
}

QString AlbumThumbnailView::key(int row) const
{
    return photoAt(row).photoId;
}
QString AlbumThumbnailView::fileName(int row) const
{
    return photoAt(row).fileName;
}
QString AlbumThumbnailView::folderName(int row) const
{
    return photoAt(row).folderName;
}

bool AlbumThumbnailView::hasPicture(int row) const
{
    // False both when nothing is held and when a null icon records that there is no picture.
    const QIcon *picture = m_pictures.object(photoAt(row).photoId);
    return picture && !picture->isNull();
}

QString AlbumThumbnailView::selectedKey() const
{
    return key(selectedItem());
}
QString AlbumThumbnailView::selectedFileName() const
{
    return fileName(selectedItem());
}
QString AlbumThumbnailView::selectedFolderName() const
{
    return folderName(selectedItem());
}

// For example, with rows 7, 3 and 9 selected and an unselected current row 5, the result is 3.
int AlbumThumbnailView::selectedItem() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        return current.row();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    int first = selected.first().row();
    for (const QModelIndex &index : selected)
        first = std::min(first, index.row());
    return first;
}

void AlbumThumbnailView::select(int row)
{
    // Rows out of range, including the -1 from findKey, are ignored.
    if (row >= 0 && row < count())
        setCurrentIndex(m_model->index(row));
}

catalogue::AlbumPhoto AlbumThumbnailView::photoAt(int row) const
{
    // Any failure becomes an empty AlbumPhoto so the paint can go on.
    try {
        return m_listing.at(row);
    } catch (...) {
        // Asked while painting: the failure is told once the paint is over.
        reportLater(std::current_exception());
        return {};
    }
}

void AlbumThumbnailView::reportLater(std::exception_ptr failure) const
{
    // Only the first failure is queued; later ones are dropped while the flag stays set.
    if (m_failureReported)
        return;
    m_failureReported = true;
    // The zero timer runs the report after the paint, and the view as context drops it if the view
    // is gone; rethrowing inside the callback lets ReportFailures handle it as a failing call.
    QTimer::singleShot(0, this, [failure] {
        data::ReportFailures(QStringLiteral("Snapvale, Album Thumbnails, Loading"),
                             [failure] { std::rethrow_exception(failure); });
    });
}

QVariant AlbumThumbnailView::dataOf(int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return photoAt(row).fileName;
    case Qt::DecorationRole:
        return pictureOf(photoAt(row), row);
    case KeyRole:
        return photoAt(row).photoId;
    default:
        return {};
    }
}

// The picture when it is held; otherwise the row is noted, and asked for once the drawing is over
// if it is still on screen.
QIcon AlbumThumbnailView::pictureOf(const catalogue::AlbumPhoto &photo, int row) const
{
    // A null icon is not returned here, but the contains test below still keeps it from being
    // asked again.
    if (const QIcon *picture = m_pictures.object(photo.photoId); picture && !picture->isNull())
        return *picture;
    if (photo.linked && !m_stopped && !m_pictures.contains(photo.photoId) && !m_asked.contains(photo.photoId)) {
        m_wanted.insert(row);
        m_askTimer.start();
    }
    return components::ThumbnailFrame::blankPicture();
}

void AlbumThumbnailView::askForWanted()
{
    // m_wanted is emptied before asking, so rows noted by repaints during this run start a new
    // batch.
    const QSet<int> wanted = std::exchange(m_wanted, {});
    const QRect screen = viewport()->rect();
    for (const int row : wanted)
        if (row < count() && visualRect(m_model->index(row)).intersects(screen))
            ask(row);
    // Also covers a batch in which nothing was asked.
    if (!m_loader->isBusy())
        Q_EMIT loadingFinished();
}

// A disk file is read in place by the loader, which finds out whether it is there off this
// thread; a stored image hands over its thumbnail, else a copy of the whole image.
void AlbumThumbnailView::ask(int row)
{
    const catalogue::AlbumPhoto photo = photoAt(row);
    if (!photo.linked || m_stopped || m_asked.contains(photo.photoId))
        return;
    // The handle ties the decoded image back to this request; results for dropped handles find no
    // entry in onDecoded.
    const int handle = m_nextHandle++;
    if (!app::IsVirtualFolder(photo.folderName)) {
        m_loader->request(handle, components::joinPath(photo.folderName, photo.fileName));
    } else {
        qint64 imageId = 0;
        QString imageDatabaseId, thumbDatabaseId;
        data::LocateStoredImage(data::currentDataSet().workspace(), photo.fileName, photo.folderName, imageId,
                                imageDatabaseId, thumbDatabaseId);
        // Without a located image, no copy is made, and the photo is marked as having no picture
        // below.
        const QString copy = imageId == 0 ? QString() : temporaryCopyName(app::ExtensionOf(photo.fileName));
        // The stored thumbnail is tried first, and the full image only when that fails.
        if (copy.isEmpty()
            || !(m_storedThumbs->extract(imageId, thumbDatabaseId, copy)
                 || data::ExtractStoredImage(imageId, imageDatabaseId, copy))) {
            if (!copy.isEmpty())
                QFile::remove(copy);
            // Recording the failure as a null icon shows a blank cell and keeps the photo from
            // being asked again until it is forgotten or leaves the cache.
            m_pictures.insert(photo.photoId, new QIcon()); // none to show
            return;
        }
        m_loader->request(handle, copy, true);
    }
    m_requests.insert(handle, {photo.photoId, row});
    m_asked.insert(photo.photoId);
    Q_EMIT loadingProgress(m_decodedCount, ++m_askedCount);
}

void AlbumThumbnailView::onDecoded(int handle, const QImage &image)
{
    const auto request = m_requests.constFind(handle);
    // No entry means the request was dropped, so the late result is discarded.
    if (request == m_requests.cend())
        return;
    const Request done = *request;
    m_requests.erase(request);
    m_asked.remove(done.photoId);
    m_pictures.insert(done.photoId, new QIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image))));
    m_model->pictureChanged(done.row);
    Q_EMIT loadingProgress(++m_decodedCount, m_askedCount);
    // When the last outstanding decode returns, both counters go back to zero. For example, three
    // asks emit (0,1), (0,2), (0,3), and three decodes emit (1,3), (2,3), (3,3).
    if (m_requests.isEmpty())
        m_askedCount = m_decodedCount = 0;
}

// Pictures asked for and not back yet are dropped: cells that are still on screen ask again
// when they are drawn.
void AlbumThumbnailView::dropRequests()
{
    m_loader->cancelAll();
    m_requests.clear();
    m_asked.clear();
    m_wanted.clear();
    m_askedCount = m_decodedCount = 0;
}

// Cells scrolled past give way to those now on screen.
void AlbumThumbnailView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Nothing is dropped when no request is pending.
    if (!m_requests.isEmpty())
        dropRequests();
}

} // namespace snv::album

// The image sorter window.
#include "imagesorter.h"

#include "ui/helpcontext.h"
#include "imagefiles.h"
#include "photodate.h"

#include "app/dialogs.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

namespace snv::shell {

// Runs in the thread pool, once for each path that reload hands to QtConcurrent::mapped, and reads
// only the file, not the window. When dateTaken finds no date, the entry takes the file's last
// modification time instead and sets fileTime, so that dateText and fillList can mark it.
ImageEntry readImageEntry(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime taken = dateTaken(path);
    if (!taken.isValid())
        return {info.fileName(), info.lastModified(), info.size(), true};
    return {info.fileName(), taken, info.size()};
}

QString dateText(const ImageEntry &entry)
{
    const QString date = QLocale().toString(entry.dateTaken, QLocale::ShortFormat);
    // For a file time the date gets " (file time)" appended, in the locale's short date format.
    return entry.fileTime ? ImageSorter::tr("%1 (file time)").arg(date) : date;
}

// Numeric mode puts "img2" before "img10", and case is ignored. For the Name key both key tests
// are skipped, so only the name decides. For DateTaken or Size, equal values fall through to the
// name: two photos taken at the same second are ordered by name.
void sortImages(QList<ImageEntry> &entries, SortKey key)
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&](const ImageEntry &a, const ImageEntry &b) {
        return collator.compare(a.fileName, b.fileName) < 0;
    };
    // With a stable sort, entries the collator finds equal (such as "A.jpg" and "a.jpg") keep the
    // order they already had.
    std::stable_sort(entries.begin(), entries.end(), [&](const ImageEntry &a, const ImageEntry &b) {
        if (key == SortKey::DateTaken && a.dateTaken != b.dateTaken)
            return a.dateTaken < b.dateTaken;
        if (key == SortKey::Size && a.size != b.size)
            return a.size < b.size;
        return byName(a, b);
    });
}

ImageSorter::ImageSorter(QWidget *parent)
    : ToolWindow(QStringLiteral("frmImageSorter"), tr("Image Sorter"), SorterPlacement, helpcontext::ImageSorter,
                 parent),
      m_folder(new QLineEdit), m_sortBy(new QComboBox), m_list(new QTreeWidget)
{
    buildControls();
    resize(640, 480);
}

ImageSorter::~ImageSorter()
{
    // Without this, the editingFinished handler could run reload on a window that is being
    // destroyed.
    m_folder->disconnect(this); // the box loses focus as the window goes: no reload then
    dropReading();
}

// Detaches the current reading. Clearing m_reading first and disconnecting means readingFinished
// never sees its results, and cancel stops the paths not yet started. A run that is still going is
// unparented, so the window's destruction does not delete its watcher; the watcher deletes itself
// once it finishes.
void ImageSorter::dropReading()
{
    if (!m_reading)
        return;
    QFutureWatcher<ImageEntry> *old = std::exchange(m_reading, nullptr);
    old->disconnect(this);
    old->cancel();
    if (old->isFinished()) {
        delete old;
        return;
    }
    old->setParent(nullptr); // outlives this window while its last files are read
    connect(old, &QFutureWatcher<ImageEntry>::finished, old, &QObject::deleteLater);
}

void ImageSorter::buildControls()
{
    m_folder->setObjectName(QStringLiteral("txtFolder"));
    m_sortBy->setObjectName(QStringLiteral("cboSortBy"));
    // The items follow the order of SortKey, because sortKey casts the index: index 1, "Date
    // Taken", gives SortKey::DateTaken.
    m_sortBy->addItems({tr("Name"), tr("Date Taken"), tr("Size")});
    m_list->setObjectName(QStringLiteral("lstImages"));
    m_list->setAccessibleName(tr("Images"));
    m_list->setHeaderLabels({tr("Name"), tr("Date Taken"), tr("Size")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *browse = new QPushButton(tr("&Browse..."));
    browse->setObjectName(QStringLiteral("cmdBrowse"));

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *form = new QFormLayout;
    // A label given as text gets no buddy beside a row of widgets, and would show its "&".
    auto *folderLabel = new QLabel(tr("&Folder:"));
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    form->addRow(tr("&Sort by:"), m_sortBy);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list, 1);

    connect(browse, &QPushButton::clicked, this, &ImageSorter::browse);
    // Leaving the box unchanged (a click in the list) must not clear the list under the mouse.
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        // editingFinished fires on Enter and on every focus loss, so only a changed folder text
        // reads the folder again.
        if (folder() != m_listedFolder)
            reload();
    });
    // A new sort key only re-sorts the entries already read; nothing is read from disk again.
    connect(m_sortBy, &QComboBox::currentIndexChanged, this, &ImageSorter::fillList);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { Q_EMIT viewImage(pathOf(item->text(0)), item->text(0)); });
}

void ImageSorter::show(int mode)
{
    setWindowModality(mode == 0 ? Qt::NonModal : Qt::ApplicationModal);
    // The last folder is filled in only when the box is empty and that folder still exists;
    // setFolder then starts the reading.
    if (folder().isEmpty() && QFileInfo(lastFolder()).isDir())
        setFolder(lastFolder());
    ToolWindow::show();
}

void ImageSorter::setFolder(const QString &folder)
{
    m_folder->setText(folder);
    reload();
}

QString ImageSorter::folder() const
{
    return m_folder->text();
}

SortKey ImageSorter::sortKey() const
{
    return SortKey(m_sortBy->currentIndex());
}

QStringList ImageSorter::fileNames() const
{
    // The names are read from the tree, so they follow the current sort, and they are empty until
    // a reading has finished.
    QStringList names;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        names << m_list->topLevelItem(row)->text(0);
    return names;
}

QString ImageSorter::pathOf(const QString &fileName) const
{
    return QDir(folder()).filePath(fileName);
}

void ImageSorter::browse()
{
    FileRequest request;
    request.mode = FileMode::Folder;
    request.title = tr("Choose a folder of images");
    request.folder = folder();
    // A cancelled dialog gives no value, and the folder stays as it was.
    if (const std::optional<QString> chosen = dialogs().chooseFile(request))
        setFolder(*chosen);
}

void ImageSorter::reload()
{
    // Reading EXIF headers is disk-bound work: the pool reads them while the window answers.
    dropReading();
    // The old reading is dropped before the list is cleared, so late results from the previous
    // folder never land in the new list. m_listedFolder is recorded here so that the next
    // editingFinished does not reload the same folder again.
    m_entries.clear();
    m_list->clear();
    m_listedFolder = folder();
    setCaptionDetail(folder());
    keepLastFolder(folder());
    QStringList paths;
    for (const QFileInfo &file : imageFilesIn(folder()))
        paths << file.absoluteFilePath();
    m_reading = new QFutureWatcher<ImageEntry>(this);
    connect(m_reading, &QFutureWatcher<ImageEntry>::finished, this, &ImageSorter::readingFinished);
    m_reading->setFuture(QtConcurrent::mapped(std::move(paths), readImageEntry)); // the run keeps the list
}

void ImageSorter::readingFinished()
{
    // A watcher that has been dropped or cancelled yields nothing; only a complete reading fills
    // the list and emits listed.
    if (!m_reading || m_reading->isCanceled())
        return;
    m_entries = m_reading->future().results();
    fillList();
    Q_EMIT listed();
}

void ImageSorter::fillList()
{
    // The sort is done in place on m_entries, so the next sort starts from this order; this is
    // what the stable sort relies on.
    sortImages(m_entries, sortKey());
    m_list->clear();
    const QLocale locale;
    for (const ImageEntry &entry : std::as_const(m_entries)) {
        auto *item = new QTreeWidgetItem({entry.fileName, dateText(entry), locale.formattedDataSize(entry.size)});
        if (entry.fileTime) {
            QFont italic = m_list->font();
            italic.setItalic(true); // told apart at a glance too, before "(file time)" scrolls into view
            item->setFont(1, italic);
            item->setToolTip(1, tr("No EXIF date in this file: the time it was last changed"));
        }
        m_list->addTopLevelItem(item);
    }
}

} // namespace snv::shell

/*
 * Dialog that picks the picture for an album's icon. Choosing in the folder tree calls setFolder,
 * which roots the file list on that folder and keeps the tree and, on Windows, the drive box in
 * step. Choosing a file calls preview, which reads it and shows it in both boxes along with its
 * size. choose keeps the full path and remembers the folder, while reject clears the path. Both
 * save the window position with the data set, and the constructor restores it. browse runs the
 * dialog modally and returns chosenPath.
 */
#include "albumimagebrowser.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "components/foldertree.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace snv::intake {

namespace {

const QString FolderSection = QStringLiteral("Album Image");
const QString FolderKey = QStringLiteral("Last Folder");

// The folder last chosen from, while it is there; else the user's Pictures folder.
QString startingFolder()
{
    const QString last = app::GetSetting(app::ctx().appTitle, FolderSection, FolderKey);
    // The remembered folder is used only while it is still a directory; otherwise the start folder
    // from components is used.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : components::startFolder();
}

// The drive (mount point) that holds `path`.
QString driveOf(const QString &path)
{
    // Gives the root of the volume holding the path, such as "C:/" on Windows, which is the form
    // the drive box lists.
    return QStorageInfo(path).rootPath();
}

QLabel *pictureBox(QWidget *parent, const char *name, const QString &spokenName, QSize size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(spokenName);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// `image` made to fit into `box` when it is larger.
QImage fitted(const QImage &image, QSize box)
{
    // A picture that already fits is returned as it is, so small pictures are never enlarged.
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    // Example: 800×600 into the 240×240 preview box becomes 240×180. The target size keeps the
    // aspect ratio, then the image is scaled exactly to it.
    return image.scaled(image.size().scaled(box, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QStringList readableImagePatterns()
{
    QStringList patterns;
    // The file list matches by name suffix only, so a file is listed by its suffix whether or not
    // its content can be read.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}

AlbumImageBrowser::AlbumImageBrowser(QWidget *parent, const QString &folder)
    : QDialog(parent), m_folders(new QTreeView(this)), m_files(new QListView(this)),
      m_folderModel(new components::FolderTreeModel(this)), m_fileModel(new QFileSystemModel(this)),
      m_preview(pictureBox(this, "picPreview", tr("Preview"), PreviewBox)),
      m_picture(pictureBox(this, "picAlbum", tr("As the album's icon"), AlbumPictureBox)), m_size(new QLabel(this))
{
    setObjectName(QStringLiteral("frmExploreAlbumImages"));
    setWindowTitle(QStringLiteral("Album Image"));
    components::setUpFolderTree(m_folders, m_folderModel);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(tr("Images"));
    m_size->setObjectName(QStringLiteral("Label1"));

    components::useNameOnlyIcons(m_fileModel);
    m_fileModel->setFilter(QDir::Files);
    m_fileModel->setNameFilters(readableImagePatterns());
    // Files that do not match are hidden instead of being shown disabled.
    m_fileModel->setNameFilterDisables(false);
    m_files->setModel(m_fileModel);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdQuit"));
    auto *side = new QVBoxLayout;
    side->addWidget(m_preview);
    side->addWidget(m_picture, 0, Qt::AlignHCenter);
    side->addWidget(m_size, 0, Qt::AlignHCenter);
    side->addStretch();
    side->addWidget(ok);
    side->addWidget(cancel);
    auto *grid = new QGridLayout(this);
#ifdef Q_OS_WIN
    // Filled once with the roots of valid mounted volumes; a volume mounted later is not listed.
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_drives->setAccessibleName(tr("Drive"));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            m_drives->addItem(volume.rootPath());
    grid->addWidget(m_drives, 0, 0);
    connect(m_drives, &QComboBox::textActivated, this, &AlbumImageBrowser::setDrive);
#endif
    grid->addWidget(m_folders, 1, 0);
    grid->addWidget(m_files, 0, 1, 2, 1);
    grid->addLayout(side, 0, 2, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    resize(860, 480);

    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { setFolder(m_folderModel->filePath(index)); });
    connect(m_files->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { preview(m_fileModel->fileName(index)); });
    // The first picture of a folder is shown as soon as the folder is read.
    connect(m_fileModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        const QModelIndex root = m_files->rootIndex();
        // Acts only on the folder shown now and only while no file is current, so loads of other
        // folders and a file the user already picked are left alone.
        if (path == this->folder() && !m_files->currentIndex().isValid() && m_fileModel->rowCount(root) > 0)
            m_files->setCurrentIndex(m_fileModel->index(0, 0, root));
    });
    connect(m_files, &QListView::activated, this, &AlbumImageBrowser::choose);
    connect(ok, &QPushButton::clicked, this, &AlbumImageBrowser::choose);
    connect(cancel, &QPushButton::clicked, this, &AlbumImageBrowser::quit);
    m_folders->installEventFilter(this);
    ui::installHelpKey(this, ui::helpcontext::AlbumImageBrowser);
    ui::openClearOfToolbar(this);
    // The tree is opened at the parent folder with the start folder selected in it.
    const QString start = folder.isEmpty() ? startingFolder() : folder;
    setFolder(start);
    components::openAt(m_folders, m_folderModel, QFileInfo(start).path(), start);
    // Restored last, after the resize, so a saved position is not changed by the layout.
    restorePosition();
}

AlbumImageBrowser::~AlbumImageBrowser() = default;

QString AlbumImageBrowser::folder() const
{
    return m_fileModel->rootPath();
}

void AlbumImageBrowser::setFolder(const QString &folder)
{
    // The early return ends the loop: setting the tree's current index below fires currentChanged,
    // which calls setFolder again with the folder already shown.
    if (folder == this->folder())
        return;
    m_files->setRootIndex(m_fileModel->setRootPath(folder));
    const QModelIndex inTree = m_folderModel->index(folder);
    if (m_folders->currentIndex() != inTree)
        m_folders->setCurrentIndex(inTree);
    m_folders->scrollTo(inTree);
    // m_drives is created only on Windows, so everywhere else it is null and the drive box is not
    // kept in step.
    if (!m_drives)
        return;
    // findText gives -1 when the folder's volume is not in the box, and the box is then left as it
    // is.
    const int drive = m_drives->findText(driveOf(folder));
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);
}

bool AlbumImageBrowser::setDrive(const QString &root)
{
    // For an unreadable drive, the message is shown and the box is set back to the drive of the
    // folder still shown.
    if (!QDir(root).isReadable()) {
        app::inform(windowTitle(), root + QStringLiteral(" is not accessible."), app::Icon::Critical);
        if (m_drives)
            m_drives->setCurrentIndex(m_drives->findText(driveOf(folder())));
        return false;
    }
    setFolder(root);
    return true;
}

// The picture fitted into the preview and into the icon's box when it is larger; the label gives
// its own size.
void AlbumImageBrowser::preview(const QString &fileName)
{
    // Checked on the open file: a name that leads to a FIFO would block the window.
    const std::unique_ptr<QFile> device = app::OpenRegularFile(QDir(folder()).filePath(fileName));
    if (!device)
        return;
    QImageReader reader(device.get());
    reader.setAutoTransform(true);
    // The size label shows the size the reader reports, not the size the picture is fitted to.
    const QSize size = reader.size();
    const QImage image = reader.read();
    if (image.isNull())
        return; // a file that cannot be read leaves the preview as it was
    m_preview->setPixmap(QPixmap::fromImage(fitted(image, PreviewBox)));
    m_picture->setPixmap(QPixmap::fromImage(fitted(image, AlbumPictureBox)));
    m_size->setText(QStringLiteral("%1*%2").arg(size.width()).arg(size.height()));
}

QString AlbumImageBrowser::sizeText() const
{
    return m_size->text();
}

QString AlbumImageBrowser::selectedFile() const
{
    // Empty when no file is current, so choose does nothing with nothing selected.
    const QModelIndex index = m_files->currentIndex();
    return index.isValid() ? m_fileModel->fileName(index) : QString();
}

void AlbumImageBrowser::choose()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    m_chosen = QDir(folder()).filePath(file);
    // The folder is remembered only when a picture is chosen, not on cancel.
    app::SaveSetting(app::ctx().appTitle, FolderSection, FolderKey, folder());
    savePosition();
    accept();
}

void AlbumImageBrowser::quit()
{
    // Goes through reject, so Cancel also clears the chosen path and saves the position.
    reject();
}

// Cancel, Esc and closing the window all leave without a picture.
void AlbumImageBrowser::reject()
{
    m_chosen.clear();
    savePosition();
    QDialog::reject();
}

// Enter in the folder tree opens the folder instead of closing the dialog.
bool AlbumImageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_folders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            setFolder(m_folderModel->filePath(m_folders->currentIndex()));
            m_folders->expand(m_folders->currentIndex());
            // Returning true consumes the key, so it goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The position is kept with the data set (parameters 811 and 812); one that cannot be read or
// written leaves the dialog where it is.
void AlbumImageBrowser::restorePosition()
{
    try {
        data::Database &db = data::currentDataSet().db();
        bool topOk = false, leftOk = false;
        // Each coordinate stands on its own. Example: top "120" with a left that is not a number
        // gives move(x(), 120), and when neither reads as a number the dialog is not moved.
        const int top = data::ParameterValue(db, data::parameter::AlbumImageTop).toInt(&topOk);
        const int left = data::ParameterValue(db, data::parameter::AlbumImageLeft).toInt(&leftOk);
        if (topOk || leftOk)
            move(leftOk ? left : x(), topOk ? top : y());
    } catch (const data::EngineError &) {}
}

void AlbumImageBrowser::savePosition()
{
    try {
        data::Database &db = data::currentDataSet().db();
        data::ParameterValue(db, data::parameter::AlbumImageTop, QString::number(y()));
        data::ParameterValue(db, data::parameter::AlbumImageLeft, QString::number(x()));
    } catch (const data::EngineError &) {}
}

QString AlbumImageBrowser::browse(QWidget *parent)
{
    AlbumImageBrowser browser(parent);
    // Blocks until the dialog closes. The path is read before the dialog is destroyed on return.
    browser.exec();
    return browser.chosenPath();
}

} // namespace snv::intake

#include "albumimagebrowser.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"
#include "data/identifiers.h"
#include "ui/help.h"
#include "ui/helpcontext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTreeView>

namespace snv::intake {

namespace {

QString startingFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The drive (mount point) that holds `path`.
QString driveOf(const QString &path) { return QStorageInfo(path).rootPath(); }

} // namespace

QStringList readableImagePatterns()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}

AlbumImageBrowser::AlbumImageBrowser(QWidget *parent, const QString &folder)
    : QDialog(parent), m_drives(new QComboBox(this)), m_folders(new QTreeView(this)), m_files(new QListView(this)),
      m_folderModel(new QFileSystemModel(this)), m_fileModel(new QFileSystemModel(this)), m_picture(new QLabel(this)),
      m_size(new QLabel(this))
{
    setObjectName(QStringLiteral("frmExploreAlbumImages"));
    setWindowTitle(QStringLiteral("Album Image"));
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_picture->setObjectName(QStringLiteral("picAlbum"));
    m_size->setObjectName(QStringLiteral("Label1"));
    m_picture->setFixedSize(AlbumPictureBox);
    m_picture->setAlignment(Qt::AlignCenter);

    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            m_drives->addItem(volume.rootPath());
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QString());
    m_folders->setModel(m_folderModel);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);
    m_fileModel->setFilter(QDir::Files);
    m_fileModel->setNameFilters(readableImagePatterns());
    m_fileModel->setNameFilterDisables(false);
    m_files->setModel(m_fileModel);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("Quit"), this);
    cancel->setObjectName(QStringLiteral("cmdQuit"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_drives, 0, 0);
    grid->addWidget(m_folders, 1, 0, 3, 1);
    grid->addWidget(m_files, 0, 1, 4, 1);
    grid->addWidget(m_picture, 0, 2);
    grid->addWidget(m_size, 1, 2);
    grid->addWidget(ok, 2, 2);
    grid->addWidget(cancel, 3, 2, Qt::AlignTop);

    connect(m_drives, &QComboBox::textActivated, this, &AlbumImageBrowser::setDrive);
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { setFolder(m_folderModel->filePath(index)); });
    connect(m_files, &QListView::clicked, this, [this](const QModelIndex &index) { preview(m_fileModel->fileName(index)); });
    connect(m_files, &QListView::activated, this, &AlbumImageBrowser::choose);
    connect(ok, &QPushButton::clicked, this, &AlbumImageBrowser::choose);
    connect(cancel, &QPushButton::clicked, this, &AlbumImageBrowser::quit);
    m_folders->installEventFilter(this);
    installHelpKey(this, helpcontext::AlbumImageBrowser);
    setFolder(folder.isEmpty() ? startingFolder() : folder);
    restorePosition();
}

AlbumImageBrowser::~AlbumImageBrowser() = default;

QString AlbumImageBrowser::folder() const { return m_fileModel->rootPath(); }

void AlbumImageBrowser::setFolder(const QString &folder)
{
    if (folder == this->folder())
        return;
    m_files->setRootIndex(m_fileModel->setRootPath(folder));
    const QModelIndex inTree = m_folderModel->index(folder);
    if (m_folders->currentIndex() != inTree)
        m_folders->setCurrentIndex(inTree);
    m_folders->scrollTo(inTree);
    const int drive = m_drives->findText(driveOf(folder));
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);
}

bool AlbumImageBrowser::setDrive(const QString &root)
{
    if (!QDir(root).isReadable()) {
        inform(windowTitle(), root + QStringLiteral(" is not accessible."), Icon::Critical);
        m_drives->setCurrentIndex(m_drives->findText(driveOf(folder())));
        return false;
    }
    setFolder(root);
    return true;
}

// The picture is fitted into the icon's box when it is larger; the label gives its own size.
void AlbumImageBrowser::preview(const QString &fileName)
{
    // Checked on the open file: a name that leads to a FIFO would block the window.
    const std::unique_ptr<QFile> device = OpenRegularFile(QDir(folder()).filePath(fileName));
    if (!device)
        return;
    QImageReader reader(device.get());
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > AlbumPictureBox.width() || size.height() > AlbumPictureBox.height()))
        reader.setScaledSize(size.scaled(AlbumPictureBox, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return; // a file that cannot be read leaves the preview as it was
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_size->setText(QStringLiteral("%1*%2").arg(size.width()).arg(size.height()));
}

QString AlbumImageBrowser::sizeText() const { return m_size->text(); }

QString AlbumImageBrowser::selectedFile() const
{
    const QModelIndex index = m_files->currentIndex();
    return index.isValid() ? m_fileModel->fileName(index) : QString();
}

void AlbumImageBrowser::choose()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    m_chosen = QDir(folder()).filePath(file);
    savePosition();
    accept();
}

void AlbumImageBrowser::quit()
{
    m_chosen.clear();
    savePosition();
    reject();
}

void AlbumImageBrowser::closeEvent(QCloseEvent *event)
{
    m_chosen.clear();
    savePosition();
    QDialog::closeEvent(event);
}

// Enter in the folder tree opens the folder instead of closing the dialog.
bool AlbumImageBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_folders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            setFolder(m_folderModel->filePath(m_folders->currentIndex()));
            m_folders->expand(m_folders->currentIndex());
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
        const int top = data::ParameterValue(db, data::parameter::AlbumImageTop).toInt(&topOk);
        const int left = data::ParameterValue(db, data::parameter::AlbumImageLeft).toInt(&leftOk);
        if (topOk || leftOk)
            move(leftOk ? left : x(), topOk ? top : y());
    } catch (const data::EngineError &) {
    }
}

void AlbumImageBrowser::savePosition()
{
    try {
        data::Database &db = data::currentDataSet().db();
        data::ParameterValue(db, data::parameter::AlbumImageTop, QString::number(y()));
        data::ParameterValue(db, data::parameter::AlbumImageLeft, QString::number(x()));
    } catch (const data::EngineError &) {
    }
}

QString AlbumImageBrowser::browse(QWidget *parent)
{
    AlbumImageBrowser browser(parent);
    browser.exec();
    return browser.chosenPath();
}

} // namespace snv::intake

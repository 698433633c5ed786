// The internal image store: lookups, chunked copies in and out of image databases, and import.
#include "imagestore.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "credentials.h"
#include "dataset.h"
#include "engine/blobdevice.h"
#include "engine/engineerror.h"
#include "engine/statement.h"
#include "identifiers.h"
#include "imagestorerepair.h"
#include "schemabuilder.h"
#include "testpoint.h"
#include "thumbnailstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snv::data {

namespace {

const QString RootKey = QStringLiteral("_0000");
const QString ImageField = QStringLiteral("Image");
// Images move in pieces of this size through one buffer and one open blob handle.
constexpr qint64 TransferPiece = 4 * 1024 * 1024;

// Which file a path names now; a store deleted and made again gets a new one.
std::pair<quint64, quint64> fileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

ImageStoreCache &cache()
{
    return currentDataSet().imageStoreCache();
}

QString storePath(const QString &fileName)
{
    return QDir(ctx().dataPath).filePath(fileName);
}

// The catalogue and thumbnail databases get small rows on every import.
bool loggedWhileHeld(const QString &fileName)
{
    return !fileName.startsWith(QLatin1String("snvi"));
}

} // namespace

std::unique_ptr<Database> OpenStoreFile(const QString &fileName, Workspace &workspace)
{
    auto db = workspace.openDatabase(storePath(fileName), OpenOptions{}, engineCredentials().connectText());
    // A rollback journal keeps every committed byte in the file itself, so the file's length is
    // what the rollover rule reads, and large images are written once rather than twice. The
    // other store files use a log only while held for imports (HeldStoreFile).
    if (!loggedWhileHeld(fileName))
        db->scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Reads straight from the mapped file; room in the page cache so that an image's reserved
    // pages are filled in memory and written once.
    db->scalar(QStringLiteral("PRAGMA mmap_size = 268435456"));
    db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    return db;
}

std::unique_ptr<Database> OpenStoreFile(const QString &fileName)
{
    return OpenStoreFile(fileName, currentDataSet().workspace());
}

namespace {

// Images fill whole chains of overflow pages; large pages keep those chains short, so that
// SQLite moves an image in few, large writes. A file that already holds tables changes its page
// size only by being rebuilt, which is cheap while it is still empty.
void useLargePages(const QString &fileName, Workspace &workspace)
{
    auto db = OpenStoreFile(fileName, workspace);
    db->execute(QStringLiteral("PRAGMA page_size = 65536"));
    db->execute(QStringLiteral("VACUUM"));
}

// A store file an earlier build left without its tables holds nothing: it is made again.
void rebuildIfUnfinished(const QString &fileName, Workspace &workspace)
{
    if (!LeftUnfinished(workspace, storePath(fileName)))
        return;
    ImageStoreCache &c = cache();
    if (c.image.path == storePath(fileName))
        c.releaseImages();
    for (HeldStoreFile *held : {&c.catalogue, &c.thumbs})
        if (held->path == storePath(fileName))
            held->release();
    // A log left beside the file belongs to it, never to the one made in its place.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(storePath(fileName) + suffix);
}

Recordset &imageTable(const QString &imageDatabaseId)
{
    ImageStoreCache &c = cache();
    const QString fileName = ImageDatabaseFileName(imageDatabaseId);
    if (!c.images || !c.image.holds(fileName)) {
        c.releaseImages();
        c.images = c.image.use(fileName).openTable(QStringLiteral("Image"));
        c.images->setIndex(QStringLiteral("ImageID"));
    }
    return *c.images;
}

[[noreturn]] void fileFailure(const QString &what, const QString &path, const QString &reason)
{
    throw EngineError(jet::DiskIo, QStringLiteral("%1 '%2': %3").arg(what, path, reason));
}

// Writes `blob` to `outFile` in pieces of TransferPiece.
void writeBlobToFile(const QString &outFile, const Blob &blob, CopyKind kind)
{
    const bool kept = kind == CopyKind::Kept;
    QSaveFile saved(outFile);
    QFile plain(outFile);
    QFileDevice &out = kept ? static_cast<QFileDevice &>(saved) : plain;
    // A throwaway copy goes into the empty file reserved for it: truncating a file makes some
    // file systems (ext4) flush it when it closes, which is the cost it avoids.
    const QIODevice::OpenMode mode =
        kept ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Append;
    if (!out.open(mode | QIODevice::Unbuffered))
        fileFailure(QStringLiteral("Cannot write"), outFile, out.errorString());
    const auto failed = [&] {
        if (!kept)
            plain.remove();
        fileFailure(QStringLiteral("Cannot write"), outFile, out.errorString());
    };
    const qint64 size = blob.size();
    QByteArray buffer(std::min(size, TransferPiece), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += buffer.size()) {
        const qint64 n = std::min<qint64>(buffer.size(), size - offset);
        blob.read(offset, buffer.data(), n);
        if (out.write(buffer.constData(), n) != n)
            failed();
        // Start writing this piece to disk now, so that the flush in commit() finds little left.
        if (kept)
            ::sync_file_range(out.handle(), offset, n, SYNC_FILE_RANGE_WRITE);
    }
    if (kept && !saved.commit())
        failed();
}

// The key of a virtual folder, or empty text when one of its folders does not exist.
QString folderKey(Database &catalogue, const QString &virtualPath)
{
    QString key = RootKey;
    const QStringList segments =
        virtualPath.mid(StoreHomeFolder.size() + 1).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &segment : segments) {
        key = catalogue
                  .scalar(QStringLiteral("SELECT KeyID FROM Folder WHERE ParentID = ?1 AND FolderName = ?2"),
                          {key, segment})
                  .toString();
        if (key.isEmpty())
            return {};
    }
    return key;
}

// Writes the image bytes (`fill` writes them into the reserved value) as one committed Image
// row; a stale row with the same id (left by an import whose catalogue write failed) is replaced.
void storeImageBytes(const QString &imageDatabaseId, qint64 imageId, qint64 size,
                     const std::function<void(Recordset &)> &fill)
{
    Recordset &images = imageTable(imageDatabaseId);
    Database &db = images.database();
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Image WHERE ImageID = ?1"), {imageId});
    images.addNew();
    images.setValue(QStringLiteral("ImageID"), imageId);
    images.setValue(ImageField, QVariant::fromValue(ZeroBlob{size}));
    images.update();
    images.setBookmark(images.lastModified());
    fill(images);
    tx.commit();
}

// The thumbnail of an image just stored, read back from its value.
QString storedImageThumbnail(const QString &imageDatabaseId, qint64 imageId)
{
    try {
        Database &db = imageTable(imageDatabaseId).database();
        const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Image WHERE ImageID = ?1"), {imageId});
        Blob blob = db.openBlob(QStringLiteral("Image"), ImageField, rowid.toLongLong(), false);
        BlobDevice image(blob);
        return StoreThumbnail(imageDatabaseId, imageId, image);
    } catch (const EngineError &) {
        return NoThumbDatabase; // the image stands in for its thumbnail
    }
}

void removeImageBytes(const QString &imageDatabaseId, qint64 imageId)
{
    try {
        imageTable(imageDatabaseId)
            .database()
            .execute(QStringLiteral("DELETE FROM Image WHERE ImageID = ?1"), {imageId});
    } catch (const EngineError &) {
        // Unreferenced either way: the next import with this id replaces the row.
    }
}

// The number of the image database that receives the next image of `size` bytes.
QString receivingDatabaseId(Recordset &idRow)
{
    QString number = QStringLiteral("0001");
    if (idRow.recordCount() > 0) {
        idRow.moveFirst();
        if (!idRow.text(QStringLiteral("ImageDatabaseID")).trimmed().isEmpty())
            number = idRow.text(QStringLiteral("ImageDatabaseID")).trimmed();
    }
    const QFileInfo file(storePath(ImageDatabaseFileName(number)));
    if (file.exists() && ImageDatabaseFull(file.size(), ctx().imageDatabaseLimit.value_or(ImageDatabaseLimit)))
        number = NextImageDatabaseId(number);
    if (idRow.recordCount() > 0)
        idRow.edit();
    else
        idRow.addNew();
    idRow.setValue(QStringLiteral("ImageDatabaseID"), number);
    idRow.update();
    return number;
}

void addImageProperties(Database &catalogue, qint64 imageId, const QString &databaseId, const QString &thumbId,
                        const QString &name, const QString &sourceFile, qint64 size)
{
    const QDateTime now = QDateTime::currentDateTime();
    catalogue.execute(QStringLiteral(
                          "INSERT INTO ImageProperties (KeyID, ImageID, ThumbDatabaseID, ImageDatabaseID, ImageName, "
                          "Created, Modified, Accessed, FileSize, FileType, SourceFile) "
                          "VALUES (?1, ?2, ?9, ?3, ?4, ?5, ?5, ?5, ?6, ?7, ?8)"),
                      {RootKey, imageId, databaseId, name, now, size, ExtensionOf(name), sourceFile, thumbId});
}

const QString ViewingFolderPattern = QStringLiteral("snapvale-view-");
const QString ViewingLockName = QStringLiteral(".lock");

// Holds `folder`'s lock file while the descriptor stays open; -1 when another run holds it.
int lockViewingFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + ViewingLockName).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Viewing folders of runs that ended (killed ones included) go: their locks are free.
void clearStaleViewingFolders()
{
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &info :
         temp.entryInfoList({ViewingFolderPattern + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = info.absoluteFilePath();
        // A folder just made by another run has no lock yet for a moment.
        if (!QFileInfo::exists(folder + QLatin1Char('/') + ViewingLockName)
            && info.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
            continue;
        const int fd = lockViewingFolder(folder);
        if (fd < 0)
            continue;
        QDir(folder).removeRecursively();
        ::close(fd);
    }
}

QString viewingFolderPath;
std::mutex viewingFolderMutex;

void removeViewingFolder()
{
    QDir(viewingFolderPath).removeRecursively();
}

// This run's folder for viewing copies, locked for as long as the process lives.
QString viewingFolder()
{
    std::lock_guard guard(viewingFolderMutex);
    if (viewingFolderPath.isEmpty()) {
        clearStaleViewingFolders();
        QByteArray name =
            QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + ViewingFolderPattern + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(name.data()) || lockViewingFolder(QFile::decodeName(name)) < 0)
            return QDir::tempPath();
        viewingFolderPath = QFile::decodeName(name);
        qAddPostRoutine(removeViewingFolder);
    }
    return viewingFolderPath;
}

} // namespace

bool ImageDatabaseFull(qint64 fileLength, qint64 limit)
{
    return fileLength > limit;
}

QString ImageDatabaseFileName(const QString &imageDatabaseId)
{
    return QStringLiteral("snvi") + imageDatabaseId + QStringLiteral(".dat");
}

QString NextImageDatabaseId(const QString &imageDatabaseId)
{
    return QStringLiteral("%1").arg(imageDatabaseId.toInt() + 1, 4, 10, QLatin1Char('0'));
}

QString FitImageName(const QString &name, qsizetype room)
{
    if (name.size() + room <= ImageNameSize)
        return name;
    const QString extension = ExtensionOf(name);
    const QString dotted = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString base = NameWithoutExtension(name);
    const qsizetype left = ImageNameSize - room - dotted.size();
    if (left <= 0) // an extension of its own too long: the name's start is kept
        return name.left(ImageNameSize - room);
    base.truncate(left);
    if (base.back().isHighSurrogate())
        base.chop(1);
    return base + dotted;
}

QString UniqueStoredName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    const QString fileName = FitImageName(FileNameOf(name));
    if (!taken(fileName))
        return fileName;
    for (int n = 1;; ++n) {
        const QString number = QStringLiteral(" (%1)").arg(n);
        const QString fitted = FitImageName(fileName, number.size());
        const QString extension = ExtensionOf(fitted);
        const QString candidate =
            NameWithoutExtension(fitted) + number + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        if (!taken(candidate))
            return candidate;
    }
}

void SetImageDatabaseLimit(qint64 limit)
{
    ctx().imageDatabaseLimit = limit;
}

ImageStoreCache::ImageStoreCache() = default;
ImageStoreCache::~ImageStoreCache() = default;

void ImageStoreCache::release()
{
    releaseImages();
    catalogue.release();
    thumbs.release();
}

void ImageStoreCache::releaseImages()
{
    images.reset();
    image.release();
}

bool HeldStoreFile::holds(const QString &fileName) const
{
    return db && path == storePath(fileName) && file == fileIdentity(path);
}

Database &HeldStoreFile::use(const QString &fileName)
{
    if (!holds(fileName)) {
        release();
        db = OpenStoreFile(fileName);
        if (loggedWhileHeld(fileName)) {
            // A write-ahead log commits a row with one flush, where a journal is made, flushed
            // twice, deleted and its folder flushed. Synchronous FULL keeps each commit on disk
            // before the import goes on, so that no catalogue row outlives a power cut that its
            // image or thumbnail did not.
            try {
                db->scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
            } catch (const EngineError &) {
                // Another connection is reading: the journal serves this time.
            }
            db->execute(QStringLiteral("PRAGMA synchronous = FULL"));
            db->scalar(QStringLiteral("PRAGMA journal_size_limit = 1048576"));
            // A read joins the log (a file that has just taken one has not), so that other
            // connections closing leave the log in place rather than fold it back and delete it.
            db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        path = storePath(fileName);
        file = fileIdentity(path);
    }
    return *db;
}

void HeldStoreFile::release()
{
    // The file is left with a rollback journal again, as other programs and read-only copies
    // of the data set expect.
    if (db) {
        try {
            if (db->scalar(QStringLiteral("PRAGMA journal_mode")).toString() == QLatin1String("wal"))
                db->scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (const EngineError &) {
            // Another connection is reading: the log stays until the next release.
        }
    }
    db.reset();
    path.clear();
    file = {};
}

void ReleaseImageStoreCache()
{
    if (ctx().dataSet)
        ctx().dataSet->imageStoreCache().release();
}

void LocateStoredImage(Workspace &workspace, const QString &imageName, const QString &virtualPath, qint64 &imageId,
                       QString &imageDatabaseId, QString &thumbDatabaseId)
{
    imageId = 0;
    const QString path = storePath(StoreCatalogueFileName);
    if (!QFileInfo::exists(path))
        return;
    auto catalogue = OpenStoreFile(StoreCatalogueFileName, workspace);
    const QString key = folderKey(*catalogue, virtualPath);
    if (key.isEmpty())
        return;
    auto found =
        catalogue->openQuery(QStringLiteral("SELECT ImageID, ImageDatabaseID, ThumbDatabaseID FROM ImageProperties "
                                            "WHERE KeyID = ?1 AND ImageName = ?2"),
                             {key, imageName});
    if (found->eof())
        return;
    imageId = found->value(0).toLongLong();
    imageDatabaseId = found->text(1);
    thumbDatabaseId = found->text(2);
}

bool ExtractStoredImage(qint64 imageId, const QString &imageDatabaseId, const QString &outFile, CopyKind kind)
{
    try {
        // Straight to the row through the ImageID index: stepping the table's cursor to it would
        // read the images on the way.
        Database &db = imageTable(imageDatabaseId).database();
        const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Image WHERE ImageID = ?1"), {imageId});
        if (rowid.isNull())
            return false;
        writeBlobToFile(outFile, db.openBlob(QStringLiteral("Image"), ImageField, rowid.toLongLong(), false), kind);
        return true;
    } catch (const EngineError &) {
        return false;
    }
}

void ExtractBlobToFile(const QString &outFile, Recordset &record, const QString &field, CopyKind kind)
{
    writeBlobToFile(outFile, record.openBlob(field, false), kind);
}

namespace {

// A source image opened only when it is a regular file (checked on the open file): a FIFO
// would block the import for ever.
std::unique_ptr<QFile> openSource(const QString &sourceFile)
{
    std::unique_ptr<QFile> in = OpenRegularFile(sourceFile);
    if (!in)
        fileFailure(QStringLiteral("Cannot read"), sourceFile,
                    QFileInfo::exists(sourceFile) ? QStringLiteral("it is not a regular file")
                                                  : QStringLiteral("it does not exist"));
    return in;
}

// A damaged image database is something the user can repair: told so, with the way.
[[noreturn]] void throwDamagedAsSetupProblem(const EngineError &e, const QString &imageFile)
{
    if (e.number() != jet::Corrupt && e.number() != jet::UnrecognizedFormat)
        throw e;
    throw EngineError(e.number(), e.description(),
                      QStringLiteral(
                          "The image store file '%1' is damaged. Choose \"Compact and Repair Data File\" on the Tools "
                          "menu: it keeps the images that can still be read, and new images can be imported again.")
                          .arg(storePath(imageFile)));
}

} // namespace

void StoreFileInBlob(const QString &sourceFile, Recordset &record, const QString &field)
{
    StoreFileInBlob(*openSource(sourceFile), record, field);
}

void StoreFileInBlob(QFile &in, Recordset &record, const QString &field)
{
    const QString sourceFile = in.fileName();
    Blob blob = record.openBlob(field, true);
    const qint64 size = blob.size();
    const QString changed = QStringLiteral("the file changed while it was stored");
    if (in.size() != size)
        fileFailure(QStringLiteral("Cannot read"), sourceFile, changed);
    QByteArray buffer(std::min(size, TransferPiece), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += buffer.size()) {
        const qint64 n = std::min<qint64>(buffer.size(), size - offset);
        const qint64 got = in.read(buffer.data(), n);
        if (got != n)
            fileFailure(QStringLiteral("Cannot read"), sourceFile, got < 0 ? in.errorString() : changed);
        blob.write(offset, buffer.constData(), n);
    }
}

QString ImportImageToStore(const QString &sourceFile, QString &name)
{
    return StoreImport().add(sourceFile, name);
}

QString ImportImageToStore(qint64 size, const ImageWriter &write, QString &name, const QString &source)
{
    return StoreImport().add(size, write, name, source);
}

StoreImport::StoreImport()
{
    Workspace &workspace = currentDataSet().workspace();
    rebuildIfUnfinished(StoreCatalogueFileName, workspace);
    CreateDatabaseFromTemplate(workspace, StoreCatalogueFileName, ctx().dataPath);
    cache().catalogue.use(StoreCatalogueFileName);
}

StoreImport::~StoreImport() = default;

QString StoreImport::add(const QString &sourceFile, QString &name)
{
    const std::unique_ptr<QFile> source = openSource(sourceFile);
    const qint64 size = source->size();
    const auto fill = [&](Recordset &images) { StoreFileInBlob(*source, images, ImageField); };
    // The thumbnail is made from the file already open, read again from its start.
    const auto thumbnail = [&](const QString &databaseId, qint64 imageId) {
        return source->seek(0) ? StoreThumbnail(databaseId, imageId, *source) : NoThumbDatabase;
    };
    return addImage(size, fill, thumbnail, name, sourceFile);
}

QString StoreImport::add(qint64 size, const ImageWriter &write, QString &name, const QString &source)
{
    const auto fill = [&](Recordset &images) {
        Blob blob = images.openBlob(ImageField, true);
        BlobDevice stored(blob);
        write(stored);
        if (stored.pos() != size)
            fileFailure(QStringLiteral("Cannot read"), source, QStringLiteral("the image ended early"));
    };
    return addImage(size, fill, storedImageThumbnail, name, source);
}

QString StoreImport::addImage(qint64 size, const std::function<void(Recordset &images)> &fill,
                              const ThumbnailMaker &thumbnail, QString &name, const QString &sourceFile)
{
    Workspace &workspace = currentDataSet().workspace();
    Database &catalogue = cache().catalogue.use(StoreCatalogueFileName);
    // The catalogue rows are written last, after the image bytes are committed in their own file:
    // a failure before that leaves nothing that the catalogue refers to.
    Transaction tx(catalogue);
    const QString databaseId = receivingDatabaseId(*catalogue.openTable(QStringLiteral("ImageDatabaseID")));
    const QString imageFile = ImageDatabaseFileName(databaseId);
    const qint64 imageId = NextImageID(*catalogue.openTable(QStringLiteral("ImageID")));
    try {
        if (imageFile != m_readyImageFile) {
            if (CutShort(storePath(imageFile)))
                throw EngineError(jet::Corrupt,
                                  QStringLiteral("'%1' is shorter than the pages it counts.").arg(storePath(imageFile)));
            rebuildIfUnfinished(imageFile, workspace);
            const bool newImageFile = !QFileInfo::exists(storePath(imageFile));
            CreateDatabaseFromTemplate(workspace, imageFile, ctx().dataPath);
            if (newImageFile)
                useLargePages(imageFile, workspace);
            m_readyImageFile = imageFile;
        }
        storeImageBytes(databaseId, imageId, size, fill);
        TestPoint("import.bytes-stored");
    } catch (const EngineError &e) {
        // A connection that failed mid-write is closed, so that the next open rolls back whatever
        // the failed write left in its journal.
        cache().releaseImages();
        m_readyImageFile.clear();
        throwDamagedAsSetupProblem(e, imageFile);
    } catch (...) {
        cache().releaseImages();
        m_readyImageFile.clear();
        throw;
    }
    // The thumbnail goes beside the image database of the same number, so that showing the image
    // among thumbnails needs no copy of the whole image; without one the whole image is used.
    const QString thumbId = thumbnail(databaseId, imageId);
    try {
        const QString stored = UniqueStoredName(name, [&](const QString &candidate) {
            return catalogue
                       .scalar(QStringLiteral(
                                   "SELECT COUNT(*) FROM ImageProperties WHERE KeyID = ?1 AND ImageName = ?2"),
                               {RootKey, candidate})
                       .toLongLong()
                > 0;
        });
        addImageProperties(catalogue, imageId, databaseId, thumbId, stored, sourceFile, size);
        tx.commit();
        name = stored;
    } catch (const EngineError &) {
        removeImageBytes(databaseId, imageId);
        throw;
    }
    return StoreHomeFolder;
}

void ReclaimUnlistedImages(Workspace &workspace)
{
    if (!QFileInfo::exists(storePath(StoreCatalogueFileName)))
        return;
    auto catalogue = OpenStoreFile(StoreCatalogueFileName, workspace);
    const QStringList imageFiles = QDir(ctx().dataPath).entryList({QStringLiteral("snvi????.dat")}, QDir::Files);
    for (const QString &file : imageFiles) {
        const QString databaseId = file.mid(4, 4);
        auto images = OpenStoreFile(file, workspace);
        QVariantList unlisted;
        for (auto rows = images->openQuery(QStringLiteral("SELECT ImageID FROM Image")); !rows->eof();
             rows->moveNext()) {
            const QVariant id = rows->value(0);
            if (catalogue
                    ->scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM ImageProperties WHERE ImageDatabaseID = ?1 AND ImageID = ?2"),
                             {databaseId, id})
                    .toLongLong()
                == 0)
                unlisted << id;
        }
        for (const QVariant &id : std::as_const(unlisted))
            images->execute(QStringLiteral("DELETE FROM Image WHERE ImageID = ?1"), {id});
        // Freed pages stay in the file, and the rollover rule counts the file's length: a
        // reclaim that freed much gives the room back.
        const qint64 freed = images->scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong()
            * images->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        if (freed > 0 && freed >= QFileInfo(storePath(file)).size() / 10)
            images->execute(QStringLiteral("VACUUM"));
    }
}

QList<StoredImage> StoredImagesIn(const QString &virtualFolder)
{
    QList<StoredImage> images;
    if (!QFileInfo::exists(storePath(StoreCatalogueFileName)))
        return images;
    auto catalogue = OpenStoreFile(StoreCatalogueFileName);
    const QString key = folderKey(*catalogue, virtualFolder);
    if (key.isEmpty())
        return images;
    auto rows = catalogue->openQuery(QStringLiteral("SELECT ImageName, ImageID, ImageDatabaseID FROM ImageProperties "
                                                    "WHERE KeyID = ?1 ORDER BY ImageName"),
                                     {key});
    for (; !rows->eof(); rows->moveNext())
        images.append({virtualFolder, rows->text(0), rows->value(1).toLongLong(), rows->text(2)});
    return images;
}

QStringList StoredImageNames(const QString &virtualFolder)
{
    QStringList names;
    for (const StoredImage &image : StoredImagesIn(virtualFolder))
        names << image.name;
    return names;
}

TemporaryImageFile::~TemporaryImageFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

TemporaryImageFile::TemporaryImageFile(TemporaryImageFile &&other) noexcept : m_path(other.release()) {}

TemporaryImageFile &TemporaryImageFile::operator=(TemporaryImageFile &&other) noexcept
{
    if (this != &other) {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
        m_path = other.release();
    }
    return *this;
}

QString TemporaryImageFile::release()
{
    return std::exchange(m_path, QString());
}

TemporaryImageFile extractForViewing(const QString &folderName, const QString &fileName, ExtractStatus *status)
{
    StoredImage image{folderName, fileName};
    try {
        QString thumbId;
        LocateStoredImage(currentDataSet().workspace(), fileName, folderName, image.imageId, image.imageDatabaseId,
                          thumbId);
    } catch (const EngineError &) {
        // A catalogue that cannot be read: the image cannot be found.
    }
    return extractForViewing(image, status);
}

TemporaryImageFile extractForViewing(const StoredImage &image, ExtractStatus *status)
{
    ExtractStatus result = image.imageId == 0 ? ExtractStatus::NotFound : ExtractStatus::Unreadable;
    TemporaryImageFile copy;
    if (image.imageId != 0) {
        QTemporaryFile reserve(viewingFolder() + QStringLiteral("/snapvale-XXXXXX.") + ExtensionOf(image.name));
        reserve.setAutoRemove(false);
        if (reserve.open()) {
            TemporaryImageFile file(reserve.fileName());
            reserve.close();
            // A copy only this run reads, in a folder cleared after a crash: no flush to disk.
            if (ExtractStoredImage(image.imageId, image.imageDatabaseId, file.path(), CopyKind::Throwaway)) {
                copy = std::move(file);
                result = ExtractStatus::Extracted;
            }
        }
    }
    if (status)
        *status = result;
    return copy;
}

} // namespace snv::data

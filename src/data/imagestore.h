// The internal image store ("Internal Imaging System"): the catalogue "Explore.cfg" with its
// virtual folders under "@:\Home", and numbered image databases "snvi####.dat" holding the
// bytes. Everything lives in the data-set folder, so the store travels with its data set.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class QFile;
class QIODevice;

namespace snv::data {

class Database;
class Recordset;
class Workspace;

// A store file that every import writes (the catalogue, a thumbnail database), held open so that
// its write-ahead log stays between imports: a commit then costs one flush of the log instead of
// a journal made, flushed, deleted and its folder flushed.
struct HeldStoreFile {
    // True when the connection is open on the file `fileName` of the data-set folder names now.
    bool holds(const QString &fileName) const;
    // That connection, opened when it is not.
    Database &use(const QString &fileName);
    void release();

    QString path;
    std::pair<quint64, quint64> file{}; // the file the connection has open
    std::unique_ptr<Database> db;
};

// The most recently used image database and its Image table, open between calls, and the held
// store files. The open data set owns it, so it closes with the data set whenever that happens
// (also as a program exits).
struct ImageStoreCache {
    ImageStoreCache();
    ~ImageStoreCache();
    void release();
    void releaseImages(); // the image database only

    HeldStoreFile image;
    std::unique_ptr<Recordset> images;
    HeldStoreFile catalogue;
    HeldStoreFile thumbs;
};

inline const QString StoreCatalogueFileName = QStringLiteral("Explore.cfg");
inline const QString StoreHomeFolder = QStringLiteral("@:\\Home");
// An image database stops receiving new images once it is larger than this (100 MiB).
constexpr qint64 ImageDatabaseLimit = 104857600;

// True when an image database of `fileLength` bytes must not receive the next image.
bool ImageDatabaseFull(qint64 fileLength, qint64 limit = ImageDatabaseLimit);
// "snvi" + four digits + ".dat".
QString ImageDatabaseFileName(const QString &imageDatabaseId);
// The number after `imageDatabaseId` ("0001" -> "0002").
QString NextImageDatabaseId(const QString &imageDatabaseId);
// Image names (the store's ImageName, a card's FileName) hold this many UTF-16 units.
constexpr qsizetype ImageNameSize = 255;
// `name` shortened to ImageNameSize before its extension (never inside a character of two
// UTF-16 units), so that a card and the store keep the same name; `room` is kept free for a
// number added before the extension.
QString FitImageName(const QString &name, qsizetype room = 0);
// The name an image gets in a folder: the file-name part of `name`, made unique by " (1)",
// " (2)"... before the extension while `taken` says the candidate is in use, and fitted to
// ImageNameSize.
QString UniqueStoredName(const QString &name, const std::function<bool(const QString &)> &taken);

// Opens a store file of the data-set folder with the engine's credentials.
std::unique_ptr<Database> OpenStoreFile(const QString &fileName, Workspace &workspace);
std::unique_ptr<Database> OpenStoreFile(const QString &fileName);

// Finds an image by virtual folder and name. imageId stays 0 when there is none (also when the
// store has no catalogue yet).
void LocateStoredImage(Workspace &workspace, const QString &imageName, const QString &virtualPath, qint64 &imageId,
                       QString &imageDatabaseId, QString &thumbDatabaseId);
// How a copied-out file is written.
enum class CopyKind {
    Kept,      // appears complete or not at all, and is on disk when the call returns
    Throwaway, // a private viewing copy: written into the empty file reserved for it, never flushed
};

// Writes the stored image's bytes to `outFile`; false on any failure (nothing is reported).
bool ExtractStoredImage(qint64 imageId, const QString &imageDatabaseId, const QString &outFile,
                        CopyKind kind = CopyKind::Kept);
// Writes the long binary `field` of `record`'s current record to `outFile` in chunks; an
// existing file that cannot be replaced throws.
void ExtractBlobToFile(const QString &outFile, Recordset &record, const QString &field, CopyKind kind = CopyKind::Kept);
// Fills the long binary `field` of `record`'s current record (room already reserved with
// ZeroBlob of the file's size) from `sourceFile` in chunks; throws when the file cannot be read
// or changed its size.
void StoreFileInBlob(const QString &sourceFile, Recordset &record, const QString &field);
// The same from a file already open for reading.
void StoreFileInBlob(QFile &source, Recordset &record, const QString &field);
// Adds `sourceFile` to the store's root folder. `name` in: the wanted name; out: the name given.
// Returns "@:\Home". Failures throw EngineError, and nothing is added to the catalogue.
QString ImportImageToStore(const QString &sourceFile, QString &name);
// Writes an image of a known size straight into the store: called once with the stored value
// open as a device, it writes every byte in order. What it throws goes on to the caller, and
// nothing is added then.
using ImageWriter = std::function<void(QIODevice &stored)>;
// As above, for an image that is not a file of its own (a PCF file's image, unscrambled on its
// way into the store: no temporary copy is written). `source` is noted as where it came from.
QString ImportImageToStore(qint64 size, const ImageWriter &write, QString &name, const QString &source);

// Imports many files: the store's files are checked and made once rather than once a file. Each
// image is still committed on its own, so a failure loses that image only.
class StoreImport {
public:
    StoreImport();
    ~StoreImport();
    StoreImport(const StoreImport &) = delete;
    StoreImport &operator=(const StoreImport &) = delete;

    // As ImportImageToStore.
    QString add(const QString &sourceFile, QString &name);
    QString add(qint64 size, const ImageWriter &write, QString &name, const QString &source);

private:
    using ThumbnailMaker = std::function<QString(const QString &databaseId, qint64 imageId)>;
    QString addImage(qint64 size, const std::function<void(Recordset &images)> &fill, const ThumbnailMaker &thumbnail,
                     QString &name, const QString &source);

    QString m_readyImageFile; // the image database checked and made in this import
};

// Deletes image rows that no catalogue row refers to (left by an import cut short after the
// bytes were stored). Store files must not be in use.
void ReclaimUnlistedImages(Workspace &workspace);
// A stored image and where its bytes are.
struct StoredImage {
    QString folder; // "@:\Home..."
    QString name;
    qint64 imageId = 0;
    QString imageDatabaseId;
};

// The images of a virtual folder, by name, read through one catalogue connection; empty when
// there is no such folder.
QList<StoredImage> StoredImagesIn(const QString &virtualFolder);
// The image names of a virtual folder, by name; empty when there is no such folder.
QStringList StoredImageNames(const QString &virtualFolder);
// Closes the open data set's cached image database (after a failed write, tests clean up).
void ReleaseImageStoreCache();

// Tests and tools: the size above which a new image database is started.
void SetImageDatabaseLimit(qint64 limit);

// A stored image copied out to a temporary file for a viewer, printer or reader; the file is
// removed when this object goes.
class TemporaryImageFile {
public:
    TemporaryImageFile() = default;
    explicit TemporaryImageFile(QString path) : m_path(std::move(path)) {}
    ~TemporaryImageFile();
    TemporaryImageFile(TemporaryImageFile &&other) noexcept;
    TemporaryImageFile &operator=(TemporaryImageFile &&other) noexcept;
    TemporaryImageFile(const TemporaryImageFile &) = delete;
    TemporaryImageFile &operator=(const TemporaryImageFile &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // Hands the file over (a component that deletes it itself); this object forgets it.
    QString release();

private:
    QString m_path;
};

enum class ExtractStatus { Extracted, NotFound, Unreadable };

// Copies the image `fileName` of virtual folder `folderName` to a temporary file keeping its
// extension, in this run's own temporary folder (folders that runs cut short left behind are
// cleared when the first copy of a run is made). `status` tells "IIS Image does not exist..." (NotFound) from "...is not
// readable." (Unreadable).
TemporaryImageFile extractForViewing(const QString &folderName, const QString &fileName,
                                     ExtractStatus *status = nullptr);
// The same for an image already located (a listing copies many without looking each up).
TemporaryImageFile extractForViewing(const StoredImage &image, ExtractStatus *status = nullptr);

} // namespace snv::data

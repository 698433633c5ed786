/*
 * Wraps SQLite's default VFS in one that forwards every file call to the real one. On request it
 * can refuse writes as a full disk, open chosen database files read-only, and refuse new journals
 * or WAL files in chosen folders. The first FaultyDisk registers the wrapper as the default VFS
 * once per process, so it affects only files opened after that. Faults live in shared state that
 * SQLite's threads read: an atomic flag for a full disk, and mutex-guarded sets of absolute paths.
 * Read-only choices are checked when a file opens.
 */
#include "faultydisk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace snv::test {

namespace {

// The VFS that was the default before install; every wrapped call ends in it.
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs faultyVfs;
std::atomic<bool> diskFull{false};
std::mutex readOnlyLock;
QSet<QString> readOnlyFiles;
QSet<QString> readOnlyFolders;

// The wrapper's file: the real file's structure follows it in the same allocation.
struct FaultyFile {
    // Must stay the first member: SQLite hands out a sqlite3_file pointer, and the casts here
    // treat it as the FaultyFile that holds it.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<FaultyFile *>(file)->real;
}

// The only method that differs from the real one; reads, locks and syncs still work on a full
// disk.
int faultyWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    if (diskFull)
        return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), data, amount, offset);
}

// Version 3 of the method table, so SQLite may use the shared-memory and memory-map entries; each
// one forwards to the real file.
const sqlite3_io_methods faultyMethods = {
    3,
    [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file *f, void *d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); },
    faultyWrite,
    [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file *f, int region, int size, int extend, void volatile **out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    },
    [](sqlite3_file *f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
        return real(f)->pMethods->xFetch(real(f), offset, amount, out);
    },
    [](sqlite3_file *f, sqlite3_int64 offset, void *page) {
        return real(f)->pMethods->xUnfetch(real(f), offset, page);
    },
};

bool opensReadOnly(const char *name)
{
    if (!name)
        return false;
    const std::lock_guard lock(readOnlyLock);
    // Both sides are absolute paths, so a relative path given to makeReadOnly still matches the
    // name SQLite opens.
    return readOnlyFiles.contains(QFileInfo(QString::fromUtf8(name)).absoluteFilePath());
}

bool inReadOnlyFolder(const char *name)
{
    if (!name)
        return false;
    const std::lock_guard lock(readOnlyLock);
    // Compares the cleaned folder that holds the file, so "/d/x.cfg-journal" matches a folder
    // registered as "/d/", whose trailing slash cleanPath drops.
    return readOnlyFolders.contains(QDir::cleanPath(QFileInfo(QString::fromUtf8(name)).absolutePath()));
}

int faultyOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *faulty = reinterpret_cast<FaultyFile *>(file);
    // The real file's structure sits just after the wrapper, in the szOsFile bytes that SQLite
    // allocated.
    faulty->real = reinterpret_cast<sqlite3_file *>(faulty + 1);
    // As the real file system does where the folder may not be written: no new journal or log.
    if ((flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) && inReadOnlyFolder(name)) {
        // A null method table tells SQLite there is nothing to close after the failed open.
        file->pMethods = nullptr;
        return SQLITE_READONLY_DIRECTORY;
    }
    // As the real file system does for a file the user may not write: opened for reading only.
    if ((flags & SQLITE_OPEN_MAIN_DB) && opensReadOnly(name))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = realVfs->xOpen(realVfs, name, faulty->real, flags, outFlags);
    // When the real open left no methods, the wrapper has none either, so no call is forwarded to
    // a file that never opened.
    file->pMethods = faulty->real->pMethods ? &faultyMethods : nullptr;
    return rc;
}

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Copies the default VFS and replaces only its name, file size and open. The 1 passed to
        // sqlite3_vfs_register makes it the new default.
        realVfs = sqlite3_vfs_find(nullptr);
        faultyVfs = *realVfs;
        faultyVfs.zName = "snv_faulty_disk";
        // On a 64-bit build FaultyFile is 16 bytes. With a real szOsFile of, say, 120, SQLite
        // allocates 136 bytes and the real file starts at byte 16.
        faultyVfs.szOsFile = int(sizeof(FaultyFile)) + realVfs->szOsFile;
        faultyVfs.xOpen = faultyOpen;
        faultyVfs.pNext = nullptr;
        sqlite3_vfs_register(&faultyVfs, 1);
    });
}

} // namespace

FaultyDisk::FaultyDisk()
{
    install();
}

FaultyDisk::~FaultyDisk()
{
    // The wrapper stays installed; only the faults are cleared.
    clear();
}

void FaultyDisk::clear()
{
    diskFull = false;
    const std::lock_guard lock(readOnlyLock);
    readOnlyFiles.clear();
    readOnlyFolders.clear();
}

void FaultyDisk::setFull(bool full)
{
    diskFull = full;
}

void FaultyDisk::makeReadOnly(const QString &path)
{
    const std::lock_guard lock(readOnlyLock);
    readOnlyFiles.insert(QFileInfo(path).absoluteFilePath());
}

void FaultyDisk::makeFolderReadOnly(const QString &folder)
{
    const std::lock_guard lock(readOnlyLock);
    readOnlyFolders.insert(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

} // namespace snv::test

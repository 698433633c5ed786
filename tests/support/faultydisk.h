// A disk that fails on request, under every database file the program opens from now on: writes
// fail as on a full disk, and chosen files open as if their permissions forbade writing. It sits
// between SQLite and the real file system (a wrapping VFS made the default one).
#pragma once

#include <QString>

namespace snv::test {

class FaultyDisk {
public:
    FaultyDisk();  // installs the wrapper once per process; nothing fails yet
    ~FaultyDisk(); // clears every fault
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    // Every write to a database file fails with "database or disk is full" until `full` is false.
    void setFull(bool full);
    // `path` opens read-only, as a file the user may not write does.
    void makeReadOnly(const QString &path);
    // No journal or log can be made in `folder`, as in a folder the user may not write.
    void makeFolderReadOnly(const QString &folder);
    // The disk works normally again.
    void clear();
};

} // namespace snv::test

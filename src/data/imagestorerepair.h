// Repair of the image store's image and thumbnail databases during compaction: a damaged file is
// kept aside under a name that says so, and the rows that can still be read go into a new file
// of the same name, so that imports go on into a sound file.
#pragma once

#include "imagestore.h"

#include <QList>
#include <QString>

namespace snv::data {

class Workspace;

// What the repair of one damaged store file saved and lost.
struct StoreFileRepair {
    QString fileName;        // "snvi0001.dat"
    QString keptAs;          // the damaged file's name now
    qint64 saved = 0;        // rows copied into the new file
    QList<StoredImage> lost; // listed images whose bytes could not be read (image databases only)
    qint64 lostThumbnails = 0;
};

// Checks every image and thumbnail database of the data-set folder and repairs the damaged
// ones. Store files must not be in use. Throws EngineError when a repair cannot be written.
QList<StoreFileRepair> RepairStoreFiles(Workspace &workspace);

// True when a database file is shorter than the pages its header counts (a copy or a disk that
// cut it short); SQLite may not notice until it reads the missing pages.
bool CutShort(const QString &path);
// The length a database file's header counts (pages times page size); -1 when it says none.
qint64 CountedLength(const QString &path);

// The name a damaged store file is kept under: "snvi0001.damaged.dat", numbered when taken.
QString DamagedFileName(const QString &fileName, const QStringList &taken);

} // namespace snv::data

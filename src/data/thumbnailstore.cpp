/*
 * Writes and reads thumbnails of stored images. StoreThumbnail makes a thumbnail through the
 * context's hook and writes it into a numbered thumbnail database, returning NoThumbDatabase on
 * any failure. ThumbnailStore::extract keeps one thumbnail database and its Thumb table open
 * between calls, and reopens them only when a different number is asked for.
 */
#include "thumbnailstore.h"

#include "app/appcontext.h"
#include "dataset.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "engine/recordset.h"
#include "imagestore.h"
#include "schemabuilder.h"

#include <QDir>
#include <QFileInfo>

namespace snv::data {

namespace {
const QString ThumbField = QStringLiteral("Thumb");
}

QString ThumbDatabaseFileName(const QString &thumbDatabaseId)
{
    return QStringLiteral("snvt") + thumbDatabaseId + QStringLiteral(".dat");
}

QString StoreThumbnail(const QString &thumbDatabaseId, qint64 imageId, QIODevice &image)
{
    // Without a thumbnail maker, or when it returns no bytes, nothing is written and the caller
    // gets NoThumbDatabase.
    if (!app::ctx().makeThumbnail)
        return NoThumbDatabase;
    const QByteArray bytes = app::ctx().makeThumbnail(image);
    if (bytes.isEmpty())
        return NoThumbDatabase;
    try {
        const QString file = ThumbDatabaseFileName(thumbDatabaseId);
        CreateDatabaseFromTemplate(currentDataSet().workspace(), file, app::ctx().dataPath);
        HeldStoreFile &held = currentDataSet().imageStoreCache().thumbs;
        try {
            Database &db = held.use(file);
            Transaction tx(db);
            // A row left by an import whose catalogue write failed is replaced.
            db.execute(QStringLiteral("DELETE FROM Thumb WHERE ImageID = ?1"), {imageId});
            db.execute(QStringLiteral("INSERT INTO Thumb (ImageID, Thumb) VALUES (?1, ?2)"), {imageId, bytes});
            tx.commit();
        } catch (const EngineError &) {
            held.release(); // a connection that failed mid-write is not used again
            throw;
        }
        return thumbDatabaseId;
    } catch (const EngineError &) {
        return NoThumbDatabase;
    }
}

ThumbnailStore::ThumbnailStore() = default;
ThumbnailStore::~ThumbnailStore() = default;

bool ThumbnailStore::extract(qint64 imageId, const QString &thumbDatabaseId, const QString &outFile)
{
    // Normalised so that, for example, " 0001" and "0001" reuse the same open database.
    const QString id = thumbDatabaseId.trimmed().toUpper();
    if (id.isEmpty() || id == NoThumbDatabase)
        return false;
    try {
        // Opened again when the number differs or no table is open. The old state is cleared
        // first, so an open that fails leaves m_id empty and the next call tries again.
        if (id != m_id || !m_thumbs) {
            m_thumbs.reset();
            m_db.reset();
            m_id.clear();
            // A missing file is answered with false, without attempting to open it.
            if (!QFileInfo::exists(QDir(app::ctx().dataPath).filePath(ThumbDatabaseFileName(id))))
                return false;
            m_db = OpenStoreFile(ThumbDatabaseFileName(id));
            m_thumbs = m_db->openTable(QStringLiteral("Thumb"));
            m_thumbs->setIndex(QStringLiteral("ImageID"));
            m_id = id;
        }
        // Seeks on the ImageID index. When no row matches, the answer is false and nothing is
        // written.
        m_thumbs->seek(SeekOp::Equal, {imageId});
        if (m_thumbs->noMatch())
            return false;
        ExtractBlobToFile(outFile, *m_thumbs, ThumbField);
        return true;
    } catch (const EngineError &) {
        return false;
    }
}

} // namespace snv::data

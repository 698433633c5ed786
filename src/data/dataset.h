// The open data set: the engine workspace, the data-set database opened exclusively, and the
// recordsets that every window shares for the whole run (one current record each: position a
// recordset before reading it, and ask for it again after OpenAlbumPhotos/OpenPhotoTable).
#pragma once

#include "engine/recordset.h"
#include "engine/workspace.h"

#include <QString>
#include <memory>

namespace snv::data {

struct ImageStoreCache;

class DataSet {
public:
    DataSet(std::unique_ptr<Workspace> workspace, std::unique_ptr<Database> db);
    ~DataSet();

    Workspace &workspace() { return *m_workspace; }
    Database &db() { return *m_db; }

    Recordset &photo() { return *m_photo; }
    bool photoShowsAlbum() const { return m_photoAlbum; }
    Recordset &photoPeople() { return *m_photoPeople; }
    Recordset &people() { return *m_people; }
    Recordset &occasion() { return *m_occasion; }
    Recordset &selection() { return *m_selection; }
    Recordset *albumPhotos() { return m_albumPhotos.get(); }
    // The image store's open image database, which belongs to this data set.
    ImageStoreCache &imageStoreCache() { return *m_imageStore; }
    // The identifier table of "PhotoID", "OccasionID", "PeopleID" or "SelectionID"; else null.
    Recordset *identifierTable(const QString &kind);

    // Opens every shared recordset in order with its current index.
    void openSharedRecordsets();
    void openPhotoTable();
    void openAlbumPhotos(const QString &selectionId, bool separate);
    // Closes the recordsets, then the database, then the workspace.
    void close();

private:
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_photo, m_photoPeople, m_people, m_occasion, m_photoIds, m_occasionIds, m_peopleIds,
        m_selection, m_selectionIds, m_albumPhotos;
    std::unique_ptr<ImageStoreCache> m_imageStore;
    bool m_photoAlbum = false;
};

// The data set of the running program (ctx().dataSet); throws when none is open.
DataSet &currentDataSet();

// Opens DataPath + "Snapvale.cfg" with every shared recordset and installs it as the current
// data set. Throws EngineError (3024 missing, 3356 open elsewhere; a file that is not a data set
// as a setup problem) or SettingsError; the window that asked tells the user.
void OpenDataSetFile();
inline const QString OpenConnectionArea = QStringLiteral("Snapvale data, Open Connection.");
void OpenPhotoTable();
void OpenAlbumPhotos(const QString &selectionId, bool separate);
// A field's text; Null reads as empty text.
QString FieldText(const Recordset &recordset, const QString &fieldName);
void SetCallingCard(const QString &windowName);

inline const QString DataSetFileName = QStringLiteral("Snapvale.cfg");

} // namespace snv::data

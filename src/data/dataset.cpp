#include "dataset.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "compaction.h"
#include "credentials.h"
#include "durablefile.h"
#include "engine/database.h"
#include "engine/engineerror.h"
#include "identifiers.h"
#include "imagestore.h"
#include "datasetrestore.h"
#include "engine/filehold.h"
#include "schemaupgrade.h"

#include <QDir>
#include <QFileInfo>

namespace snv::data {

DataSet::DataSet(std::unique_ptr<Workspace> workspace, std::unique_ptr<Database> db)
    : m_workspace(std::move(workspace)), m_db(std::move(db)), m_imageStore(std::make_unique<ImageStoreCache>())
{}

DataSet::~DataSet()
{
    close();
}

Recordset *DataSet::identifierTable(const QString &kind)
{
    if (kind == QLatin1String("PhotoID"))
        return m_photoIds.get();
    if (kind == QLatin1String("OccasionID"))
        return m_occasionIds.get();
    if (kind == QLatin1String("PeopleID"))
        return m_peopleIds.get();
    if (kind == QLatin1String("SelectionID"))
        return m_selectionIds.get();
    return nullptr;
}

void DataSet::openSharedRecordsets()
{
    auto open = [this](const QString &table, const QString &index) {
        auto rs = m_db->openTable(table);
        if (!index.isEmpty())
            rs->setIndex(index);
        return rs;
    };
    openPhotoTable();
    m_photoPeople = open(QStringLiteral("PhotoPeople"), QStringLiteral("PhotoID"));
    m_people = open(QStringLiteral("People"), QStringLiteral("PeopleID"));
    m_occasion = open(QStringLiteral("Occasion"), QStringLiteral("OccasionID"));
    m_photoIds = open(QStringLiteral("PhotoID"), QStringLiteral("PhotoID"));
    m_occasionIds = open(QStringLiteral("OccasionID"), QStringLiteral("OccasionID"));
    m_peopleIds = open(QStringLiteral("PeopleID"), QStringLiteral("PeopleID"));
    m_selection = open(QStringLiteral("Selection"), QString());
    m_selectionIds = open(QStringLiteral("SelectionID"), QStringLiteral("SelectionID"));
}

void DataSet::openPhotoTable()
{
    m_photo = m_db->openTable(QStringLiteral("Photo"));
    m_photoAlbum = false;
    if (!m_photo->bof()) {
        m_photo->moveLast();
        m_photo->moveFirst();
    }
}

void DataSet::openAlbumPhotos(const QString &selectionId, bool separate)
{
    auto photos = m_db->openQuery(QStringLiteral("SELECT Photo.* FROM Photo INNER JOIN SelectionPhoto "
                                                 "ON Photo.PhotoID = SelectionPhoto.PhotoID "
                                                 "WHERE SelectionPhoto.SelectionID = ?1 ORDER BY SelectionPhoto.rowid"),
                                  {selectionId});
    if (photos->recordCount() > 0) {
        photos->moveLast();
        photos->moveFirst();
    }
    if (separate) {
        m_albumPhotos = std::move(photos);
    } else {
        m_photo = std::move(photos);
        m_photoAlbum = true;
    }
}

void DataSet::close()
{
    for (auto *rs : {&m_photo, &m_photoPeople, &m_people, &m_occasion, &m_photoIds, &m_occasionIds, &m_peopleIds,
                     &m_selection, &m_selectionIds, &m_albumPhotos})
        rs->reset();
    if (m_db)
        m_db->close();
    m_db.reset();
    m_imageStore->release(); // the image store's files belong to this data set
    m_workspace.reset();
}

DataSet &currentDataSet()
{
    if (!app::ctx().dataSet)
        throw EngineError(jet::InvalidArgument, QStringLiteral("No data set is open."));
    return *app::ctx().dataSet;
}

namespace {

// A file that SQLite cannot read as a database, or a database without the data set's tables.
bool notADataSet(const EngineError &e)
{
    return e.number() == jet::UnrecognizedFormat || e.number() == jet::InputTableMissing;
}

// Albums saved by older versions before any divider existed have none (or one since deleted):
// they go on the first divider, made when there is none, so that the Albums window shows them.
void mendAlbumDividers(Database &db)
{
    const QString orphans = QStringLiteral(" WHERE TabID IS NULL OR TabID NOT IN (SELECT TabID FROM Tab)");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Selection") + orphans).toLongLong() == 0)
        return;
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO Tab (TabID, TabName) SELECT ?1, NULL WHERE NOT EXISTS (SELECT 1 FROM Tab)"),
               {FormatID(1)});
    db.execute(
        QStringLiteral(
            "UPDATE Selection SET TabID = (SELECT TabID FROM Tab ORDER BY COALESCE(TabName, '') COLLATE NOCASE, TabID "
            "LIMIT 1)")
        + orphans);
    tx.commit();
}

} // namespace

void OpenDataSetFile()
{
    app::AppContext &app = app::ctx();
    // Only one data set is open at a time; the previous one lets go of its file first.
    if (app.dataSet)
        app.dataSet->close();
    app.dataSet.reset();

    const QString path = app.dataPath + DataSetFileName;
    try {
        std::unique_ptr<Workspace> workspace = LogOnWorkspace();
        // A restore cut short is completed first, while no other copy of Snapvale can open the file.
        std::shared_ptr<FileHold> hold;
        if (QFileInfo::exists(app.dataPath + RestoreMarkerFileName)) {
            hold = HoldFileExclusively(path);
            FinishInterruptedRestore(app.dataPath);
        }
        std::unique_ptr<Database> db =
            workspace->openDatabase(path, {true, false, false}, engineCredentials().connectText());
        // Held exclusively now, so no compaction is under way: a compacted copy still here was
        // left by one that was cut short.
        RemoveDatabaseFile(app.dataPath + CompactedFileName);
        // Nor is any file of this data set being built: what a build left was cut short.
        RemoveUnfinishedBuilds(app.dataPath);
        auto dataSet = std::make_shared<DataSet>(std::move(workspace), std::move(db));
        try {
            UpgradeDataSet(dataSet->workspace(), dataSet->db());
            dataSet->openSharedRecordsets();
        } catch (const EngineError &e) {
            if (e.number() != jet::InputTableMissing)
                throw;
            throw EngineError(e.number(), e.description(),
                              QStringLiteral(
                                  "'%1' is not a complete Snapvale data set: it was left unfinished or damaged. "
                                  "Locate another data set, or choose New in another folder.")
                                  .arg(path));
        }
        mendAlbumDividers(dataSet->db());
        app.startFolder = app.programFolder;
        const QString appPath = app::GetSetting(QStringLiteral("Snapvale"), QStringLiteral("General"),
                                                QStringLiteral("AppPath"), QString(), app::SettingScope::Machine);
        app.installPath = appPath.isEmpty() ? app.programFolder : QDir(appPath).absolutePath() + QLatin1Char('/');
        app.dataSet = std::move(dataSet);
    } catch (const EngineError &e) {
        if (!e.setupProblem().isEmpty() || !notADataSet(e))
            throw;
        throw EngineError(e.number(), e.description(), QStringLiteral("'%1' is not a Snapvale data set.").arg(path));
    }
}

void OpenPhotoTable()
{
    currentDataSet().openPhotoTable();
}

void OpenAlbumPhotos(const QString &selectionId, bool separate)
{
    currentDataSet().openAlbumPhotos(selectionId, separate);
}

QString FieldText(const Recordset &recordset, const QString &fieldName)
{
    return recordset.text(fieldName);
}

void SetCallingCard(const QString &windowName)
{
    if (app::ctx().setCallingCard)
        app::ctx().setCallingCard(windowName);
}

} // namespace snv::data

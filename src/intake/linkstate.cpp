// The link-state rule of the new-photo search.
#include "linkstate.h"

#include "app/filehelpers.h"
#include "data/dataset.h"
#include "data/engine/database.h"

namespace snv::intake {

namespace {

// Puts a recordset's index and position back when the rule is done, however it ends.
class RecordsetPlace {
public:
    explicit RecordsetPlace(data::Recordset &rs) : m_rs(rs), m_index(rs.index()), m_onRecord(rs.hasCurrent())
    {
        if (m_onRecord)
            m_mark = rs.bookmark();
    }
    ~RecordsetPlace()
    {
        try {
            m_rs.setIndex(m_index);
            if (m_onRecord)
                m_rs.setBookmark(m_mark);
        } catch (const std::exception &) {
            // The record may have gone meanwhile; the recordset stays usable.
        }
    }

private:
    data::Recordset &m_rs;
    QString m_index;
    bool m_onRecord;
    data::Bookmark m_mark = 0;
};

// The FolderFile index compares without regard to case, so the seek finds the first card whose
// names match apart from case; where the folder's names compare exactly, the cards that follow
// it in the index with the same names apart from case are looked at too.
bool hasCard(data::Recordset &photo, const QString &folderName, const QString &name)
{
    photo.seek(data::SeekOp::Equal, {folderName, name});
    for (; !photo.noMatch() && photo.hasCurrent(); photo.moveNext()) {
        const QString folder = photo.text(QStringLiteral("FolderName"));
        const QString file = photo.text(QStringLiteral("FileName"));
        if (app::SameImagePath(folderName, name, folder, file))
            return true;
        if (folder.compare(folderName, Qt::CaseInsensitive) != 0 || file.compare(name, Qt::CaseInsensitive) != 0)
            return false;
    }
    return false;
}

} // namespace

QStringList namesByLinkState(data::Recordset &photo, const QString &folderName, const QStringList &names,
                             LinkState state)
{
    if (state == LinkState::All)
        return names;
    const RecordsetPlace place(photo);
    photo.setIndex(QStringLiteral("FolderFile"));
    QStringList listed;
    for (const QString &name : names) {
        if (hasCard(photo, folderName, name) == (state == LinkState::Linked))
            listed << name;
    }
    return listed;
}

QStringList namesByLinkState(const QString &folderName, const QStringList &names, LinkState state)
{
    data::DataSet &dataSet = data::currentDataSet();
    if (dataSet.photo().kind() == data::RecordsetKind::Table)
        return namesByLinkState(dataSet.photo(), folderName, names, state);
    auto table = dataSet.db().openTable(QStringLiteral("Photo"));
    return namesByLinkState(*table, folderName, names, state);
}

} // namespace snv::intake

// A walk over every folder below a start folder, one folder per step: parents before children,
// siblings by name as the folder tree shows them. Symbolic links are not followed, so a link
// back up the tree cannot make the walk endless.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace snv::intake {

class FolderWalk {
public:
    explicit FolderWalk(const QString &startFolder);

    // The next folder, or none when every folder below the start has been visited.
    std::optional<QString> next();

    // The subfolders of `folder` in the tree's order.
    static QStringList subfolders(const QString &folder);

private:
    QStringList m_pending; // folders still to visit, the next one last
};

} // namespace snv::intake

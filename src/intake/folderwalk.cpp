// The subfolder walk of the new-photo search.
#include "folderwalk.h"

#include <QDir>
#include <algorithm>

namespace snv::intake {

namespace {
void pushReversed(QStringList &stack, const QStringList &folders)
{
    // Children are pushed last-first, so for subfolders A then B the stack holds B, A and A is
    // taken next.
    std::for_each(folders.rbegin(), folders.rend(), [&](const QString &f) { stack << f; });
}
} // namespace

FolderWalk::FolderWalk(const QString &startFolder)
{
    pushReversed(m_pending, subfolders(startFolder));
}

std::optional<QString> FolderWalk::next()
{
    if (m_pending.isEmpty())
        return std::nullopt;
    // Taking the last folder and pushing its children above the rest visits A, then everything
    // under A, then B.
    const QString folder = m_pending.takeLast();
    pushReversed(m_pending, subfolders(folder));
    return folder;
}

QStringList FolderWalk::subfolders(const QString &folder)
{
    const QDir dir(folder);
    QStringList paths;
    // Hidden folders are included and symbolic links left out, sorted by name with case ignored.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase))
        paths << dir.filePath(name);
    return paths;
}

} // namespace snv::intake

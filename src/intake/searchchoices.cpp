// File types, link states and folder listings of the new-photo search.
#include "searchchoices.h"

#include <QDir>

namespace snv::intake {

const QList<FileTypeChoice> &fileTypeChoices()
{
    static const QList<FileTypeChoice> choices{
        {QStringLiteral("All Files(*.gif,*.bmp,*.jpg,*.jpeg,*.ico,*.cur,*.wmf,*.emf)"),
         QStringLiteral("*.gif;*.bmp;*.jpg;*.jpeg;*.ico;*.cur;*.wmf;*.emf")},
        {QStringLiteral("Graphics Interchange Format (.gif)|"), QStringLiteral("*.gif")},
        {QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("JPEG File Interchange Format (*.jpg,*.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("Icon Files (*.ico)"), QStringLiteral("*.ico")},
        {QStringLiteral("Cursor bitmap files (*.cur)"), QStringLiteral("*.cur")},
        {QStringLiteral("Standard Metafiles (*.wmf)"), QStringLiteral("*.wmf")},
        {QStringLiteral("Enhanced Metafiles (*.emf)"), QStringLiteral("*.emf")},
    };
    return choices;
}

QString initialFilePattern() { return QStringLiteral("*.jpg;*.jpe;*.bmp;*.wmf;*.ico;*.gif"); }

QStringList listTypeChoices()
{
    return {QStringLiteral("Not Linked Images"), QStringLiteral("All Linked and Not Linked"), QStringLiteral("Linked Images")};
}

QStringList filesMatching(const QString &folder, const QString &pattern)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts), QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

QStringList filesNamed(const QString &folder, const QString &fileName)
{
    QStringList named;
    if (folder.isEmpty())
        return named;
    // Listed and compared here rather than given to QDir as a pattern: a name may hold * ? [ ].
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            named << name;
    return named;
}

} // namespace snv::intake

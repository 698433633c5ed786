// File types, link states and folder listings of the new-photo search.
#include "searchchoices.h"

#include <QDir>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSet>
#include <algorithm>

namespace snv::intake {

namespace {

// The name patterns of one readable format: its MIME type's suffixes, or the format's name when
// the MIME database does not know it.
QStringList patternsOf(const QMimeType &type, const QString &format)
{
    QStringList patterns;
    for (const QString &suffix : type.isValid() ? type.suffixes() : QStringList{format})
        patterns << QStringLiteral("*.") + suffix.toLower();
    patterns.removeDuplicates();
    return patterns;
}

QList<FileTypeChoice> readableTypes()
{
    QMimeDatabase mimes;
    QList<FileTypeChoice> types;
    QStringList all;
    QSet<QString> named;
    for (const QByteArray &mime : QImageReader::supportedMimeTypes()) {
        const QMimeType type = mimes.mimeTypeForName(QString::fromLatin1(mime));
        const QStringList patterns = patternsOf(type, QString::fromLatin1(mime).section(QLatin1Char('/'), 1));
        if (patterns.isEmpty() || named.contains(patterns.first()))
            continue;
        named.insert(patterns.first());
        const QString name = type.isValid() && !type.comment().isEmpty() ? type.comment() : QString::fromLatin1(mime);
        types.append({name + QStringLiteral(" (") + patterns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      patterns.join(QLatin1Char(';'))});
        all << patterns;
    }
    // Formats read by content whose MIME type the reader does not list.
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!all.contains(pattern))
            all << pattern;
    }
    std::sort(types.begin(), types.end(), [](const FileTypeChoice &a, const FileTypeChoice &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    all.sort();
    all.removeDuplicates();
    types.prepend({QStringLiteral("All image files"), all.join(QLatin1Char(';'))});
    return types;
}

} // namespace

const QList<FileTypeChoice> &fileTypeChoices()
{
    static const QList<FileTypeChoice> choices = readableTypes();
    return choices;
}

QString fileTypeFilter()
{
    QString filter;
    for (const FileTypeChoice &choice : fileTypeChoices())
        filter += choice.text + QLatin1Char('|') + choice.pattern + QLatin1Char('|');
    return filter;
}

QStringList listTypeChoices()
{
    return {QStringLiteral("Not Linked Images"), QStringLiteral("All Linked and Not Linked"),
            QStringLiteral("Linked Images")};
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

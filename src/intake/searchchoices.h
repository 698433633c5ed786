// The choices of the new-photo search: file types with their name patterns, link states, and
// the files of a folder that a pattern selects.
#pragma once

#include <QString>
#include <QStringList>

namespace snv::intake {

struct FileTypeChoice {
    QString text;
    QString pattern; // "*.gif;*.bmp"
};

// cboImgFormat's entries, built from the image formats this Qt can read: "All image files"
// first, then one entry a format, by name.
const QList<FileTypeChoice> &fileTypeChoices();
// The same entries as a file-dialog filter ("Description|*.a;*.b|...").
QString fileTypeFilter();
// cboListType's entries, in the order of LinkState.
QStringList listTypeChoices();

// The names of the files of `folder` that `pattern` selects (letter case ignored), by name.
QStringList filesMatching(const QString &folder, const QString &pattern);
// The names of the files of `folder` equal to `fileName` apart from letter case.
QStringList filesNamed(const QString &folder, const QString &fileName);

} // namespace snv::intake

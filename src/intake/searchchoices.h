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

// cboImgFormat's entries, in order.
const QList<FileTypeChoice> &fileTypeChoices();
// The pattern of the hidden file list before a file type is chosen.
QString initialFilePattern();
// cboListType's entries, in the order of LinkState.
QStringList listTypeChoices();

// The names of the files of `folder` that `pattern` selects (letter case ignored), by name.
QStringList filesMatching(const QString &folder, const QString &pattern);
// The names of the files of `folder` equal to `fileName` apart from letter case.
QStringList filesNamed(const QString &folder, const QString &fileName);

} // namespace snv::intake

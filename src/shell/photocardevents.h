// The main window's answers to the image explorer's questions and notices about PhotoCards,
// and to the viewer's navigation keys.
#pragma once

#include <optional>

#include <QString>

namespace snv::shell {

class PhotoCardPort;

int photoCardCount(const QString &file, const QString &folder);
QString photoCardId(const QString &file, const QString &folder, const QString &unchanged = {});

// The file was renamed or moved: its cards follow it (an open card window re-reads its card).
void imageRenamed(const QString &oldFile, const QString &oldFolder, const QString &newFile, const QString &newFolder);
// The file went to the trash: its cards keep naming it (a lost link the user can recover).
void imageDeleted(const QString &file, const QString &folder);
// Creates a PhotoCard for an image file; `caption` titles the questions. Returns the new id or
// empty text when the user chose not to add one. Adding several files (quiet) with `forAll`, the
// question about an image that has cards offers Yes to All and No to All, and `forAll` keeps
// that answer for the rest of them.
QString photoCardAdd(PhotoCardPort &card, const QString &file, const QString &folder, bool quiet,
                     const QString &caption, std::optional<bool> *forAll = nullptr);
void photoCardOpen(PhotoCardPort &card, const QString &id);
void thumbNav(PhotoCardPort &card, int direction);

} // namespace snv::shell

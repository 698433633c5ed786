// Reaching the album windows from the rest of the program: the one AlbumCard window, and the
// hooks that the album tabs window and the PhotoCard window's menu use.
#pragma once

#include <QString>

namespace snv::album {

class AlbumCardWindow;

// The loaded AlbumCard window, or null.
AlbumCardWindow *albumCardWindow();
// The main window's AlbumCard command: loads the window when needed and brings it to the front.
AlbumCardWindow *ShowAlbumCardWindow();
// Opens the window on the album `selectionId`, browsing, or on a new album for an empty id.
// Refused while the window holds unsaved changes.
void ShowAlbumCard(const QString &selectionId);
// Points ctx().showAlbumCard at ShowAlbumCard and lends the PhotoCard window its Which Album
// command. Called once at start-up.
void installAlbumWindows();

} // namespace snv::album

// Reaching the one PhotoCard window of the program, and the menu commands that other parts of
// the program lend it (album membership).
#pragma once

#include "app/appcontext.h"

#include <QString>
#include <functional>

class QWidget;

namespace snv::photocard {

class PhotoCardWindow;

// The loaded PhotoCard window; with `create`, loads it first when it is not loaded. Null when
// it is not loaded and `create` is false.
PhotoCardWindow *photoCardWindow(bool create);

// Positions the catalogue on the card `photoId` (the first card at or above it; the last card
// for an empty id) and shows it in the window, reopening the catalogue when an album is shown.
// False when no such card exists.
bool ShowPhotoCard(const QString &photoId);

// Opens an album's cards in the window. Refused with `refusal` (information icon, titled
// `callerCaption`) while a card is being edited; an empty album reopens the catalogue and shows
// "Album is empty". Returns true when the album is shown.
bool ShowAlbumInPhotoCard(const QString &selectionId, const QString &albumName, const QString &refusal,
                          const QString &callerCaption);

// Each takes the PhotoCard window as the owner of its modal dialog. A menu item whose command
// is not set stays hidden.
app::LentCardCommands &lentCardCommands();

} // namespace snv::photocard

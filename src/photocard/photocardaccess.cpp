/*
 * Keeps one PhotoCard window, held in the application context, and shows either a catalogue card
 * or an album's cards in it. photoCardWindow returns that window, treating one that is closed and
 * waiting for deletion as absent, and creates it only on request. Both Show functions first
 * position the current photo set and then create, refresh and bring the window to the front.
 */
#include "photocardaccess.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "cardnavigation.h"
#include "data/dataset.h"
#include "photocardwindow.h"

namespace snv::photocard {

namespace {

// Raising and activating bring an existing window in front of others, not only a newly created
// one.
void showInFront(PhotoCardWindow *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

PhotoCardWindow *photoCardWindow(bool create)
{
    // A null or differently typed pointer in the context casts to null.
    auto *window = qobject_cast<PhotoCardWindow *>(ctx().photoCardWindow.data());
    if (window && window->isUnloaded())
        window = nullptr; // closed, only waiting to be deleted
    if (!window && create)
        ctx().photoCardWindow = window = new PhotoCardWindow;
    return window;
}

bool ShowPhotoCard(const QString &photoId)
{
    // Unsaved edits belong to the card shown; an album gives way to the catalogue.
    if (PhotoCardWindow *loaded = photoCardWindow(false);
        loaded && (loaded->EditMode() != CardMode::Viewing || loaded->showsAlbum())) {
        // Closing can be refused by the window, which keeps the edits and leaves the catalogue
        // unchanged.
        if (!loaded->close())
            return false; // the user stayed with the card being edited
    }
    data::Recordset &set = data::currentDataSet().photo();
    // An empty set returns before any window is created.
    if (set.isEmpty())
        return false;
    if (photoId.isEmpty()) {
        set.moveLast();
    } else if (!MoveToKey(set, QStringLiteral("PhotoID"), photoId, data::SeekOp::GreaterOrEqual)) {
        return false;
    }
    PhotoCardWindow *window = photoCardWindow(true);
    // The set is positioned first, so the refreshed controls show the chosen card.
    window->UpdateControls();
    window->EnableDisable(false);
    showInFront(window);
    return true;
}

bool ShowAlbumInPhotoCard(const QString &selectionId, const QString &albumName, const QString &refusal,
                          const QString &callerCaption)
{
    PhotoCardWindow *loaded = photoCardWindow(false);
    // Unlike ShowPhotoCard, an editing window is not closed here; the request is refused instead.
    if (loaded && loaded->EditMode() != CardMode::Viewing) {
        inform(callerCaption, refusal, Icon::Information);
        return false;
    }
    data::OpenAlbumPhotos(selectionId, false);
    // An album without photos reopens the whole photo table, so the current set is never left
    // empty.
    if (data::currentDataSet().photo().isEmpty()) {
        data::OpenPhotoTable();
        inform(ctx().appTitle, QStringLiteral("Album is empty"), Icon::None);
        return false;
    }
    PhotoCardWindow *window = photoCardWindow(true);
    // The tag and selection id mark the window as showing an album.
    window->setTag(DisplayAlbumPhoto);
    window->setWindowTitle(QStringLiteral("Photo Card (") + albumName + QLatin1Char(')'));
    window->setSelectionID(selectionId);
    window->UpdateControls();
    window->EnableDisable(false);
    showInFront(window);
    return true;
}

LentCardCommands &lentCardCommands()
{
    // A reference into the context, so a command set by a caller is seen by every later user.
    return ctx().lentCardCommands;
}

} // namespace snv::photocard

/*
 * Finds the single AlbumCard window among the top-level widgets, or creates it, brings it to the
 * front, opens it on an album or a new record, and installs the hooks other windows call.
 */
#include "albumwindows.h"

#include "albumcardwindow.h"
#include "whichalbum.h"
#include "app/appcontext.h"
#include "app/dialogs.h"
#include "library/callingcard.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/windowregistry.h"

#include <QApplication>

namespace snv::album {

AlbumCardWindow *albumCardWindow()
{
    // The registry check avoids scanning the top-level widgets when the window is not loaded.
    if (!ui::IsWindowLoaded(library::AlbumCardWindow))
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<AlbumCardWindow *>(w);
            window && window->objectName() == library::AlbumCardWindow)
            return window;
    return nullptr;
}

AlbumCardWindow *ShowAlbumCardWindow()
{
    AlbumCardWindow *window = albumCardWindow();
    if (!window)
        window = new AlbumCardWindow;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ShowAlbumCard(const QString &selectionId)
{
    // A loaded window in any mode other than Viewing is left unchanged, and the user is told
    // instead.
    if (AlbumCardWindow *loaded = albumCardWindow(); loaded && loaded->EditMode() != ui::CardMode::Viewing) {
        app::inform(app::ctx().appTitle, QStringLiteral("You must save changes first to PhotoCard."),
                    app::Icon::Information);
        return;
    }
    AlbumCardWindow *window = ShowAlbumCardWindow();
    if (selectionId.isEmpty())
        window->NewRecord(true);
    else
        window->showAlbum(selectionId);
}

void installAlbumWindows()
{
    app::ctx().showAlbumCard = ShowAlbumCard;
    photocard::lentCardCommands().whichAlbum = [](QWidget *owner) {
        auto *card = qobject_cast<photocard::PhotoCardWindow *>(owner);
        // Does nothing for an owner that is not a PhotoCard window or shows no photo; the dialog
        // runs modally.
        if (!card || card->currentPhotoId().isEmpty())
            return;
        WhichAlbumDialog dialog(card->currentPhotoId(), owner);
        dialog.exec();
    };
}

} // namespace snv::album

/*
 * Adapts the PhotoCard window to PhotoCardPort. The queries call photoCardWindow(false), so they
 * never create the window, and they answer Viewing, false or empty text when there is none.
 * updateControls, enableDisable and showCard call it with true, so the window exists first.
 * makePhotoCardPort hands the caller a new adapter that it owns.
 */
#include "photocardwindowport.h"

#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"

namespace snv::shell {

namespace {

using photocard::PhotoCardWindow;
using photocard::photoCardWindow;

// The PhotoCard window, created on first need.
class PhotoCardWindowPort : public PhotoCardPort {
public:
    bool loaded() const override { return photoCardWindow(false) != nullptr; }
    ui::CardMode editMode() const override
    {
        return loaded() ? photoCardWindow(false)->EditMode() : ui::CardMode::Viewing;
    }
    bool showsAlbum() const override { return loaded() && photoCardWindow(false)->showsAlbum(); }
    QString imageFileName() const override { return loaded() ? photoCardWindow(false)->imageFileName() : QString(); }
    QString imageFolderName() const override
    {
        return loaded() ? photoCardWindow(false)->imageFolderName() : QString();
    }
    void updateControls() override { photoCardWindow(true)->UpdateControls(); }
    void enableDisable(bool enable) override { photoCardWindow(true)->EnableDisable(enable); }
    void navRecord(ui::Nav direction) override
    {
        if (PhotoCardWindow *w = photoCardWindow(false))
            w->NavRecord(direction);
    }
    void viewPicture() override
    {
        if (PhotoCardWindow *w = photoCardWindow(false))
            w->ViewPicture();
    }
    bool unload() override
    {
        PhotoCardWindow *w = photoCardWindow(false);
        // No window counts as already unloaded; otherwise the result of close() decides.
        return !w || w->close();
    }
    void showCard() override
    {
        PhotoCardWindow *w = photoCardWindow(true);
        // Showing, raising and activating in this order bring the window to the front with the
        // focus.
        w->show();
        w->raise();
        w->activateWindow();
    }
    void focusCard() override
    {
        if (PhotoCardWindow *w = photoCardWindow(false))
            w->activateWindow();
    }
};

} // namespace

std::unique_ptr<PhotoCardPort> makePhotoCardPort()
{
    return std::make_unique<PhotoCardWindowPort>();
}

} // namespace snv::shell

// What the main window needs of the PhotoCard window when it answers the image explorer and
// the viewer: a narrow port, so these answers can be tested without the whole card window.
#pragma once

#include "ui/cardmode.h"

#include <QString>

namespace snv::shell {

class PhotoCardPort {
public:
    virtual ~PhotoCardPort() = default;
    virtual bool loaded() const = 0;
    virtual ui::CardMode editMode() const = 0;
    virtual bool showsAlbum() const = 0;
    virtual QString imageFileName() const = 0;   // txtFileName
    virtual QString imageFolderName() const = 0; // txtFolderName
    virtual void updateControls() = 0;
    virtual void enableDisable(bool enable) = 0;
    virtual void navRecord(ui::Nav direction) = 0;
    virtual void viewPicture() = 0;
    // Closes the window; false when the user chose to stay with a card being edited.
    virtual bool unload() = 0;
    virtual void showCard() = 0; // creates the window when needed
    virtual void focusCard() = 0;
};

} // namespace snv::shell

#include "photocardwindowport.h"

namespace snv::shell {

namespace {

// Until the card window is linked in, nothing is loaded and nothing opens.
class NoPhotoCardWindow : public PhotoCardPort {
public:
    bool loaded() const override { return false; }
    int editMode() const override { return 0; }
    bool showsAlbum() const override { return false; }
    QString shownFileName() const override { return {}; }
    QString shownFolderName() const override { return {}; }
    void updateControls() override {}
    void enableDisable(bool) override {}
    void navRecord(int) override {}
    void viewPicture() override {}
    void unload() override {}
    void showCard() override {}
    void focusCard() override {}
};

} // namespace

std::unique_ptr<PhotoCardPort> makePhotoCardPort() { return std::make_unique<NoPhotoCardWindow>(); }

} // namespace snv::shell

// The main window's commands that keep the photos and their cards together: fingerprinting,
// verifying and finding missing images. Each opens its window, or brings it forward when open.
#pragma once

class QWidget;

namespace snv::intake {
class FingerprintJob;
}

namespace snv::shell {

class PhotoCardPort;

void showFingerprintWindow(QWidget *owner, intake::FingerprintJob &job);
void showVerifyImages(QWidget *owner, PhotoCardPort &card);
void showFindMissingImages(QWidget *owner, PhotoCardPort &card);

} // namespace snv::shell

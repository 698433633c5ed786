/*
 * Shows each intake window only once per owner: an existing direct child of that type is brought
 * forward instead of creating another. The verify and find-missing windows get a callback that
 * opens a card by id through the given PhotoCardPort. The callback captures the port by reference,
 * so the port must outlive those windows.
 */
#include "imagechecks.h"

#include "intake/findmissingwindow.h"
#include "intake/fingerprintwindow.h"
#include "intake/verifyimageswindow.h"
#include "photocardevents.h"

namespace snv::shell {

namespace {

// The open window of this kind brought forward; false when there is none.
template <typename Window> bool raiseOpen(QWidget *owner)
{
    auto *open = owner->findChild<Window *>(QString(), Qt::FindDirectChildrenOnly);
    if (!open)
        return false;
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

intake::OpenCard opener(PhotoCardPort &card)
{
    return [&card](const QString &id) { photoCardOpen(card, id); };
}

} // namespace

void showFingerprintWindow(QWidget *owner, intake::FingerprintJob &job)
{
    if (!raiseOpen<intake::FingerprintWindow>(owner))
        (new intake::FingerprintWindow(job, owner))->show();
}

void showVerifyImages(QWidget *owner, PhotoCardPort &card)
{
    if (raiseOpen<intake::VerifyImagesWindow>(owner))
        return;
    auto *window = new intake::VerifyImagesWindow(opener(card), owner);
    window->show();
    // A window whose verify() returns false is closed right after being shown.
    if (!window->verify())
        window->close();
}

void showFindMissingImages(QWidget *owner, PhotoCardPort &card)
{
    if (!raiseOpen<intake::FindMissingWindow>(owner))
        (new intake::FindMissingWindow(opener(card), owner))->show();
}

} // namespace snv::shell

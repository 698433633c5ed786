/*
 * Answers the image explorer and the viewer about PhotoCards. Counts, ids, renames and deletions
 * go straight to the catalogue. The card window is reached only through a PhotoCardPort.
 * photoCardAdd asks before adding to an image that already has cards, creates the card with the
 * taken date and time when the image records them, raises a counter in the settings and, when not
 * quiet, offers to open the window through photoCardOpen. photoCardOpen unloads a window that is
 * editing or showing an album, positions the data set's photo recordset and shows the card.
 */
#include "photocardevents.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "data/dataset.h"
#include "catalogue/cards.h"
#include "intake/exifdates.h"
#include "photocardport.h"

namespace snv::shell {

namespace {

// Line break used to build the message texts below.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

int photoCardCount(const QString &file, const QString &folder)
{
    return int(catalogue::countCardsOfImage(file, folder));
}

QString photoCardId(const QString &file, const QString &folder, const QString &unchanged)
{
    const QString id = catalogue::firstCardOfImage(file, folder);
    // An image with no card gives back `unchanged`, which the header leaves empty by default.
    return id.isEmpty() ? unchanged : id;
}

void imageRenamed(const QString &oldFile, const QString &oldFolder, const QString &newFile, const QString &newFolder)
{
    catalogue::renameImageOfCards(oldFile, oldFolder, newFile, newFolder);
}

void imageDeleted(const QString &file, const QString &folder)
{
    catalogue::announceImageGone(file, folder);
}

namespace {

// The answer to "Add another PhotoCard ?", from `forAll` when an earlier one was for all.
bool addAnother(const QString &caption, const QString &text, std::optional<bool> *forAll)
{
    // Without a `forAll` holder this is a plain Yes/No question that defaults to No.
    if (!forAll)
        return app::askYesNo(caption, text, app::Answer::No);
    // Only Yes to All or No to All is remembered; a plain Yes or No answers for this image alone,
    // so the next image asks again.
    if (!forAll->has_value()) {
        const app::Answer answer = app::dialogs().message({.title = caption,
                                                           .text = text,
                                                           .icon = app::Icon::Question,
                                                           .buttons = app::Buttons::YesNoToAll,
                                                           .defaultAnswer = app::Answer::No});
        if (answer == app::Answer::YesToAll || answer == app::Answer::NoToAll)
            *forAll = answer == app::Answer::YesToAll;
        return answer == app::Answer::Yes || answer == app::Answer::YesToAll;
    }
    // An earlier answer to all decides without asking.
    return **forAll;
}

} // namespace

QString photoCardAdd(PhotoCardPort &card, const QString &file, const QString &folder, bool quiet,
                     const QString &caption, std::optional<bool> *forAll)
{
    // For example, with two cards already on the image, the question starts "2 PhotoCard already
    // exist with same image.".
    const int exist = photoCardCount(file, folder);
    if (exist > 0) {
        const QString count = QString::number(exist);
        const QString text = quiet ? QStringLiteral("Image File: ") + file + CrLf + QStringLiteral(" In Folder: ")
                + folder + CrLf + CrLf + count + QStringLiteral(" PhotoCard already exist with same image.") + CrLf
                + CrLf + QStringLiteral("Add another PhotoCard ?")
                                   : count + QStringLiteral(" PhotoCard already exist with same image.")
                + QStringLiteral("\r\r") + QStringLiteral("Add another PhotoCard ?");
        // `forAll` is passed only when quiet, so a single add never offers the To All buttons.
        if (!addAnother(caption, text, quiet ? forAll : nullptr))
            return {};
    }
    // The date and time the photo was taken come with it when the image records them.
    const std::optional<intake::CardDates> taken = intake::prefillCardDates(folder, file);
    const QString id =
        catalogue::addCardForImage(file, folder, taken ? taken->date : QString(), taken ? taken->time : QString());

    const QString section = QStringLiteral("PhotoCard");
    const QString key = QStringLiteral("AddedRemotely");
    // A missing setting reads as "0", so the first card added stores 1, and a stored 4 becomes 5.
    const int added = app::GetSetting(QStringLiteral("Snapvale"), section, key, QStringLiteral("0")).toInt();
    app::SaveSetting(QStringLiteral("Snapvale"), section, key, QString::number(added + 1));
    if (quiet)
        return id;
    // An open card window hears of the new card itself and stays on the card it shows.
    if (app::askYesNo(caption,
                      QStringLiteral("PhotoCard created.") + CrLf + CrLf
                          + QStringLiteral("Open PhotoCard to enter image details.")))
        photoCardOpen(card, QString());
    return id;
}

void photoCardOpen(PhotoCardPort &card, const QString &id)
{
    // Before moving the recordset, a window that is editing or showing an album is unloaded; if
    // the user cancels there, nothing is moved or shown.
    if (card.loaded() && (card.showsAlbum() || card.editMode() != ui::CardMode::Viewing)) {
        // A card being edited is saved or discarded first, as the user answers; Cancel stays.
        if (!card.unload())
            return;
        data::OpenPhotoTable();
    }
    data::Recordset &photo = data::currentDataSet().photo();
    // An empty id shows the last record; an empty table is not moved at all.
    if (id.isEmpty()) {
        if (!photo.isEmpty())
            photo.moveLast();
        card.updateControls();
        card.showCard();
        return;
    }
    // The recordset's own index is put back afterwards, whether or not the seek found a record.
    const QString previous = photo.index();
    photo.setIndex(QStringLiteral("PhotoID"));
    // The seek accepts the first record at or after `id` in PhotoID order.
    photo.seek(data::SeekOp::GreaterOrEqual, {id});
    const bool found = !photo.noMatch();
    photo.setIndex(previous);
    // With no such record the window is left as it was.
    if (!found)
        return;
    card.updateControls();
    card.enableDisable(false);
    card.showCard();
}

void thumbNav(PhotoCardPort &card, int direction)
{
    // For example, a direction of 1 from the viewer becomes Nav(0).
    card.navRecord(ui::Nav(direction - 1)); // the viewer counts from 1
    card.viewPicture();
    // A card that names no file or folder gets the focus, so the user can fill them in.
    if (card.imageFileName().trimmed().isEmpty() || card.imageFolderName().trimmed().isEmpty())
        card.focusCard();
}

} // namespace snv::shell

// The PhotoCard window's moving through the current set and its image commands: view, print,
// link, and the recovery of a lost link through the new-photo search.
#include "photocardsearchlink.h"
#include "photocardwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "cardimagefile.h"
#include "cardnavigation.h"
#include "catalogue/cards.h"
#include "data/dataset.h"
#include "intake/newphotosearch.h"
#include "components/imageviewer.h"
#include "components/printpreview.h"
#include "components/slideshow.h"
#include "components/toolset.h"

#include <QAction>
#include <QLineEdit>

namespace snv::photocard {

using data::currentDataSet;

void PhotoCardWindow::ViewPicture()
{
    CardImageFile image = LocateCardImage(imageFolderName(), imageFileName());
    // A slideshow goes on past a card without its picture; the viewer says it cannot show it.
    const bool asking = !viewer().slideshow().isRunning();
    if (asking && image.problem == ImageProblem::DiskMissing) {
        const QString question =
            QStringLiteral("Image file not found") + QLatin1Char('\r') + QStringLiteral("Would like to search for it?");
        if (!askYesNo(QStringLiteral("Lost Link"), question))
            return;
        const auto found = recoverLostLink();
        if (!found)
            return;
        image.path = *found;
    } else if (asking && image.problem != ImageProblem::None) {
        TellImageProblem(image.problem, caption(), false);
        return;
    }
    shell::ImageViewer &shown = viewer();
    shown.prepare();
    shown.display(image.path, imageFileName());
    const catalogue::Place at = place();
    shown.setPlace(at.number, at.count);
    // A stored image's temporary copy goes with `image`: the viewer has read it by now.
}

void PhotoCardWindow::startSlideshow()
{
    m_tag.clear(); // the slideshow shows the first picture itself
    viewer().startSlideshow();
    ViewPicture();
}

void PhotoCardWindow::PrintImage()
{
    if (currentDataSet().photo().isEmpty())
        return;
    const CardImageFile image = LocateCardImage(imageFolderName(), imageFileName());
    if (image.problem != ImageProblem::None) {
        TellImageProblem(image.problem, caption(), true);
        return;
    }
    print(image.path, JoinPath(imageFolderName(), imageFileName()));
}

void PhotoCardWindow::LinkImage()
{
    PhotoCardSearchLink link(*this);
    intake::NewPhotoSearch search(&link, this);
    search.setFileName(QString());
    search.exec();
}

// The search finds the lost file; the card, and on request the cards of its old folder whose
// files went along, move to the folder it was found in. Returns the file to show.
std::optional<QString> PhotoCardWindow::recoverLostLink()
{
    const QString fileName = imageFileName();
    const QString oldFolder = imageFolderName();
    PhotoCardSearchLink link(*this);
    intake::NewPhotoSearch search(&link, this);
    search.setFileName(fileName);
    search.setFolderName(oldFolder);
    search.exec();
    if (search.fileName().isEmpty())
        return std::nullopt;
    const QString newFolder = search.folderName();
    const QString foundName = search.fileName();
    // While the card is being edited only its boxes change, and Save stores them with the rest.
    // A name found under another letter case is the disk's name, the one that opens.
    if (EditMode() == CardMode::Viewing) {
        catalogue::relinkCard(m_photoId, foundName, newFolder);
        refreshAfterRelink();
    } else {
        m_form.txtFileName->setText(foundName);
        m_form.txtFolderName->setText(newFolder);
    }
    offerFolderMove(oldFolder, newFolder);
    return JoinPath(newFolder, foundName);
}

void PhotoCardWindow::refreshAfterRelink()
{
    data::Recordset &set = currentDataSet().photo();
    if (showsAlbum()) {
        const qint64 position = set.hasCurrent() ? set.bookmark() : -1;
        set.requery();
        ReturnTo(set, position);
    }
    showStoredCard();
}

// Cards of the old folder are offered the new one only when their own files went there too (in
// the new folder, gone from the old): moving the others would break links that work. The file
// found in its own folder under another letter case leaves nothing to offer.
void PhotoCardWindow::offerFolderMove(const QString &oldFolder, const QString &newFolder)
{
    // A new card is not stored yet: the card shown before New is one of the others.
    const QString own = EditMode() == CardMode::New ? QString() : m_photoId;
    QStringList moved;
    for (const catalogue::CardImage &card : catalogue::cardsInFolder(oldFolder)) {
        if (card.photoId != own && FileExists(JoinPath(newFolder, card.fileName))
            && !FileExists(JoinPath(oldFolder, card.fileName)))
            moved << card.photoId;
    }
    if (moved.isEmpty())
        return;
    const QString count = QString::number(moved.size());
    const QString question = count + QStringLiteral(" PhotoCard found with the same folder '") + oldFolder
        + QStringLiteral("' whose image file is now in the new folder.") + QLatin1Char('\r')
        + QStringLiteral("Would you like to replace them with the new folder '") + newFolder + QStringLiteral("' ?");
    if (!askBeforeDestroying(QStringLiteral("Update"), question))
        return;
    catalogue::moveCardsToFolder(moved, newFolder);
    inform(QStringLiteral("Completed"), count + QStringLiteral(" PhotoCard Updated."), Icon::None);
}

shell::ImageViewer &PhotoCardWindow::viewer()
{
    if (shell::ToolSet *tools = shell::ToolSet::current())
        return tools->viewer();
    if (!m_ownViewer) {
        m_ownViewer = std::make_unique<shell::ImageViewer>();
        m_ownViewer->setAppTitle(ctx().appTitle);
        connect(m_ownViewer.get(), &shell::ImageViewer::thumbNav, this, [this](int direction) {
            guarded(QStringLiteral("View"), [this, direction] {
                NavRecord(Nav(direction - 1)); // the viewer counts from 1
                ViewPicture();
            });
        });
    }
    return *m_ownViewer;
}

void PhotoCardWindow::print(const QString &file, const QString &caption)
{
    shell::PrintPreview *preview = nullptr;
    if (shell::ToolSet *tools = shell::ToolSet::current()) {
        preview = &tools->printPreview();
    } else {
        if (!m_ownPrint) {
            m_ownPrint = std::make_unique<shell::PrintPreview>();
            m_ownPrint->setAppTitle(ctx().appTitle);
            m_ownPrint->setDataPath(ctx().dataPath);
        }
        preview = m_ownPrint.get();
    }
    preview->prepare();
    preview->print(file, caption);
}

} // namespace snv::photocard

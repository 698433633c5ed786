/*
 * The PhotoCard window's core: it builds the form, wires its commands and catalogue notices, shows
 * the card the shared photo set stands on, and switches between viewing and editing.
 * UpdateControls takes m_photoId from the set's current row and reads that card. EnableDisable
 * sets the boxes and commands for the mode and the set's size. NewRecord and EditOrSave begin an
 * edit with beginEditing and takeEditBase; Save goes through UpdateRecord and then leaveEditing.
 * Because other windows can move the shared set, the card is found again by its identifier rather
 * than by the set's position.
 */
#include "photocardwindow.h"

#include "app/dialogs.h"
#include "ui/busycursor.h"
#include "ui/dateboxes.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"
#include "cardrecord.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "data/dataset.h"
#include "data/engine/engineerror.h"
#include "data/reportfailures.h"
#include "library/occasionbox.h"
#include "library/occasionlist.h"
#include "photocardaccess.h"
#include "cardnavigation.h"
#include "cardpreview.h"
#include "components/imageviewer.h"
#include "components/printpreview.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace snv::photocard {

using data::currentDataSet;

// The card is loaded last, once the form, the preview link and every command and notice are in
// place.
PhotoCardWindow::PhotoCardWindow(QWidget *parent)
    : CardWindow({QStringLiteral("PhotoCard"), QStringLiteral("PhotoID")}, parent), m_form(BuildPhotoCardForm(this))
{
    BusyCursor busy;
    setObjectName(QStringLiteral("frmPhotoCard"));
    setWindowTitle(QStringLiteral("PhotoCard"));
    resize(760, 600);
    installWindowPlacement(this, 11, Placement::PositionAndSize);
    installHelpKey(this, helpcontext::PhotoCard);
    setUpCard(m_form, m_form.lblCardMode, m_form.cboOccasion);
    // Qt delivers a list's mouse events to its viewport, so the filter is installed there;
    // eventFilter turns a double click into the Content Names command.
    m_form.lstPeopleName->viewport()->installEventFilter(this);
    m_form.picPreview->follow(m_form.txtFolderName, m_form.txtFileName);
    connectCommands();
    loadCard();
}

PhotoCardWindow::~PhotoCardWindow() = default;

void PhotoCardWindow::connectCommands()
{
    const auto on = [this](QAction *action, const QString &what, const std::function<void()> &command) {
        onTriggered(action, what, command);
    };
    on(m_form.view, QStringLiteral("View"), [this] { ViewPicture(); });
    on(m_form.contentNames, QStringLiteral("Content Names"), [this] {
        // Content Names works only on a new or edited card; EnableDisable also disables the action
        // while viewing.
        if (EditMode() != CardMode::Viewing)
            OpenContentNames();
    });
    on(m_form.deleteCard, QStringLiteral("Delete"), [this] { DeleteRecord(); });
    on(m_form.removeFromAlbum, QStringLiteral("Remove"), [this] {
        if (showsAlbum())
            RemoveFromAlbum();
        // When the album becomes empty, afterAlbumChange closes the window, so a hidden window is
        // not updated.
        if (!isHidden())
            EnableDisable(false);
    });
    on(m_form.linkImage, QStringLiteral("Link Image"), [this] { LinkImage(); });
    // The button beside the content list is the menu's Content Names Library.
    connect(m_form.contentNames, &QAction::enabledChanged, m_form.cmdEditPeople, &QWidget::setEnabled);
    // The button and the action share one command: the button follows the action's enabled state
    // and triggers it.
    connect(m_form.cmdEditPeople, &QPushButton::clicked, m_form.contentNames, &QAction::trigger);
    connect(m_form.picPreview, &CardPreview::clicked, this,
            [this] { guarded(QStringLiteral("View"), [this] { ViewPicture(); }); });
    on(m_form.printImage, QStringLiteral("Print Image"), [this] { PrintImage(); });
    on(m_form.importPcf, QStringLiteral("Import"), [this] { importCard(); });
    on(m_form.exportPcf, QStringLiteral("Export"), [this] { exportCard(); });
    connectLentCommands();
    // Each catalogue change signal goes to its answer in the notices file; cardsAdded takes no
    // identifiers.
    onNotice(&catalogue::Changes::cardsAdded, [this](const QStringList &) { cardsAdded(); });
    onNotice(&catalogue::Changes::cardsChanged, [this](const QStringList &ids) { cardsChangedElsewhere(ids); });
    onNotice(&catalogue::Changes::cardsDeleted, [this](const QStringList &ids) { cardsDeletedElsewhere(ids); });
    onNotice(&catalogue::Changes::albumsChanged, [this](const QStringList &ids) { albumsChangedElsewhere(ids); });
    onNotice(&catalogue::Changes::albumsDeleted, [this](const QStringList &ids) { albumsDeletedElsewhere(ids); });
    onNotice(&catalogue::Changes::namesChanged, [this](const catalogue::NameChange &change) { namesChanged(change); });
}

void PhotoCardWindow::connectLentCommands()
{
    const LentCardCommands &lent = lentCardCommands();
    // The Which Album command appears only when the lent commands supply one, and it does nothing
    // on an empty set.
    m_form.whichAlbum->setVisible(bool(lent.whichAlbum));
    connect(m_form.whichAlbum, &QAction::triggered, this, [this] {
        if (!currentDataSet().photo().isEmpty())
            guarded(QStringLiteral("Which Album"), [this] { lentCardCommands().whichAlbum(this); });
    });
}

bool PhotoCardWindow::showsAlbum() const
{
    return currentDataSet().photoShowsAlbum();
}

QString PhotoCardWindow::imageFileName() const
{
    return m_form.txtFileName->text();
}
QString PhotoCardWindow::imageFolderName() const
{
    return m_form.txtFolderName->text();
}

void PhotoCardWindow::fillOccasionList()
{
    library::FillOccasionList(m_form.cboOccasion, currentDataSet().occasion());
}

void PhotoCardWindow::UpdateControls()
{
    data::Recordset &set = currentDataSet().photo();
    // An empty set, or a set with no current row, leaves m_photoId empty; cardsAdded and NewRecord
    // read that as the empty state.
    if (!set.hasCurrent()) {
        m_photoId.clear();
        ClearControls();
        return;
    }
    m_photoId = set.text(QStringLiteral("PhotoID"));
    // The bookmark is kept so that leaveDeletedCard and albumsChangedElsewhere can return to this
    // row after a requery; it is -1 for the catalogue.
    m_albumRow = showsAlbum() ? set.bookmark() : -1;
    showStoredCard();
    m_form.lblWhere->setText(placeText());
}

catalogue::Place PhotoCardWindow::place() const
{
    // In an album the place counts that album's cards; otherwise it counts the whole catalogue.
    return showsAlbum() ? catalogue::cardPlaceInAlbum(m_selectionId, m_photoId) : catalogue::cardPlace(m_photoId);
}

QString PhotoCardWindow::placeText() const
{
    QString where = QStringLiteral("Entire Collection");
    if (showsAlbum()) {
        const auto album = catalogue::readAlbum(m_selectionId);
        where = QStringLiteral("Album: ") + (album ? album->name : QString());
    }
    const catalogue::Place at = place();
    // A number of 0 (the card was not found in the set) gives only the set's name, with no "n of
    // m".
    return at.number > 0 ? QStringLiteral("%1, %2 of %3").arg(where).arg(at.number).arg(at.count) : where;
}

// Reads the card on show by its identifier, wherever the shared set stands.
void PhotoCardWindow::showStoredCard()
{
    BusyCursor busy;
    if (const auto card = catalogue::readCard(m_photoId))
        ShowCard(*card, m_form);
}

void PhotoCardWindow::ClearControls()
{
    for (const FieldBox &f : m_form.fields)
        SetBoxText(f.box, QString());
    m_form.cboOccasion->setCurrentIndex(-1);
    m_form.cboOccasion->setEditText(QString());
    m_form.lstPeopleName->clear();
}

void PhotoCardWindow::EnableDisable(bool editing)
{
    BusyCursor busy;
    m_form.cboOccasion->setEnabled(editing);
    for (const FieldBox &f : m_form.fields)
        ShowAsReadOnly(f.box, !editing);
    for (QAction *a : {m_form.deleteCard, m_form.importPcf, m_form.whichAlbum})
        a->setEnabled(!editing);
    m_form.contentNames->setEnabled(editing);
    // Linking from a card on view makes a new card: the command says so before it is chosen.
    m_form.linkImage->setText(editing ? QStringLiteral("Link Image") : QStringLiteral("Link Image to a New PhotoCard"));
    // Removing needs an album to remove from, and a card that is not being edited.
    m_form.removeFromAlbum->setEnabled(!editing && !m_selectionId.isEmpty());
    data::Recordset &set = currentDataSet().photo();
    const bool empty = set.isEmpty();
    // Navigation stays off while editing and when the set has fewer than two cards. Otherwise, on
    // card 3 of 3, Previous is on and Next is off. A number of 0 leaves both on.
    if (editing || set.fewerThan(2)) {
        setNavigation(false, false);
    } else {
        // From where the card stands, also after cards were added or deleted elsewhere.
        const catalogue::Place at = place();
        setNavigation(at.number != 1, at.number == 0 || at.number < at.count);
    }
    m_form.exportPcf->setEnabled(!empty);
    // With an empty set, New, Save and Content Names stay usable only while an edit is under way,
    // so a new card can still be saved or trashed from an empty catalogue.
    if (empty) {
        for (QAction *a : {m_form.deleteCard, m_form.removeFromAlbum, m_form.whichAlbum, m_form.printImage})
            a->setEnabled(false);
        const bool changing = EditMode() != CardMode::Viewing;
        for (QAction *a : {m_form.newCopyTrash, m_form.editSave, m_form.contentNames})
            a->setEnabled(changing);
    } else {
        for (QAction *a : {m_form.printImage, m_form.newCopyTrash, m_form.editSave})
            a->setEnabled(true);
    }
}

data::Recordset &PhotoCardWindow::cards()
{
    return currentDataSet().photo();
}

void PhotoCardWindow::leaveEditing()
{
    endEditing();
    EnableDisable(false);
}

void PhotoCardWindow::NewRecord(bool blank)
{
    if (EditMode() != CardMode::Viewing) {
        // Trash: the edits are dropped and the stored card shown again.
        leaveEditing();
        // An empty m_photoId means no card was stored before, so the set's current row is shown;
        // otherwise the stored card is found by its identifier, and a failed search means it was
        // deleted.
        if (m_photoId.isEmpty() || MoveToCard(currentDataSet().photo(), m_photoId))
            UpdateControls();
        else // the card was deleted elsewhere meanwhile
            leaveDeletedCard();
        return;
    }
    // Album views refuse new cards, both blank ones and copies.
    if (showsAlbum()) {
        inform(caption(), QStringLiteral("You can't add new photo card when you are viewing an album."), Icon::None);
        return;
    }
    beginEditing(CardMode::New);
    // With blank false, the shown card's boxes stay as the new card's starting values.
    if (blank)
        ClearControls();
    // The base is taken after the clearing, so it records what the user starts from;
    // followStoredCard compares against it.
    takeEditBase();
    EnableDisable(true);
    m_form.cboOccasion->setFocus();
}

void PhotoCardWindow::EditOrSave()
{
    if (EditMode() == CardMode::Viewing) {
        beginEditing(CardMode::Editing);
        takeEditBase();
        EnableDisable(true);
        m_form.txtOccasionDate->setFocus();
        return;
    }
    // Toolbar buttons take no focus, and a box may have been filled through the accessibility
    // interface: every box is settled here, whichever has the focus.
    RewriteBox(m_form.txtOccasionDate);
    RewriteBox(m_form.txtOccasionTime);
    // An unreadable date stops Save, and the window stays in editing.
    if (RefuseUnreadableBox({m_form.txtOccasionDate}, caption()))
        return;
    occasionCheck().check();
    // If UpdateRecord throws, leaveEditing is not reached and the edit stays open.
    const bool stored = UpdateRecord();
    leaveEditing();
    if (!stored) // deleted elsewhere, and the user kept no new card
        leaveDeletedCard();
}

// Stores the card with its people in one transaction, then shows it where it now stands in the
// current set. False when the card was deleted elsewhere and the user did not keep it as new.
bool PhotoCardWindow::UpdateRecord()
{
    BusyCursor busy;
    const bool adding = EditMode() == CardMode::New;
    try {
        // A new card is saved with an empty identifier; saveCard returns the identifier it issued,
        // which becomes m_photoId.
        m_photoId = catalogue::saveCard(CardFromForm(m_form, adding ? QString() : m_photoId));
    } catch (const data::EngineError &e) {
        // The only error recovered is an edited card that was deleted elsewhere; every other
        // error, and any error while adding, is rethrown.
        if (adding || e.number() != data::jet::RecordDeleted)
            throw;
        const QString question =
            QStringLiteral("This PhotoCard was deleted in another window while you were editing it.")
            + QLatin1Char('\r') + QStringLiteral("Save your changes as a new PhotoCard?");
        if (!askYesNo(caption(), question, Answer::Yes))
            return false;
        m_photoId = catalogue::saveCard(CardFromForm(m_form, QString()));
    }
    data::Recordset &set = currentDataSet().photo();
    if (showsAlbum()) {
        // An album is requeried and returned to near its old bookmark. The catalogue moves to the
        // saved card by its identifier, which also finds a card just added.
        const qint64 position = set.hasCurrent() ? set.bookmark() : -1;
        set.requery();
        ReturnTo(set, position);
    } else {
        MoveToCard(set, m_photoId);
    }
    // The boxes are read back from storage, so they show what was saved rather than what was
    // typed.
    showStoredCard();
    return true;
}

void PhotoCardWindow::cardClosing()
{
    m_selectionId.clear();
    m_unloaded = true;
    // Reopening the photo table puts the shared set back on the whole catalogue once this window
    // no longer shows an album.
    guarded(QStringLiteral("Unload"), [] { data::OpenPhotoTable(); });
}

void PhotoCardWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The tag is cleared before the viewer opens, so the image is shown on the first activation
    // only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_tag == DisplayAlbumPhoto) {
        m_tag.clear();
        guarded(QStringLiteral("View"), [this] { ViewPicture(); });
    }
}

void PhotoCardWindow::setLinkedImage(const QString &fileName, const QString &folderName)
{
    m_form.txtFileName->setText(fileName);
    m_form.txtFolderName->setText(folderName);
}

QString PhotoCardWindow::occasionDate() const
{
    return m_form.txtOccasionDate->text();
}
QString PhotoCardWindow::occasionTime() const
{
    return m_form.txtOccasionTime->text();
}
void PhotoCardWindow::setOccasionDate(const QString &date)
{
    m_form.txtOccasionDate->setText(date);
}
void PhotoCardWindow::setOccasionTime(const QString &time)
{
    m_form.txtOccasionTime->setText(time);
}

} // namespace snv::photocard

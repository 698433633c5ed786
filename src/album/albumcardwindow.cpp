/*
 * Shows one album of the shared selection recordset at a time and lets the user create, copy,
 * edit, save, delete, build and view it. UpdateControls takes the identifier at the recordset's
 * current row into m_selectionId, and showStoredAlbum then reads that album by identifier and
 * fills the form. criteriaFromForm does the reverse for saving and building. EnableDisable works
 * out which actions apply from the edit mode and the album's place, and it is called again after
 * each change of mode or position. Notices of albums or names changed elsewhere bring the card up
 * to date, but while editing they leave the user's input in place. A save or build that meets an
 * album deleted elsewhere (the RecordDeleted engine error) is answered with a question or a
 * message, and every other engine error is thrown on.
 */
#include "albumcardwindow.h"

#include "albumicon.h"
#include "selectionresult.h"
#include "app/appcontext.h"
#include "app/dialogs.h"
#include "catalogue/cards.h"
#include "catalogue/changes.h"
#include "catalogue/places.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/reportfailures.h"
#include "library/libraries.h"
#include "library/occasionbox.h"
#include "library/occasionlist.h"
#include "photocard/cardnavigation.h"
#include "photocard/cardrecord.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"
#include "ui/busycursor.h"
#include "ui/dateboxes.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/longtask.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace snv::album {

using data::currentDataSet;

namespace {

// The number under which the window placement stores this window's position.
constexpr int PlacementNumber = 20;
constexpr int NoticeTimeout = 10000; // ms a status-bar notice stays
// The key field of the selection recordset; the constructor also names it to CardWindow as the
// card's key.
const QString SelectionIdField = QStringLiteral("SelectionID");

// The recordset is shared through the current data set, which is why the card keeps its own
// m_selectionId instead of trusting the set's position.
data::Recordset &albums()
{
    return currentDataSet().selection();
}

// True when the Photo table has fewer than one row, i.e. no PhotoCards exist to build an album
// from.
bool noCards()
{
    return currentDataSet().db().fewerRowsThan(QStringLiteral("Photo"), 1);
}

// The status bar's "AlbumCard 2 of 5"; nothing for an album not stored.
QString placeText(const QString &selectionId)
{
    // A place number of 0 means the album was not found, which gives an empty text; number 2 and
    // count 5 give "AlbumCard 2 of 5".
    const catalogue::Place place = catalogue::albumPlace(selectionId);
    return place.number > 0 ? QStringLiteral("AlbumCard %1 of %2").arg(place.number).arg(place.count) : QString();
}

} // namespace

// m_form is built in the initializer list, so its controls exist before setUpCard receives them.
// setCriteriaSelector(false) hides the tick boxes until the Criteria Selector action is toggled
// on. loadCard runs last, once every command is connected.
AlbumCardWindow::AlbumCardWindow(QWidget *parent)
    : CardWindow({QStringLiteral("AlbumCard"), SelectionIdField}, parent), m_form(BuildAlbumCardForm(this))
{
    BusyCursor busy;
    setObjectName(library::AlbumCardWindow);
    setWindowTitle(QStringLiteral("Album Card"));
    installWindowPlacement(this, PlacementNumber, Placement::Position);
    installHelpKey(this, helpcontext::AlbumCard);
    setUpCard(m_form, m_form.lblCardMode, m_form.cboOccasion);
    setCriteriaSelector(false);
    connectCommands();
    loadCard();
}

AlbumCardWindow::~AlbumCardWindow() = default;

QListWidget *AlbumCardWindow::peopleList()
{
    return m_form.lstPeopleName;
}

data::Recordset &AlbumCardWindow::cards()
{
    return albums();
}

void AlbumCardWindow::connectCommands()
{
    // Named commands go through onTriggered. The build drop-down, the criteria selector,
    // select/deselect all and the name box are connected directly instead.
    const auto on = [this](QAction *action, const QString &what, const std::function<void()> &command) {
        onTriggered(action, what, command);
    };
    on(m_form.view, QStringLiteral("View"), [this] { ViewAlbum(); });
    connect(m_form.build, &QAction::triggered, this, [this] {
        // The drop-down opens at the button's left edge, just below the toolbar.
        QWidget *button = m_form.toolbar->widgetForAction(m_form.build);
        m_form.menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    // Ignored while browsing; EnableDisable also turns the action off then.
    on(m_form.contentNames, QStringLiteral("Content Names"), [this] {
        if (EditMode() != CardMode::Viewing)
            OpenContentNames();
    });
    // Connected to toggled rather than triggered, so the boxes' visibility follows the action's
    // check state.
    connect(m_form.criteriaSelector, &QAction::toggled, this, [this](bool on) { setCriteriaSelector(on); });
    connect(m_form.selectAll, &QAction::triggered, this, [this] {
        for (QCheckBox *box : m_form.criteriaBoxes)
            box->setChecked(true);
    });
    connect(m_form.deselectAll, &QAction::triggered, this, [this] {
        for (QCheckBox *box : m_form.criteriaBoxes)
            box->setChecked(false);
    });
    on(m_form.buildAlbum, QStringLiteral("Build"), [this] { BuildAlbum(); });
    on(m_form.deleteAlbum, QStringLiteral("Delete"), [this] { DeleteAlbum(); });
    // Setting the cut text fires this handler again, this time with text that needs no cut, so it
    // runs at most twice. The icon is always given the cut name.
    connect(m_form.txtAlbumName, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString cut = catalogue::cutAlbumName(text);
        if (cut != text)
            m_form.txtAlbumName->setText(cut);
        m_form.uctAlbum->setAlbumName(cut);
    });
    onNotice(&catalogue::Changes::albumsChanged, [this](const QStringList &ids) { albumsChanged(ids); });
    onNotice(&catalogue::Changes::albumsDeleted, [this](const QStringList &ids) { albumsDeleted(ids); });
    onNotice(&catalogue::Changes::namesChanged, [this](const catalogue::NameChange &change) { namesChanged(change); });
}

void AlbumCardWindow::fillOccasionList()
{
    library::FillOccasionList(m_form.cboOccasion, currentDataSet().occasion());
}

// A set that is empty or has no current row clears m_selectionId, which makes Build, Delete and
// View return at once.
void AlbumCardWindow::UpdateControls()
{
    data::Recordset &set = albums();
    if (set.isEmpty() || !set.hasCurrent()) {
        m_selectionId.clear();
        ClearControls();
        m_form.lblWhere->clear();
        return;
    }
    // Only the identifier comes from the current row; the album itself is read by that identifier.
    m_selectionId = set.text(SelectionIdField);
    showStoredAlbum();
    m_form.lblWhere->setText(placeText(m_selectionId));
}

// Reads the album on show by its identifier, wherever the shared set stands.
void AlbumCardWindow::showStoredAlbum()
{
    BusyCursor busy;
    // An album that cannot be read, for instance one deleted elsewhere, leaves blank controls but
    // keeps m_selectionId.
    const auto album = catalogue::readAlbum(m_selectionId);
    if (!album) {
        ClearControls();
        return;
    }
    const catalogue::AlbumCriteria &c = album->criteria;
    m_form.txtAlbumName->setText(album->name);
    photocard::ShowOccasion(m_form.cboOccasion, c.occasion);
    // This assumes that the first four boxes of textBoxes() are date from, date to, time from and
    // time to, in that order.
    const std::array<QString, 4> ranges{c.dateFrom, c.dateTo, c.timeFrom, c.timeTo};
    const QList<QLineEdit *> boxes = m_form.textBoxes();
    for (size_t i = 0; i < ranges.size(); ++i)
        boxes[qsizetype(i)]->setText(ranges[i]);
    // texts and CriteriaTextFields() are paired by index, so the two must keep the same order.
    for (int i = 0; i < m_form.texts.size(); ++i)
        m_form.texts[i]->setText(c.text(catalogue::CriteriaTextFields()[i]));
    photocard::ShowContentList(m_form.lstPeopleName, c.people);
    m_form.uctAlbum->setAlbumName(album->name);
    m_form.uctAlbum->setAlbumValue(album->size);
    m_form.uctAlbum->setAlbumImage(album->image);
}

// The criteria tick boxes and the selector action keep their state.
void AlbumCardWindow::ClearControls()
{
    for (QLineEdit *box : m_form.textBoxes())
        box->clear();
    m_form.txtAlbumName->clear();
    // nullopt shows no occasion chosen.
    photocard::ShowOccasion(m_form.cboOccasion, std::nullopt);
    m_form.lstPeopleName->clear();
    m_form.uctAlbum->clear();
}

catalogue::AlbumCriteria AlbumCardWindow::criteriaFromForm() const
{
    catalogue::AlbumCriteria c;
    c.occasion = photocard::ChosenOccasion(m_form.cboOccasion);
    c.dateFrom = m_form.txtOccasionDate[0]->text();
    c.dateTo = m_form.txtOccasionDate[1]->text();
    c.timeFrom = m_form.txtOccasionTime[0]->text();
    c.timeTo = m_form.txtOccasionTime[1]->text();
    for (int i = 0; i < m_form.texts.size(); ++i)
        c.texts.insert(catalogue::CriteriaTextFields()[i], m_form.texts[i]->text());
    c.people = photocard::ContentListIds(m_form.lstPeopleName);
    c.selector = m_form.criteriaSelector->isChecked();
    // Bit i of ticked takes tick box i, so the box order must match the criteria order, starting
    // with chkOccasion.
    for (size_t i = 0; i < m_form.criteriaBoxes.size(); ++i)
        c.ticked.set(i, m_form.criteriaBoxes[i]->isChecked());
    return c;
}

void AlbumCardWindow::EnableDisable(bool editing)
{
    BusyCursor busy;
    m_form.cboOccasion->setEnabled(editing);
    for (QLineEdit *box : m_form.textBoxes())
        ShowAsReadOnly(box, !editing);
    ShowAsReadOnly(m_form.txtAlbumName, !editing);
    m_form.contentNames->setEnabled(editing);
    // View, Delete and Build act on the stored album, so they are off while editing.
    for (QAction *a : {m_form.view, m_form.deleteAlbum, m_form.buildAlbum})
        a->setEnabled(!editing);
    data::Recordset &set = albums();
    // From where the album stands, also after albums were added or deleted elsewhere.
    const catalogue::Place at =
        editing || set.fewerThan(2) ? catalogue::Place{1, 1} : catalogue::albumPlace(m_selectionId);
    for (QAction *a : {m_form.firstCard, m_form.previousCard})
        a->setEnabled(at.number != 1);
    for (QAction *a : {m_form.nextCard, m_form.lastCard})
        a->setEnabled(at.number == 0 || at.number < at.count);
    if (!editing)
        m_form.lblWhere->setText(placeText(m_selectionId)); // also for an album just saved
    const bool empty = set.isEmpty();
    if (empty)
        for (QAction *a : {m_form.view, m_form.deleteAlbum, m_form.buildAlbum})
            a->setEnabled(false);
    // New/Copy/Trash and Edit/Save are off only when browsing an empty set.
    for (QAction *a : {m_form.newCopyTrash, m_form.editSave})
        a->setEnabled(editing || !empty);
}

// The album name frame is shown only while editing or creating, so leaving editing hides it again.
void AlbumCardWindow::leaveEditing()
{
    endEditing();
    EnableDisable(false);
    m_form.fraAlbumName->hide();
}

// The same action trashes an edit in progress. When blank is false the shown album's values stay
// on the form as a copy. The icon's value is set to 0 because a new album holds no photos yet.
void AlbumCardWindow::NewRecord(bool blank)
{
    if (EditMode() != CardMode::Viewing) {
        // Trash: the edits are dropped and the stored album shown again.
        leaveEditing();
        UpdateControls();
        return;
    }
    beginEditing(CardMode::New);
    if (blank)
        ClearControls();
    EnableDisable(true);
    m_form.uctAlbum->setAlbumValue(0);
    m_form.fraAlbumName->show();
    m_form.cboOccasion->setFocus();
}

// GreaterOrEqual seeks the first key at or above selectionId, so an identifier that is missing
// shows the next album. The result is false only when there is none at or after it.
bool AlbumCardWindow::showAlbum(const QString &selectionId)
{
    data::Recordset &set = albums();
    if (set.isEmpty() || !photocard::MoveToKey(set, SelectionIdField, selectionId, data::SeekOp::GreaterOrEqual))
        return false;
    UpdateControls();
    EnableDisable(false);
    return true;
}

void AlbumCardWindow::EditOrSave()
{
    if (EditMode() == CardMode::Viewing) {
        beginEditing(CardMode::Editing);
        EnableDisable(true);
        m_form.fraAlbumName->show();
        m_form.cboOccasion->setFocus();
        return;
    }
    // Toolbar buttons take no focus, so the boxes may not have been left yet.
    for (QLineEdit *box : m_form.textBoxes())
        RewriteBox(box);
    // A criterion that cannot be read would be left out of every build without a word.
    const auto &dates = m_form.txtOccasionDate;
    const auto &times = m_form.txtOccasionTime;
    if (RefuseUnreadableBox({dates[0], dates[1], times[0], times[1]}, windowTitle()))
        return;
    occasionCheck().check();
    UpdateRecord();
}

// Stores the album with its people in one transaction and shows it, browsing.
void AlbumCardWindow::UpdateRecord()
{
    BusyCursor busy;
    catalogue::Album album;
    album.selectionId = EditMode() == CardMode::New ? QString() : m_selectionId;
    album.name = m_form.txtAlbumName->text();
    album.criteria = criteriaFromForm();
    try {
        m_selectionId = catalogue::saveAlbum(album);
    } catch (const data::EngineError &e) {
        // Only RecordDeleted for an album that already existed is handled here; any other error
        // goes on to the caller.
        if (album.selectionId.isEmpty() || e.number() != data::jet::RecordDeleted)
            throw;
        const QString question =
            QStringLiteral("This AlbumCard was deleted in another window while you were editing it.")
            + QLatin1Char('\r') + QStringLiteral("Save your changes as a new AlbumCard?");
        if (!askYesNo(windowTitle(), question, Answer::Yes)) {
            leaveEditing();
            // Handled as a deletion notice, which moves the card to the first album.
            albumsDeleted({album.selectionId});
            return;
        }
        // With the identifier cleared, the second save stores the input as a new album.
        album.selectionId.clear();
        m_selectionId = catalogue::saveAlbum(album);
    }
    leaveEditing();
    // The shared set is moved to the saved album, so that navigation continues from there.
    photocard::MoveToKey(albums(), SelectionIdField, m_selectionId);
    EnableDisable(false);
    showStoredAlbum();
}

void AlbumCardWindow::setCriteriaSelector(bool on)
{
    for (QCheckBox *box : m_form.criteriaBoxes)
        box->setVisible(on);
    m_form.selectAll->setEnabled(on);
    m_form.deselectAll->setEnabled(on);
}

void AlbumCardWindow::OpenContentNames()
{
    data::SetCallingCard(library::AlbumCardWindow);
    library::choosePeople(this);
}

// The criteria are read from the controls, so ticks changed since the last save take part in the
// build. album is a copy of the identifier, used by the search, the comparison and the writer
// alike.
void AlbumCardWindow::BuildAlbum()
{
    if (albums().isEmpty() || m_selectionId.isEmpty() || noCards())
        return;
    const QString album = m_selectionId;
    const catalogue::AlbumCriteria criteria = criteriaFromForm();
    catalogue::CardMatches matches;
    catalogue::BuildCounts counts;
    const bool searched =
        RunOffThread(this, windowTitle(), QStringLiteral("Searching the PhotoCards..."), [&](TaskControl &control) {
            matches = catalogue::findMatches(criteria, &control);
            counts = catalogue::compareWithAlbum(album, matches, &control);
            // Cards with no occasion pass an album's occasion: the result says how many did.
            if (criteria.occasion && criteria.applies(catalogue::Criterion::Occasion))
                counts.withoutOccasion = catalogue::countWithoutOccasion(matches.ids());
        });
    // When the task does not complete, no result is shown and nothing is written.
    if (!searched)
        return;
    SelectionResultDialog dialog(counts, this);
    dialog.exec();
    // An empty answer means the dialog was closed without a choice.
    if (!dialog.answer())
        return;
    try {
        catalogue::BuildWriter writer(album, std::move(matches), *dialog.answer());
        if (!RunInSlices(this, windowTitle(), QStringLiteral("Saving the album's list..."),
                         [&writer](TaskControl &control) { return writer.step(control); }))
            return; // the writer goes and takes every row it wrote with it
        // finish gives the album's new photo count, which the icon shows.
        m_form.uctAlbum->setAlbumValue(writer.finish());
    } catch (const data::EngineError &e) {
        if (e.number() != data::jet::RecordDeleted)
            throw;
        inform(windowTitle(), QStringLiteral("This album was deleted in another window; nothing was saved."),
               Icon::Information);
        albumsDeleted({album});
    }
}

// The set is first moved to the shown album, then past it after the deletion, and back to the last
// row if that ran off the end. With no albums left, UpdateControls shows an empty card.
void AlbumCardWindow::DeleteAlbum()
{
    data::Recordset &set = albums();
    if (set.isEmpty() || m_selectionId.isEmpty())
        return;
    if (!askBeforeDestroying(QStringLiteral("Delete Selection Card"), QStringLiteral("ARE SURE")))
        return;
    photocard::MoveToKey(set, SelectionIdField, m_selectionId);
    catalogue::deleteAlbum(m_selectionId);
    if (!set.eof())
        set.moveNext();
    if (!set.isEmpty() && set.eof())
        set.moveLast();
    UpdateControls();
    EnableDisable(false);
}

// The slideshow starts only when the PhotoCard window accepted the album.
void AlbumCardWindow::ViewAlbum()
{
    if (albums().isEmpty() || m_selectionId.isEmpty())
        return;
    if (photocard::ShowAlbumInPhotoCard(m_selectionId, m_form.txtAlbumName->text(),
                                        QStringLiteral("Save or trash photo card changes before viewing albums."),
                                        windowTitle()))
        photocard::photoCardWindow(false)->startSlideshow();
}

// Only a browsing card changes: it rereads its own album, or looks again when it showed none.
// Counts may have changed, so the place and the navigation actions are worked out again.
void AlbumCardWindow::albumsChanged(const QStringList &ids)
{
    if (EditMode() == CardMode::Viewing && ids.contains(m_selectionId))
        showStoredAlbum();
    else if (EditMode() == CardMode::Viewing && m_selectionId.isEmpty())
        UpdateControls();
    if (EditMode() == CardMode::Viewing)
        EnableDisable(false);
}

void AlbumCardWindow::albumsDeleted(const QStringList &ids)
{
    if (!ids.contains(m_selectionId))
        return;
    if (EditMode() != CardMode::Viewing) {
        // The user's input stays; saving offers to keep it as a new album.
        statusBar()->showMessage(QStringLiteral("This album was deleted in another window."), NoticeTimeout);
        return;
    }
    // The card goes back to the first album, or to an empty card when none remain.
    data::Recordset &set = albums();
    if (!set.isEmpty())
        set.moveFirst();
    UpdateControls();
    EnableDisable(false);
}

// The chosen occasion and the typed text are taken before the refill, because FillOccasionList
// replaces the combo's items. While editing, the Follow functions restore the choice, and any text
// they return is shown for NoticeTimeout ms.
void AlbumCardWindow::namesChanged(const catalogue::NameChange &change)
{
    const auto notice = [this](const QString &text) {
        if (!text.isEmpty())
            statusBar()->showMessage(text, NoticeTimeout);
    };
    if (change.table == catalogue::NameTable::Occasion) {
        const std::optional<int> chosen = photocard::ChosenOccasion(m_form.cboOccasion);
        const QString typed = m_form.cboOccasion->currentText();
        fillOccasionList();
        if (EditMode() == CardMode::Viewing)
            showStoredAlbum();
        else
            notice(photocard::FollowOccasionChoice(m_form.cboOccasion, change, chosen, typed));
        return;
    }
    if (EditMode() == CardMode::Viewing)
        showStoredAlbum();
    else
        notice(photocard::FollowContentList(m_form.lstPeopleName, change));
}

} // namespace snv::album

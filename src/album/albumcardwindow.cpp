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

constexpr int PlacementNumber = 20;
constexpr int NoticeTimeout = 10000; // ms a status-bar notice stays
const QString SelectionIdField = QStringLiteral("SelectionID");

data::Recordset &albums()
{
    return currentDataSet().selection();
}

bool noCards()
{
    return currentDataSet().db().fewerRowsThan(QStringLiteral("Photo"), 1);
}

// The status bar's "AlbumCard 2 of 5"; nothing for an album not stored.
QString placeText(const QString &selectionId)
{
    const catalogue::Place place = catalogue::albumPlace(selectionId);
    return place.number > 0 ? QStringLiteral("AlbumCard %1 of %2").arg(place.number).arg(place.count) : QString();
}

} // namespace

AlbumCardWindow::AlbumCardWindow(QWidget *parent)
    : QMainWindow(parent), m_form(BuildAlbumCardForm(this)),
      m_mode(m_form.newBlank, m_form.newCopyTrash, m_form.editSave, m_form.lblCardMode)
{
    ui::BusyCursor busy;
    setObjectName(library::AlbumCardWindow);
    setWindowTitle(QStringLiteral("Album Card"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::installWindowPlacement(this, PlacementNumber, ui::Placement::Position);
    ui::installHelpKey(this, ui::helpcontext::AlbumCard);
    m_occasionCheck = new library::OccasionBoxCheck(
        m_form.cboOccasion, [this] { return EditMode() != ui::CardMode::Viewing; },
        QStringLiteral("AlbumCard, Occasion"));
    library::registerCallingCard(this, this);
    setCriteriaSelector(false);
    connectCommands();
    guarded(QStringLiteral("AlbumCard, Load"), [this] {
        fillOccasionList();
        data::Recordset &set = albums();
        if (!set.isEmpty()) {
            if (!set.hasCurrent())
                set.moveFirst();
            UpdateControls();
        }
        EnableDisable(false);
    });
}

AlbumCardWindow::~AlbumCardWindow() = default;

QListWidget *AlbumCardWindow::peopleList()
{
    return m_form.lstPeopleName;
}

void AlbumCardWindow::guarded(const QString &area, const std::function<void()> &command)
{
    data::ReportFailures(area, command);
}

void AlbumCardWindow::connectCommands()
{
    auto on = [this](QAction *action, const QString &area, auto command) {
        connect(action, &QAction::triggered, this, [this, area, command] { guarded(area, command); });
    };
    on(m_form.firstCard, QStringLiteral("AlbumCard, First"), [this] { NavRecord(ui::Nav::First); });
    on(m_form.previousCard, QStringLiteral("AlbumCard, Previous"), [this] { NavRecord(ui::Nav::Previous); });
    on(m_form.nextCard, QStringLiteral("AlbumCard, Next"), [this] { NavRecord(ui::Nav::Next); });
    on(m_form.lastCard, QStringLiteral("AlbumCard, Last"), [this] { NavRecord(ui::Nav::Last); });
    on(m_form.newBlank, QStringLiteral("AlbumCard, New"), [this] { NewRecord(true); });
    on(m_form.newCopyTrash, QStringLiteral("AlbumCard, New Copy"), [this] { NewRecord(false); });
    on(m_form.editSave, QStringLiteral("AlbumCard, Edit"), [this] { EditOrSave(); });
    on(m_form.view, QStringLiteral("AlbumCard, View"), [this] { ViewAlbum(); });
    connect(m_form.build, &QAction::triggered, this, [this] {
        // The drop-down opens at the button's left edge, just below the toolbar.
        QWidget *button = m_form.toolbar->widgetForAction(m_form.build);
        m_form.menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    on(m_form.contentNames, QStringLiteral("AlbumCard, Content Names"), [this] {
        if (EditMode() != ui::CardMode::Viewing)
            OpenContentNames();
    });
    connect(m_form.criteriaSelector, &QAction::toggled, this, [this](bool on) { setCriteriaSelector(on); });
    connect(m_form.selectAll, &QAction::triggered, this, [this] {
        for (QCheckBox *box : m_form.criteriaBoxes)
            box->setChecked(true);
    });
    connect(m_form.deselectAll, &QAction::triggered, this, [this] {
        for (QCheckBox *box : m_form.criteriaBoxes)
            box->setChecked(false);
    });
    on(m_form.buildAlbum, QStringLiteral("AlbumCard, Build"), [this] { BuildAlbum(); });
    on(m_form.deleteAlbum, QStringLiteral("AlbumCard, Delete"), [this] { DeleteAlbum(); });
    connect(m_form.txtAlbumName, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString cut = catalogue::cutAlbumName(text);
        if (cut != text)
            m_form.txtAlbumName->setText(cut);
        m_form.uctAlbum->setAlbumName(cut);
    });
    // Queued: a command of this window finishes before the window hears of what it changed.
    auto &notices = catalogue::changes();
    connect(
        &notices, &catalogue::Changes::albumsChanged, this,
        [this](const QStringList &ids) {
            guarded(QStringLiteral("AlbumCard, Update"), [this, ids] { albumsChanged(ids); });
        },
        Qt::QueuedConnection);
    connect(
        &notices, &catalogue::Changes::albumsDeleted, this,
        [this](const QStringList &ids) {
            guarded(QStringLiteral("AlbumCard, Update"), [this, ids] { albumsDeleted(ids); });
        },
        Qt::QueuedConnection);
    connect(
        &notices, &catalogue::Changes::namesChanged, this,
        [this](const catalogue::NameChange &change) {
            guarded(QStringLiteral("AlbumCard, Update"), [this, change] { namesChanged(change); });
        },
        Qt::QueuedConnection);
}

void AlbumCardWindow::fillOccasionList()
{
    library::FillOccasionList(m_form.cboOccasion, currentDataSet().occasion());
}

void AlbumCardWindow::UpdateControls()
{
    data::Recordset &set = albums();
    if (set.isEmpty() || !set.hasCurrent()) {
        m_selectionId.clear();
        ClearControls();
        m_form.lblWhere->clear();
        return;
    }
    m_selectionId = set.text(SelectionIdField);
    showStoredAlbum();
    m_form.lblWhere->setText(placeText(m_selectionId));
}

// Reads the album on show by its identifier, wherever the shared set stands.
void AlbumCardWindow::showStoredAlbum()
{
    ui::BusyCursor busy;
    const auto album = catalogue::readAlbum(m_selectionId);
    if (!album) {
        ClearControls();
        return;
    }
    const catalogue::AlbumCriteria &c = album->criteria;
    m_form.txtAlbumName->setText(album->name);
    photocard::ShowOccasion(m_form.cboOccasion, c.occasion);
    const std::array<QString, 4> ranges{c.dateFrom, c.dateTo, c.timeFrom, c.timeTo};
    const QList<QLineEdit *> boxes = m_form.textBoxes();
    for (size_t i = 0; i < ranges.size(); ++i)
        boxes[qsizetype(i)]->setText(ranges[i]);
    for (int i = 0; i < m_form.texts.size(); ++i)
        m_form.texts[i]->setText(c.text(catalogue::CriteriaTextFields()[i]));
    photocard::ShowContentList(m_form.lstPeopleName, c.people);
    m_form.uctAlbum->setAlbumName(album->name);
    m_form.uctAlbum->setAlbumValue(album->size);
    m_form.uctAlbum->setAlbumImage(album->image);
}

void AlbumCardWindow::ClearControls()
{
    for (QLineEdit *box : m_form.textBoxes())
        box->clear();
    m_form.txtAlbumName->clear();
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
    for (size_t i = 0; i < m_form.criteriaBoxes.size(); ++i)
        c.ticked.set(i, m_form.criteriaBoxes[i]->isChecked());
    return c;
}

void AlbumCardWindow::EnableDisable(bool editing)
{
    ui::BusyCursor busy;
    m_form.cboOccasion->setEnabled(editing);
    for (QLineEdit *box : m_form.textBoxes())
        ui::ShowAsReadOnly(box, !editing);
    ui::ShowAsReadOnly(m_form.txtAlbumName, !editing);
    m_form.contentNames->setEnabled(editing);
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
    for (QAction *a : {m_form.newCopyTrash, m_form.editSave})
        a->setEnabled(editing || !empty);
}

void AlbumCardWindow::endEdit()
{
    m_mode.end();
    EnableDisable(false);
    m_form.fraAlbumName->hide();
}

void AlbumCardWindow::NewRecord(bool blank)
{
    if (EditMode() != ui::CardMode::Viewing) {
        // Trash: the edits are dropped and the stored album shown again.
        endEdit();
        UpdateControls();
        return;
    }
    m_mode.begin(ui::CardMode::New);
    if (blank)
        ClearControls();
    EnableDisable(true);
    m_form.uctAlbum->setAlbumValue(0);
    m_form.fraAlbumName->show();
    m_form.cboOccasion->setFocus();
}

void AlbumCardWindow::NavRecord(ui::Nav direction)
{
    data::Recordset &set = albums();
    if (set.fewerThan(2))
        return;
    photocard::MoveToKey(set, SelectionIdField, m_selectionId); // wherever another window left it
    const photocard::NavButtons buttons = photocard::MoveInSet(set, direction);
    m_form.firstCard->setEnabled(buttons.towardStart);
    m_form.previousCard->setEnabled(buttons.towardStart);
    m_form.nextCard->setEnabled(buttons.towardEnd);
    m_form.lastCard->setEnabled(buttons.towardEnd);
    UpdateControls();
}

bool AlbumCardWindow::showAlbum(const QString &selectionId)
{
    data::Recordset &set = albums();
    if (set.isEmpty())
        return false;
    const QString index = set.index();
    set.setIndex(SelectionIdField);
    set.seek(data::SeekOp::GreaterOrEqual, {selectionId});
    const bool found = !set.noMatch();
    const data::Bookmark mark = found ? set.bookmark() : 0;
    set.setIndex(index);
    if (!found)
        return false;
    set.setBookmark(mark);
    UpdateControls();
    EnableDisable(false);
    return true;
}

void AlbumCardWindow::EditOrSave()
{
    if (EditMode() == ui::CardMode::Viewing) {
        m_mode.begin(ui::CardMode::Editing);
        EnableDisable(true);
        m_form.fraAlbumName->show();
        m_form.cboOccasion->setFocus();
        return;
    }
    // Toolbar buttons take no focus, so the boxes may not have been left yet.
    for (QLineEdit *box : m_form.textBoxes())
        ui::RewriteBox(box);
    // A criterion that cannot be read would be left out of every build without a word.
    const auto &dates = m_form.txtOccasionDate;
    const auto &times = m_form.txtOccasionTime;
    if (ui::RefuseUnreadableBox({dates[0], dates[1], times[0], times[1]}, windowTitle()))
        return;
    m_occasionCheck->check();
    UpdateRecord();
}

// Stores the album with its people in one transaction and shows it, browsing.
void AlbumCardWindow::UpdateRecord()
{
    ui::BusyCursor busy;
    catalogue::Album album;
    album.selectionId = EditMode() == ui::CardMode::New ? QString() : m_selectionId;
    album.name = m_form.txtAlbumName->text();
    album.criteria = criteriaFromForm();
    try {
        m_selectionId = catalogue::saveAlbum(album);
    } catch (const data::EngineError &e) {
        if (album.selectionId.isEmpty() || e.number() != data::jet::RecordDeleted)
            throw;
        const QString question =
            QStringLiteral("This AlbumCard was deleted in another window while you were editing it.")
            + QLatin1Char('\r') + QStringLiteral("Save your changes as a new AlbumCard?");
        if (!app::askYesNo(windowTitle(), question, app::Answer::Yes)) {
            endEdit();
            albumsDeleted({album.selectionId});
            return;
        }
        album.selectionId.clear();
        m_selectionId = catalogue::saveAlbum(album);
    }
    endEdit();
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

void AlbumCardWindow::BuildAlbum()
{
    if (albums().isEmpty() || m_selectionId.isEmpty() || noCards())
        return;
    const QString album = m_selectionId;
    const catalogue::AlbumCriteria criteria = criteriaFromForm();
    catalogue::CardMatches matches;
    catalogue::BuildCounts counts;
    const bool searched =
        ui::RunOffThread(this, windowTitle(), QStringLiteral("Searching the PhotoCards..."),
                         [&](app::TaskControl &control) {
                             matches = catalogue::findMatches(criteria, &control);
                             counts = catalogue::compareWithAlbum(album, matches, &control);
                             // Cards with no occasion pass an album's occasion: the result says how many did.
                             if (criteria.occasion && criteria.applies(catalogue::Criterion::Occasion))
                                 counts.withoutOccasion = catalogue::countWithoutOccasion(matches.ids());
                         });
    if (!searched)
        return;
    SelectionResultDialog dialog(counts, this);
    dialog.exec();
    if (!dialog.answer())
        return;
    try {
        catalogue::BuildWriter writer(album, std::move(matches), *dialog.answer());
        if (!ui::RunInSlices(this, windowTitle(), QStringLiteral("Saving the album's list..."),
                             [&writer](app::TaskControl &control) { return writer.step(control); }))
            return; // the writer goes and takes every row it wrote with it
        m_form.uctAlbum->setAlbumValue(writer.finish());
    } catch (const data::EngineError &e) {
        if (e.number() != data::jet::RecordDeleted)
            throw;
        app::inform(windowTitle(), QStringLiteral("This album was deleted in another window; nothing was saved."),
                    app::Icon::Information);
        albumsDeleted({album});
    }
}

void AlbumCardWindow::DeleteAlbum()
{
    data::Recordset &set = albums();
    if (set.isEmpty() || m_selectionId.isEmpty())
        return;
    if (!app::askBeforeDestroying(QStringLiteral("Delete Selection Card"), QStringLiteral("ARE SURE")))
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

void AlbumCardWindow::ViewAlbum()
{
    if (albums().isEmpty() || m_selectionId.isEmpty())
        return;
    if (photocard::ShowAlbumInPhotoCard(m_selectionId, m_form.txtAlbumName->text(),
                                        QStringLiteral("Save or trash photo card changes before viewing albums."),
                                        windowTitle()))
        photocard::photoCardWindow(false)->startSlideshow();
}

void AlbumCardWindow::albumsChanged(const QStringList &ids)
{
    if (EditMode() == ui::CardMode::Viewing && ids.contains(m_selectionId))
        showStoredAlbum();
    else if (EditMode() == ui::CardMode::Viewing && m_selectionId.isEmpty())
        UpdateControls();
    if (EditMode() == ui::CardMode::Viewing)
        EnableDisable(false);
}

void AlbumCardWindow::albumsDeleted(const QStringList &ids)
{
    if (!ids.contains(m_selectionId))
        return;
    if (EditMode() != ui::CardMode::Viewing) {
        // The user's input stays; saving offers to keep it as a new album.
        statusBar()->showMessage(QStringLiteral("This album was deleted in another window."), NoticeTimeout);
        return;
    }
    data::Recordset &set = albums();
    if (!set.isEmpty())
        set.moveFirst();
    UpdateControls();
    EnableDisable(false);
}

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
        if (EditMode() == ui::CardMode::Viewing)
            showStoredAlbum();
        else
            notice(photocard::FollowOccasionChoice(m_form.cboOccasion, change, chosen, typed));
        return;
    }
    if (EditMode() == ui::CardMode::Viewing)
        showStoredAlbum();
    else
        notice(photocard::FollowContentList(m_form.lstPeopleName, change));
}

// While an album is being edited: Save stores it, Discard drops the edits, Cancel stays on it.
bool AlbumCardWindow::settleEdits()
{
    if (EditMode() == ui::CardMode::Viewing)
        return true;
    const app::Answer answer = app::dialogs().message({.title = windowTitle(),
                                                       .text = QStringLiteral("Save the changes to this AlbumCard?"),
                                                       .icon = app::Icon::Question,
                                                       .buttons = app::Buttons::SaveDiscardCancel,
                                                       .defaultAnswer = app::Answer::Save});
    if (answer == app::Answer::Save)
        return data::ReportFailures(QStringLiteral("AlbumCard, Save"), [this] { EditOrSave(); })
            && EditMode() == ui::CardMode::Viewing;
    if (answer == app::Answer::Discard)
        endEdit();
    return answer == app::Answer::Discard;
}

void AlbumCardWindow::closeEvent(QCloseEvent *event)
{
    if (!settleEdits()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace snv::album

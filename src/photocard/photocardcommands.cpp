// The PhotoCard window's commands on whole cards and names: delete, remove from album, the
// people library, and the occasion box's check for a new occasion.
#include "photocardwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "ui/typeahead.h"
#include "cardnavigation.h"
#include "catalogue/cards.h"
#include "data/dataset.h"
#include "catalogue/names.h"
#include "library/libraries.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>

namespace snv::photocard {

using data::currentDataSet;

namespace {

const QString cr(QLatin1Char('\r'));

bool confirmAlbumCount(const QString &caption, bool albumView, qint64 albums)
{
    const qint64 others = albumView ? albums - 1 : albums;
    if (others < 1)
        return true;
    const QString text = QStringLiteral("PhotoCard is part of ") + QString::number(others)
        + (albumView ? QStringLiteral(" more album") : QStringLiteral(" album")) + cr + cr
        + QStringLiteral("Delete PhotoCard ?");
    return askYesNo(caption, text, Answer::No);
}

} // namespace

void PhotoCardWindow::DeleteRecord()
{
    // Destructive questions stand on No, so that a hasty Enter keeps the card.
    if (!askYesNo(QStringLiteral("Delete PhotoCard"), QStringLiteral("ARE SURE"), Answer::No))
        return;
    const bool albumView = showsAlbum();
    if (!confirmAlbumCount(caption(), albumView, catalogue::albumsOfCard(m_photoId).size()))
        return;
    data::Recordset &set = currentDataSet().photo();
    MoveToCard(set, m_photoId); // the next card is the one after this card, wherever another window left the set
    const qint64 position = set.hasCurrent() ? set.bookmark() : -1;
    catalogue::deleteCard(m_photoId);
    if (albumView) {
        afterAlbumChange(position);
        return;
    }
    if (!set.eof())
        set.moveNext();
    if (!set.isEmpty() && set.eof())
        set.moveLast();
    EnableDisable(false);
    UpdateControls();
}

void PhotoCardWindow::RemoveFromAlbum()
{
    if (!askYesNo(QStringLiteral("Remove PhotoCard"), QStringLiteral("ARE SURE"), Answer::No))
        return;
    data::Recordset &set = currentDataSet().photo();
    const qint64 position = set.hasCurrent() ? set.bookmark() : -1;
    catalogue::removeCardFromAlbum(m_selectionId, m_photoId);
    afterAlbumChange(position);
}

// The album set after one of its cards went: closed when it is empty, else back near `position`.
void PhotoCardWindow::afterAlbumChange(qint64 position)
{
    data::Recordset &set = currentDataSet().photo();
    set.requery();
    if (set.isEmpty()) {
        inform(ctx().appTitle, QStringLiteral("Album is empty"), Icon::None);
        close();
        return;
    }
    ReturnTo(set, position);
    EnableDisable(false);
    UpdateControls();
}

void PhotoCardWindow::OpenContentNames()
{
    data::SetCallingCard(library::PhotoCardWindow);
    library::choosePeople(this);
}

bool PhotoCardWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only leaving the box within the card asks; its own drop-down or another window does not.
    const auto leftTheBox = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    if (watched == m_form.cboOccasion && event->type() == QEvent::FocusOut && leftTheBox() && EditMode() != cardmode::Viewing)
        guarded(QStringLiteral("PhotoCard, Occasion"), [this] { checkOccasion(); });
    // A double click anywhere on the content list, also an empty one, opens the people library.
    if (watched == m_form.lstPeopleName->viewport() && event->type() == QEvent::MouseButtonDblClick
        && m_form.contentNames->isEnabled()) {
        m_form.contentNames->trigger();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A typed occasion that names an entry chooses it; any other text may be added. Type-ahead has
// already completed what the user typed, so a text kept short of a completion is a new name.
void PhotoCardWindow::checkOccasion()
{
    QComboBox *box = m_form.cboOccasion;
    const QString text = box->currentText();
    if (text.isEmpty() || m_checkingOccasion)
        return;
    const int row = rowNamed(*box->model(), text);
    if (row >= 0) {
        box->setCurrentIndex(row);
        box->setEditText(box->itemText(row));
        return;
    }
    box->setCurrentIndex(-1);
    box->setEditText(text);
    m_checkingOccasion = true;
    const bool add = askYesNo(QStringLiteral("Add new Occasion"), text, Answer::Yes, Icon::None);
    m_checkingOccasion = false;
    if (add)
        addOccasion(text);
}

void PhotoCardWindow::addOccasion(const QString &name)
{
    const int id = catalogue::findOrAppendName(catalogue::occasionKind(), name);
    QComboBox *box = m_form.cboOccasion;
    if (box->findData(id) < 0)
        box->addItem(name, id);
    box->setCurrentIndex(box->findData(id));
}

} // namespace snv::photocard

// The PhotoCard window's commands on whole cards and names: delete, remove from album, the
// people library.
#include "photocardwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "cardnavigation.h"
#include "catalogue/cards.h"
#include "data/dataset.h"
#include "library/libraries.h"

#include <QEvent>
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
    return app::askBeforeDestroying(caption, text);
}

} // namespace

void PhotoCardWindow::DeleteRecord()
{
    if (!app::askBeforeDestroying(QStringLiteral("Delete PhotoCard"), QStringLiteral("ARE SURE")))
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
    if (!app::askBeforeDestroying(QStringLiteral("Remove PhotoCard"), QStringLiteral("ARE SURE")))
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
        app::inform(app::ctx().appTitle, QStringLiteral("Album is empty"), app::Icon::None);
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
    // A double click anywhere on the content list, also an empty one, opens the people library.
    if (watched == m_form.lstPeopleName->viewport() && event->type() == QEvent::MouseButtonDblClick
        && m_form.contentNames->isEnabled()) {
        m_form.contentNames->trigger();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace snv::photocard

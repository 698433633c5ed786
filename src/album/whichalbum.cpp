/*
 * Edits which albums hold one photo card. The constructor loads every album with its current
 * membership into m_albums, and the list widget is only a view of it: each item stores its index
 * into m_albums, ticks are written back by ticked(), and fillList rebuilds the view when the
 * filter changes. Nothing is written until OK, when store() runs inside ReportFailures; the dialog
 * accepts only when that returns true, and otherwise stays open with the ticks kept.
 */
#include "whichalbum.h"

#include "data/reportfailures.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace snv::album {

namespace {
constexpr int PlacementNumber = 19;
}

WhichAlbumDialog::WhichAlbumDialog(const QString &photoId, QWidget *parent)
    : QDialog(parent), m_photoId(photoId), m_albums(catalogue::membershipsOfCard(photoId)), m_list(new QListWidget),
      m_count(new QLabel), m_selectedOnly(new QCheckBox(QStringLiteral("Selected Albums Only"))),
      m_selectAll(new QPushButton(QStringLiteral("Select All"))),
      m_deselectAll(new QPushButton(QStringLiteral("De-Select All"))), m_ok(new QPushButton(QStringLiteral("OK")))
{
    setObjectName(QStringLiteral("frmWhichAlbum"));
    setWindowTitle(QStringLiteral("Which Album"));
    ui::installWindowPlacement(this, PlacementNumber, ui::Placement::Position);
    ui::installHelpKey(this, ui::helpcontext::AlbumMembership);
    m_list->setObjectName(QStringLiteral("lstAlbum"));
    m_list->setAccessibleName(QStringLiteral("Album"));
    m_count->setObjectName(QStringLiteral("lblSelectedAlbum"));
    m_selectedOnly->setObjectName(QStringLiteral("chkSelectedItems"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    auto *label = new QLabel(QStringLiteral("Album"));
    label->setObjectName(QStringLiteral("lblAlbum"));
    label->setBuddy(m_list);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_count, 0, 1, Qt::AlignRight);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addWidget(m_selectedOnly, 2, 0, 1, 2);
    grid->addWidget(m_selectAll, 3, 0);
    grid->addWidget(m_deselectAll, 3, 1);
    grid->addWidget(m_ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    m_ok->setDefault(true);

    fillList();
    // When the card is in no album, the first row is made current so keyboard work has a starting
    // point.
    if (m_list->count() > 0 && std::none_of(m_albums.cbegin(), m_albums.cend(), [](const auto &a) { return a.member; }))
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemChanged, this, &WhichAlbumDialog::ticked);
    connect(m_selectedOnly, &QCheckBox::toggled, this, &WhichAlbumDialog::fillList);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_deselectAll, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (data::ReportFailures(QStringLiteral("Which Album, OK"), [this] { store(); }))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every album, or with "Selected Albums Only" the ticked ones; an entry unticked meanwhile
// stays until the list is filled again.
void WhichAlbumDialog::fillList()
{
    // setCheckState below emits itemChanged; the flag makes ticked() ignore those signals, so
    // building the list writes nothing back.
    m_filling = true;
    m_list->clear();
    for (int row = 0; row < m_albums.size(); ++row) {
        const catalogue::Membership &album = m_albums[row];
        if (m_selectedOnly->isChecked() && !album.member)
            continue;
        auto *item = new QListWidgetItem(album.name, m_list);
        // The stored index is the position in m_albums, not the list row, because the filter skips
        // albums: with only albums 0 and 2 ticked and the filter on, list row 1 holds index 2.
        item->setData(Qt::UserRole, row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(album.member ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    showTickCount();
}

void WhichAlbumDialog::showTickCount()
{
    // Counted from m_albums rather than the list, so the number stays right while the filter hides
    // albums or shows entries unticked since the list was filled.
    const auto ticks = std::count_if(m_albums.cbegin(), m_albums.cend(), [](const auto &a) { return a.member; });
    m_count->setText(QString::number(ticks));
}

void WhichAlbumDialog::ticked(QListWidgetItem *item)
{
    if (m_filling)
        return;
    // Reached for every check-state change made by the user or by tickAll.
    m_albums[item->data(Qt::UserRole).toInt()].member = item->checkState() == Qt::Checked;
    showTickCount();
}

void WhichAlbumDialog::tickAll(bool on)
{
    // Acts only on the items shown, so with "Selected Albums Only" on, Select All and De-Select
    // All reach only those albums; each change passes through ticked(), which updates m_albums and
    // the count.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void WhichAlbumDialog::store()
{
    QStringList albums;
    for (const catalogue::Membership &album : m_albums)
        if (album.member)
            albums << album.selectionId;
    // Passes the selection ids of the ticked albums, in m_albums order; the list is empty when
    // nothing is ticked.
    catalogue::setMembershipsOfCard(m_photoId, albums);
}

} // namespace snv::album

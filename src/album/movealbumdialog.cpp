/*
 * Lists the strip's dividers, numbered from 1, and returns the position of the one picked. Each
 * item keeps its zero-based position in UserRole, so the result does not depend on the displayed
 * text. Move stays disabled until a row is current, and move(), reached from the button or a
 * double-click, records that position and accepts. choose() runs the dialog modally and returns
 * chosen(), which stays empty on any other close.
 */
#include "movealbumdialog.h"

#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace snv::album {

MoveAlbumDialog::MoveAlbumDialog(const QStringList &captions, QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_move(new QPushButton(QStringLiteral("Move"), this))
{
    setObjectName(QStringLiteral("frmMoveAlbum"));
    setWindowTitle(QStringLiteral("Album divider's"));
    m_list->setObjectName(QStringLiteral("lstTab"));
    for (int i = 0; i < captions.size(); ++i) {
        // An empty caption still gets a readable row: the third divider without a caption shows as
        // "3 Unnamed".
        const QString caption = captions.at(i).isEmpty() ? QStringLiteral("Unnamed") : captions.at(i);
        auto *item = new QListWidgetItem(QString::number(i + 1) + QLatin1Char(' ') + caption, m_list);
        item->setData(Qt::UserRole, i);
    }
    m_move->setObjectName(QStringLiteral("cmdMove"));
    m_move->setToolTip(QStringLiteral("Move Album to the selected devider"));
    m_move->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setToolTip(QStringLiteral("cancel moving album"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_move);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::itemClicked, this, [this] { m_move->setEnabled(true); });
    // currentRowChanged also disables Move again when the current row becomes -1, for example when
    // the list has no current item.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_move->setEnabled(row >= 0); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &MoveAlbumDialog::move);
    connect(m_move, &QPushButton::clicked, this, &MoveAlbumDialog::move);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installHelpKey(this, ui::helpcontext::MoveAlbum);
    ui::installWindowPlacement(this, 24, ui::Placement::Position);
}

void MoveAlbumDialog::move()
{
    // A double-click or press with no current item leaves m_chosen empty and the dialog open.
    if (!m_list->currentItem())
        return;
    m_chosen = m_list->currentItem()->data(Qt::UserRole).toInt();
    accept();
}

std::optional<int> MoveAlbumDialog::choose(const QStringList &captions, QWidget *parent)
{
    MoveAlbumDialog dialog(captions, parent);
    dialog.exec();
    // Cancel, Escape or closing the window never reach move(), so m_chosen stays unset and the
    // caller gets nothing.
    return dialog.chosen();
}

} // namespace snv::album

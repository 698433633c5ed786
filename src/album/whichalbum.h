// The album-membership dialog (frmWhichAlbum, "Which Album"): every album with a tick for each
// one that holds the card; OK makes the card a member of exactly the ticked albums.
#pragma once

#include "catalogue/albums.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace snv::album {

class WhichAlbumDialog : public QDialog {
    Q_OBJECT
public:
    WhichAlbumDialog(const QString &photoId, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QCheckBox *selectedOnly() const { return m_selectedOnly; }
    QLabel *tickedCount() const { return m_count; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *deselectAllButton() const { return m_deselectAll; }
    QPushButton *okButton() const { return m_ok; }

private:
    void fillList();
    void ticked(QListWidgetItem *item);
    void showTickCount();
    void tickAll(bool on);
    void store();

    QString m_photoId;
    QList<catalogue::Membership> m_albums; // `member` is the tick now
    QListWidget *m_list;
    QLabel *m_count;
    QCheckBox *m_selectedOnly;
    QPushButton *m_selectAll;
    QPushButton *m_deselectAll;
    QPushButton *m_ok;
    bool m_filling = false;
};

} // namespace snv::album

// The small dialog that picks the divider an album moves to ("Album divider's").
#pragma once

#include <QDialog>
#include <optional>

class QListWidget;
class QPushButton;

namespace snv::album {

class MoveAlbumDialog : public QDialog {
    Q_OBJECT
public:
    // `captions`: the dividers in strip order.
    MoveAlbumDialog(const QStringList &captions, QWidget *parent);
    // The chosen position in the strip (0 for the first), or nothing when cancelled.
    std::optional<int> chosen() const { return m_chosen; }

    // Asks modally; nothing when cancelled.
    static std::optional<int> choose(const QStringList &captions, QWidget *parent);

private:
    void move();

    QListWidget *m_list;
    QPushButton *m_move;
    std::optional<int> m_chosen;
};

} // namespace snv::album

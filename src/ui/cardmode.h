// What the card windows share about editing: the edit mode (0 viewing, 1 editing, 2 new), the
// toolbar buttons whose images and states follow it, and their image list.
#pragma once

#include <QIcon>
#include <QString>

class QAction;

namespace snv {

namespace cardmode {
inline constexpr int Viewing = 0;
inline constexpr int Editing = 1;
inline constexpr int New = 2;
} // namespace cardmode

// The card toolbars' image list: "First", "Previous", "Next", "Last", "NewBlank", "NewCopy",
// "Edit", "Save", "Trash", "Delete", "Name", "Explore", "View", "Remove". Unknown keys give a
// null icon.
QIcon CardImage(const QString &key);
// Gives `action` the image `key` and remembers the key in its "image" property.
void SetCardImage(QAction *action, const QString &key);

// The "NewBlank", "NewCopy-Trash" and "Edit-Save" buttons and the mode they show.
class CardModeButtons {
public:
    CardModeButtons(QAction *newBlank, QAction *newCopyTrash, QAction *editSave);

    int mode() const { return m_mode; }
    // Editing (1) or new (2): images "Trash" and "Save", "NewBlank" disabled.
    void begin(int mode);
    // Back to viewing: images "NewCopy" and "Edit", "NewBlank" enabled.
    void end();

private:
    QAction *m_newBlank;
    QAction *m_newCopyTrash;
    QAction *m_editSave;
    int m_mode = cardmode::Viewing;
};

} // namespace snv

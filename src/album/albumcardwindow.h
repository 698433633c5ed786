// The AlbumCard window (frmAlbumCard): one album of the catalogue at a time with its name and
// search criteria; pages through the albums, creates, copies, edits, saves and deletes them,
// builds an album's list from its criteria and shows its photos in the PhotoCard window.
#pragma once

#include "albumcardform.h"
#include "catalogue/albums.h"
#include "library/callingcard.h"
#include "ui/cardmode.h"

#include <QMainWindow>

class QListWidget;

namespace snv::catalogue {
struct NameChange;
}
namespace snv::library {
class OccasionBoxCheck;
}

namespace snv::album {

class AlbumCardWindow : public QMainWindow, public library::CallingCard {
    Q_OBJECT
public:
    explicit AlbumCardWindow(QWidget *parent = nullptr);
    ~AlbumCardWindow() override;

    // The card windows' common operations.
    void UpdateControls();
    void ClearControls();
    void UpdateRecord();
    void EnableDisable(bool editing);
    void NewRecord(bool blank);
    void NavRecord(ui::Nav direction);
    void EditOrSave();
    void BuildAlbum();
    void DeleteAlbum();
    void ViewAlbum();
    void OpenContentNames();

    // 0 viewing, 1 editing the shown album, 2 entering a new one.
    ui::CardMode EditMode() const { return m_mode.mode(); }
    // The album shown (empty when there is none, or for a new one).
    QString SelectionID() const { return m_selectionId; }
    // Shows the album `selectionId` (the first at or above it), browsing. False when there is none.
    bool showAlbum(const QString &selectionId);
    // The criteria as the controls hold them, ticks included.
    catalogue::AlbumCriteria criteriaFromForm() const;
    const AlbumCardForm &form() const { return m_form; }

    // CallingCard: the list the people library fills.
    QListWidget *peopleList() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectCommands();
    void showStoredAlbum();
    void endEdit();
    void setCriteriaSelector(bool on);
    void albumsChanged(const QStringList &ids);
    void albumsDeleted(const QStringList &ids);
    void namesChanged(const catalogue::NameChange &change);
    void fillOccasionList();
    bool settleEdits();
    void guarded(const QString &area, const std::function<void()> &command);

    AlbumCardForm m_form;
    ui::CardModeButtons m_mode;
    library::OccasionBoxCheck *m_occasionCheck = nullptr;
    QString m_selectionId;
};

} // namespace snv::album

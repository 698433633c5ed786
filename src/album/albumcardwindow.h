// The AlbumCard window (frmAlbumCard): one album of the catalogue at a time with its name and
// search criteria; pages through the albums, creates, copies, edits, saves and deletes them,
// builds an album's list from its criteria and shows its photos in the PhotoCard window.
#pragma once

#include "albumcardform.h"
#include "catalogue/albums.h"
#include "photocard/cardwindow.h"

class QListWidget;

namespace snv::catalogue {
struct NameChange;
}

namespace snv::album {

class AlbumCardWindow : public photocard::CardWindow {
    Q_OBJECT
public:
    explicit AlbumCardWindow(QWidget *parent = nullptr);
    ~AlbumCardWindow() override;

    // The card windows' common operations.
    void UpdateControls() override;
    void ClearControls();
    void UpdateRecord();
    void EnableDisable(bool editing) override;
    void NewRecord(bool blank) override;
    void EditOrSave() override;
    void BuildAlbum();
    void DeleteAlbum();
    void ViewAlbum();
    void OpenContentNames();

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
    data::Recordset &cards() override;
    QString shownKey() const override { return m_selectionId; }
    void leaveEditing() override;
    void fillOccasionList() override;

private:
    void connectCommands();
    void showStoredAlbum();
    void setCriteriaSelector(bool on);
    void albumsChanged(const QStringList &ids);
    void albumsDeleted(const QStringList &ids);
    void namesChanged(const catalogue::NameChange &change);

    AlbumCardForm m_form;
    QString m_selectionId;
};

} // namespace snv::album

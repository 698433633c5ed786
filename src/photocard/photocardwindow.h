// The PhotoCard window (frmPhotoCard): shows one card of the current set (the whole catalogue or
// the cards of one album), browses the set, and creates, copies, edits, saves, trashes,
// deletes and removes cards; views and prints a card's image and recovers a lost link.
#pragma once

#include "cardrecord.h"
#include "cardwindow.h"
#include "catalogue/places.h"
#include "photocardform.h"

#include <memory>
#include <optional>

namespace snv::shell {
class ImageViewer;
class PrintPreview;
} // namespace snv::shell
namespace snv::catalogue {
struct NameChange;
}

namespace snv::photocard {

inline const QString DisplayAlbumPhoto = QStringLiteral("Display Album Photo");

class PhotoCardWindow : public CardWindow {
    Q_OBJECT
public:
    explicit PhotoCardWindow(QWidget *parent = nullptr);
    ~PhotoCardWindow() override;

    // The card windows' common operations.
    void UpdateControls() override;
    void ClearControls();
    bool UpdateRecord();
    void EnableDisable(bool editing) override;
    void NewRecord(bool blank) override;
    void EditOrSave() override;
    void ViewPicture();
    void PrintImage();
    void LinkImage();
    // PCF files: the card on show written out, a file read in as a new card that is then shown.
    void exportCard();
    void importCard();

    // The album whose cards are the current set; empty for the whole catalogue.
    QString SelectionID() const { return m_selectionId; }
    void setSelectionID(const QString &selectionId) { m_selectionId = selectionId; }
    // True when the current set is an album's cards rather than the catalogue table.
    bool showsAlbum() const;
    // Where the shown card stands in the set paged through, and the status bar's words for it:
    // "Album: Beach holiday, 3 of 7", "Entire Collection, 3 of 20".
    catalogue::Place place() const;
    QString placeText() const;
    // Shows the cards' pictures one after another, full screen, from the card shown.
    void startSlideshow();
    // The opener's command: "Display Album Photo" views the first card's image on activation.
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // The PhotoID of the card shown (or just issued for a new card).
    QString currentPhotoId() const { return m_photoId; }
    // The texts of the Image Name and Folder boxes.
    QString imageFileName() const;
    QString imageFolderName() const;
    // Refills the occasion list, keeping its choice.
    void fillOccasionList() override;

    // True once the window was closed (it is deleted soon after).
    bool isUnloaded() const { return m_unloaded; }

    // What the new-photo search reads and sets (through PhotoCardSearchLink).
    void setLinkedImage(const QString &fileName, const QString &folderName);
    QString occasionDate() const;
    QString occasionTime() const;
    void setOccasionDate(const QString &date);
    void setOccasionTime(const QString &time);

    // CallingCard: the list the people library fills.
    QListWidget *peopleList() override { return m_form.lstPeopleName; }

protected:
    data::Recordset &cards() override;
    QString shownKey() const override { return m_photoId; }
    void leaveEditing() override;
    void cardClosing() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectCommands();
    void connectLentCommands();
    void showStoredCard();
    // Answers to changes made by other windows (and, afterwards, by this one).
    void cardsAdded();
    void cardsChangedElsewhere(const QStringList &photoIds);
    void cardsDeletedElsewhere(const QStringList &photoIds);
    void followStoredCard(const catalogue::Card &card);
    void leaveDeletedCard();
    void albumsChangedElsewhere(const QStringList &selectionIds);
    void albumsDeletedElsewhere(const QStringList &selectionIds);
    void takeEditBase();
    void namesChanged(const catalogue::NameChange &change);
    void notice(const QString &text);
    void DeleteRecord();
    void RemoveFromAlbum();
    void OpenContentNames();
    std::optional<QString> recoverLostLink();
    void refreshAfterRelink();
    void offerFolderMove(const QString &oldFolder, const QString &newFolder);
    void afterAlbumChange(qint64 remembered);
    QString caption() const { return windowTitle(); }
    shell::ImageViewer &viewer();
    void print(const QString &file, const QString &caption);

    PhotoCardForm m_form;
    QString m_photoId;
    QString m_selectionId;
    QString m_tag;
    EditBase m_editBase;    // the card as stored and shown when the edit began
    qint64 m_albumRow = -1; // where the card shown stands in an album's cards
    bool m_unloaded = false;
    std::unique_ptr<shell::ImageViewer> m_ownViewer;
    std::unique_ptr<shell::PrintPreview> m_ownPrint;
};

} // namespace snv::photocard

// The new-photo search window (frmNewPhoto): browse folders, see which image files are linked to
// a PhotoCard, preview one and link it to a new or the current card, or find a card's lost file.
//
// Use: set fileName() (empty to link an image, the lost file's name to find it) and, for a lost
// file, folderName(); exec(); then read fileName() (empty = cancelled) and folderName().
// The folder, file type and link state chosen for linking are kept for the next use; a lost
// file's search starts in what is left of its old folder.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace snv::shell {
class FolderTreeModel;
class ThumbnailFrame;
} // namespace snv::shell

namespace snv::intake {

class PhotoCardLink;
class FolderWalk;

class NewPhotoSearch : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { NewPhotoCard, SetReplace, FindMissingFile };
    enum class ListType { NotLinked = 0, All = 1, Linked = 2 };

    // `card` (not owned) is the PhotoCard window that receives the chosen file.
    explicit NewPhotoSearch(PhotoCardLink *card, QWidget *parent = nullptr);
    ~NewPhotoSearch() override;

    // Writing chooses the purpose: not empty = Find Missing File; empty = Set/Replace while the
    // card's EditMode is not 0, New PhotoCard otherwise.
    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }
    void setFolderName(const QString &folderName) { m_folderName = folderName; }
    QString folderName() const { return m_folderName; }
    Purpose purpose() const { return m_purpose; }

    // The folder being looked at (native path, as stored with a PhotoCard), and moving there.
    QString currentFolder() const;
    void showFolder(const QString &folder);
    // The names now in List, and the folders they were found in (Find Missing File).
    QStringList listedNames() const;
    QStringList matchFolders() const { return m_matchFolders; }
    bool isSearching() const { return m_searching; }

public Q_SLOTS:
    void select();                     // cmdSelect, double click on List
    void closeSearch();                // cmdClose: FileName becomes "" and the window hides
    void openFileDialog();             // cmdWCDOpen
    void startOrStopSubfolderSearch(); // cmdSubFolder
    void stopSearch();
    void reject() override; // Escape and the frame's close button: as cmdClose, or Stop while searching

Q_SIGNALS:
    // Each folder of a subfolder search once its matches are listed, then the end of the search.
    void folderSearched(const QString &folder);
    void searchFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildControls();
    QLayout *buildButtons();
    void applyPurpose();
    void folderChanged(const QString &folder);
    void fileTypeChanged(int index);
    void refill();
    void fillByLinkState(const QString &folder);
    void fillByName(const QString &folder);
    void showPreview();
    void startSearch();
    void searchSlice();
    void endSearch();
    void linkToCard(const QString &fileName, const QString &folderName);
    void clearList();
    void restoreChoices();
    void keepChoices();
    QString openingFolder() const;

    PhotoCardLink *m_card;
    QTreeView *m_tree = nullptr;
    shell::FolderTreeModel *m_folders = nullptr;
    QListWidget *m_list = nullptr;
    shell::ThumbnailFrame *m_thumb = nullptr;
    QComboBox *m_imgFormat = nullptr;
    QComboBox *m_listType = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_wcdOpen = nullptr;
    QPushButton *m_subFolder = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_statusText = nullptr;

    QString m_fileName;
    QString m_folderName;
    QString m_lastFolder;
    QString m_pattern;
    QStringList m_matchFolders;
    Purpose m_purpose = Purpose::NewPhotoCard;
    bool m_quiet = false;
    bool m_searching = false;
    bool m_opened = false; // shown at least once
    std::unique_ptr<FolderWalk> m_walk;
};

} // namespace snv::intake

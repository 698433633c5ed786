// The album image browser: a folder tree and the image files of the chosen folder, with a preview
// large enough to judge the picture by and the picture as the album's icon will show it. Picks the
// picture of an album's icon; starts in the folder last used.
#pragma once

#include <QDialog>
#include <QSize>

class QComboBox;
class QFileSystemModel;
namespace snv::components {
class FolderTreeModel;
}
class QLabel;
class QListView;
class QTreeView;

namespace snv::intake {

// The box an album's picture is fitted into (670 twips).
inline constexpr QSize AlbumPictureBox{45, 45};
// The box of the large preview beside it.
inline constexpr QSize PreviewBox{240, 240};

class AlbumImageBrowser : public QDialog {
    Q_OBJECT
public:
    // Starts in `folder`; when empty, in the folder last used, else the user's Pictures folder.
    explicit AlbumImageBrowser(QWidget *parent = nullptr, const QString &folder = {});
    ~AlbumImageBrowser() override;

    // The full path of the chosen file; empty when nothing was chosen.
    QString chosenPath() const { return m_chosen; }
    QString folder() const;
    // Shows `folder` in the folder tree and its images in the file list.
    void setFolder(const QString &folder);
    // Goes to the root of another drive; false (with the message) when it cannot be read.
    bool setDrive(const QString &root);
    void preview(const QString &fileName);
    QString sizeText() const;
    void choose();
    void quit();
    void reject() override;

    // Asks modally; the chosen path or empty text.
    static QString browse(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restorePosition();
    void savePosition();
    QString selectedFile() const;

    QComboBox *m_drives = nullptr; // Windows only: Linux mounts drives into the tree
    QTreeView *m_folders;
    QListView *m_files;
    components::FolderTreeModel *m_folderModel;
    QFileSystemModel *m_fileModel;
    QLabel *m_preview;
    QLabel *m_picture;
    QLabel *m_size;
    QString m_chosen;
};

// Name patterns ("*.jpg", "*.png", ...) of every format the image reader of this build reads.
QStringList readableImagePatterns();

} // namespace snv::intake

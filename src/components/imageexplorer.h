// The image explorer: a folder tree and a thumbnail grid of the chosen folder's image files,
// with commands that create and open PhotoCards and rename, delete and print image files.
// The program answers its questions through the signals below, connected directly (the
// out-arguments are read when the emit returns).
#pragma once

#include "toolwindow.h"

#include <QFileSystemWatcher>
#include <QTimer>

class QTreeView;
class QLabel;

namespace snv::components {

class FolderTreeModel;
class ThumbnailFrame;
class PrintPreview;

class ImageExplorer : public ToolWindow {
    Q_OBJECT
public:
    explicit ImageExplorer(QWidget *parent = nullptr);
    ~ImageExplorer() override;

    void setDataPath(const QString &dataPath);
    QString dataPath() const { return m_dataPath; }

    // Lists the image files of `folder` and selects it in the tree; a folder of the internal
    // image store ("@:\Home") lists its stored images.
    void showFolder(const QString &folder);
    QString currentFolder() const { return m_folder; }
    // Asks again, for every listed file, whether a PhotoCard uses it.
    void refreshMarks();

public Q_SLOTS:
    // One selected file: PhotoCardAdd with quiet false; several: each with quiet true.
    void addPhotoCards();
    void openPhotoCard();
    void renameImage();
    // Moves the file to the desktop's trash, so a card that used it can be recovered; where
    // there is no trash nothing is deleted.
    void deleteImage();
    void printImage();
    // The internal image store: its home folder, and the selected disk files copied into it.
    void showStoreHome();
    void importImages();

Q_SIGNALS:
    void imageRenamed(const QString &oldFile, const QString &oldFolder, const QString &newFile,
                      const QString &newFolder);
    void imageDeleted(const QString &file, const QString &folder);
    void photoCardAdd(const QString &file, const QString &folder, bool quiet);
    // After the last file of several added at once.
    void photoCardAddDone();
    void photoCardExist(const QString &file, const QString &folder, bool &exists);
    // How many PhotoCards use the file (asked before the file goes to the trash).
    void photoCardCount(const QString &file, const QString &folder, int &count);
    void photoCardID(const QString &file, const QString &folder, QString &id);
    void photoCardOpen(const QString &id);
    void imagePrint();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void listFolder(const QString &folder);
    void watchFolder();
    void markItem(int item);
    bool requireSelection();
    bool requireDiskFolder();
    void showStatus();

    FolderTreeModel *m_folders;
    QTreeView *m_tree;
    ThumbnailFrame *m_thumbs;
    QLabel *m_status;
    PrintPreview *m_print = nullptr;
    QString m_dataPath;
    QString m_folder;
    QFileSystemWatcher m_watch;
    QTimer m_relist;
    QTimer m_marksDue; // marks to be asked again after card notices
};

} // namespace snv::components

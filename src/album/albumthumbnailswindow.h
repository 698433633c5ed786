// The album thumbnails window ("Album Thumbnails (name)"): one album's photos as thumbnails,
// loaded a slice at a time with a progress bar that stops the loading when clicked. From a
// thumbnail the user opens, removes or deletes the PhotoCard and renames, copies, moves, deletes,
// prints, inspects or copies to the clipboard its image.
#pragma once

#include "catalogue/dividers.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;

namespace snv::data {
class ThumbnailCache;
}
namespace snv::components {
class ThumbnailFrame;
}

namespace snv::album {

class AlbumThumbnailsWindow : public QMainWindow {
    Q_OBJECT
public:
    AlbumThumbnailsWindow(const QString &selectionId, const QString &albumName, QWidget *parent = nullptr);
    ~AlbumThumbnailsWindow() override;

    QString SelectionID() const { return m_selectionId; }
    components::ThumbnailFrame *frame() const { return m_frame; }
    QAction *command(const QString &name) const; // a toolbar key or a menu item name
    QString statusText() const;

    // Starts loading the album's thumbnails; they come a slice at a time between events.
    void load();
    bool isLoading() const;
    // Asks "Stop loading Thumbnails ?"; Yes keeps what was loaded and shows no more pictures.
    void askStopLoading();

    bool CommonCheckOK(bool imageRequired);
    void openPhotoCard();
    void removePhotoCard();
    void deletePhotoCard();
    void renameImageFile();
    void copyOrMoveImageFile(bool move);
    void printImage();
    void deleteImageFile();
    void showImageProperties();
    void copyToClipboard();

Q_SIGNALS:
    void loadingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void connectCommands();
    void loadSlice();
    void addPhoto(const catalogue::AlbumPhoto &photo);
    void showPicture(int item, const QString &fileName, const QString &folderName);
    void finishLoading();
    void guarded(const QString &what, const std::function<void()> &command);
    void showCount();
    void selectedItemChanged(const QString &fileName, const QString &folderName);
    void forgetPhoto(const QString &photoId);
    void followAlbumChanges();
    void reloadAlbum();
    bool refuseStoredImage() const;
    QString selectedPath() const;
    int morePhotoAlbums() const;
    QString fileDialogTarget(bool move);

    QString m_selectionId;
    QString m_albumName;
    components::ThumbnailFrame *m_frame;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_imageMenu = nullptr;
    QMenu *m_cardMenu = nullptr;
    QMenu *m_popup = nullptr;
    QLabel *m_count;
    QProgressBar *m_progress;
    QList<catalogue::AlbumPhoto> m_photos;
    qsizetype m_next = 0;
    bool m_loading = false;
    bool m_stopped = false;
    std::unique_ptr<data::ThumbnailCache> m_thumbCache;
};

} // namespace snv::album

// The album thumbnails window ("Album Thumbnails (name)"): one album's photos as thumbnails, listed
// at once whatever the album's size; while the pictures on screen are decoded a progress bar
// stops the decoding when clicked. From a thumbnail the user opens, removes or deletes the
// PhotoCard and renames, copies, moves, deletes, prints, inspects or copies to the clipboard its
// image.
#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;

namespace snv::album {

class AlbumThumbnailView;

class AlbumThumbnailsWindow : public QMainWindow {
    Q_OBJECT
public:
    AlbumThumbnailsWindow(const QString &selectionId, const QString &albumName, QWidget *parent = nullptr);
    ~AlbumThumbnailsWindow() override;

    QString SelectionID() const { return m_selectionId; }
    AlbumThumbnailView *frame() const { return m_frame; }
    QAction *command(const QString &name) const; // a toolbar key or a menu item name
    QString statusText() const;

    // Lists the album's photos and starts decoding the pictures of the first screen.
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
    void showProgress(int decoded, int asked);
    void finishLoading();
    void guarded(const QString &what, const std::function<void()> &command);
    void showCount();
    void selectedItemChanged();
    void forgetPhoto();
    void followAlbumChanges();
    void reloadAlbum();
    bool refuseStoredImage() const;
    QString selectedPath() const;
    int morePhotoAlbums() const;
    QString fileDialogTarget(bool move);

    QString m_selectionId;
    QString m_albumName;
    AlbumThumbnailView *m_frame;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_imageMenu = nullptr;
    QMenu *m_cardMenu = nullptr;
    QMenu *m_popup = nullptr;
    QLabel *m_count;
    QProgressBar *m_progress;
    bool m_loading = false;
};

} // namespace snv::album

// The grid of the album thumbnails window: an album of any size shows at once. Its count is read
// first and its photos a page at a time as they come into view; only the cells on screen have
// their pictures decoded, off the interface thread, and only the pictures seen lately are kept.
#pragma once

#include "catalogue/albumlisting.h"

#include <QCache>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QSet>
#include <QTimer>
#include <exception>

namespace snv::data {
class ThumbnailStore;
}
namespace snv::components {
class ThumbnailLoader;
}

namespace snv::album {

class AlbumThumbnailView : public QListView {
    Q_OBJECT
public:
    explicit AlbumThumbnailView(QWidget *parent = nullptr);
    ~AlbumThumbnailView() override;

    // Shows the album: its count now, its photos as they come into view. Pictures come again.
    void showAlbum(const QString &selectionId);
    // Reads the album's list again, keeping the selected photo and the place scrolled to.
    void reloadAlbum();
    // Whether a photo read for the view is one of these cards (and may show it as it was).
    bool showsAnyOf(const QStringList &photoIds) const;
    // Asks for the pictures of the first screen now rather than when they are drawn.
    void loadFirstScreen();
    // Decodes no more pictures until the album is shown again; the photos stay listed.
    void stopLoading();
    bool isLoading() const;
    // The card's picture is let go and decoded again when its cell is drawn.
    void forgetPicture(const QString &photoId);
    int heldPictures() const;

    int count() const;
    int findKey(const QString &photoId) const; // the row, -1 when the album does not list it
    QString key(int row) const;
    QString fileName(int row) const;
    QString folderName(int row) const;
    bool hasPicture(int row) const;

    QString selectedKey() const;
    QString selectedFileName() const;
    QString selectedFolderName() const;
    int selectedItem() const; // the current row if selected, else the first selected; -1 for none
    void select(int row);

Q_SIGNALS:
    void photoActivated(const QString &photoId);
    void photoMenuRequested(const QString &photoId, const QPoint &globalPos);
    void loadingProgress(int decoded, int asked);
    void loadingFinished();

protected:
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Model;
    struct Request {
        QString photoId;
        int row;
    };

    QVariant dataOf(int row, int role) const;
    catalogue::AlbumPhoto photoAt(int row) const;
    QIcon pictureOf(const catalogue::AlbumPhoto &photo, int row) const;
    void askForWanted();
    void ask(int row);
    void onDecoded(int handle, const QImage &image);
    void dropRequests();
    void reportLater(std::exception_ptr failure) const;
    void fitCells();

    Model *m_model;
    components::ThumbnailLoader *m_loader;
    std::unique_ptr<data::ThumbnailStore> m_storedThumbs;
    mutable catalogue::AlbumListing m_listing;
    mutable QCache<QString, QIcon> m_pictures; // by card; a null icon when there is none
    mutable QSet<int> m_wanted;                // rows drawn without their picture
    mutable QTimer m_askTimer;
    QHash<int, Request> m_requests; // by loader handle
    QSet<QString> m_asked;          // cards whose picture is on its way
    int m_nextHandle = 1;
    int m_askedCount = 0, m_decodedCount = 0;
    bool m_stopped = false;
    mutable bool m_failureReported = false;
};

} // namespace snv::album

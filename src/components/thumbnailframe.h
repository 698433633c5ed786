// The thumbnail control: a scrolling grid of items, each with a key, a file name and a folder
// name, whose pictures are decoded at reduced size off the interface thread.
#pragma once

#include <QCache>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace snv::components {

class ThumbnailLoader;

class ThumbnailFrame : public QWidget {
    Q_OBJECT
public:
    // How the control treats a file handed to showFile.
    enum class FileUse {
        Keep,      // the caller's file; read as it is
        Temporary, // a copy made for the control, which deletes it once read
    };

    explicit ThumbnailFrame(QWidget *parent = nullptr);
    ~ThumbnailFrame() override;

    static QSize thumbnailSize();
    // A grid cell: the picture and two lines of its name in the bold font of marked items, so
    // that a name is never drawn over another item's picture. Follows the font.
    QSize cellSize() const;
    static QSize cellSizeFor(const QFont &font);
    // What a cell shows until its picture is decoded.
    static QIcon blankPicture();

    void clear();
    // Adds an item; returns its handle for showFile and the other item calls.
    int prepare(const QString &key, const QString &fileName, const QString &folderName);
    // Shows the picture of `fullPath` in the item (decoded later, off the interface thread).
    void showFile(int item, const QString &fullPath, FileUse use = FileUse::Keep);
    // Stops decoding the pictures not shown yet; the items stay.
    void stopLoading();
    bool isLoading() const;

    void removeItem(int item);
    // The item shows no picture (its file went away); showFile gives it one again.
    void clearPicture(int item);
    void setItem(int item, const QString &key, const QString &fileName, const QString &folderName);
    // Marked items are drawn emphasised (the explorer marks files that have a PhotoCard).
    void setMarked(int item, bool marked);
    bool isMarked(int item) const;

    int count() const;
    QList<int> items() const;              // in display order
    int findKey(const QString &key) const; // -1 when absent
    QString key(int item) const;
    QString fileName(int item) const;
    QString folderName(int item) const;
    bool hasPicture(int item) const;
    QSize pictureSize(int item) const;
    // Decoded pictures are kept for at most `count` items (those shown last); a picture let go
    // is decoded again when its item is drawn. Pictures of temporary copies are always kept.
    void setKeptPictures(int count);
    int heldPictures() const;

    // The selected item's texts (empty texts when none) and every selected item.
    QString selectedKey() const;
    QString selectedFileName() const;
    QString selectedFolderName() const;
    int selectedItem() const; // the current item if selected, else the first selected; -1 for none
    QList<int> selectedItems() const;
    void select(int item);

Q_SIGNALS:
    void clicked(const QString &key);
    void doubleClicked(const QString &key);
    void rightClicked(const QString &key, const QPoint &globalPos);
    void loadingFinished();

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class ThumbnailItem;
    void fitCells();
    QIcon pictureOf(int item) const;
    QListWidgetItem *itemOf(int item) const;
    int handleOf(const QListWidgetItem *item) const;
    QString textOf(int item, int role) const;
    void onDecoded(int item, const QImage &image);
    void onContextMenu(const QPoint &pos);

    QListWidget *m_list;
    ThumbnailLoader *m_loader;
    QHash<int, QListWidgetItem *> m_items;
    int m_nextHandle = 1;
    mutable QCache<int, QIcon> m_pictures; // by item, each costing one
    QHash<int, QIcon> m_keptPictures;      // of temporary copies, which cannot be read again
    QHash<int, QString> m_paths;           // files read in place, to decode again
    mutable QSet<int> m_decoding;          // asked for again and not back yet
};

} // namespace snv::components

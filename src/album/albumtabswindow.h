// The album tabs window ("Albums"): one tab per divider and, under the selected tab, its albums
// as icons with their photo counts. The hub of the albums: it opens an album as a slideshow, as
// thumbnails or as its AlbumCard, and renames, moves, re-pictures and deletes albums and dividers.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QListView;
class QMenu;
class QTabBar;
class QToolBar;

namespace snv::album {

class AlbumIconModel;
class AlbumThumbnailsWindow;

class AlbumTabsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AlbumTabsWindow(QWidget *parent = nullptr);
    ~AlbumTabsWindow() override;

    // Reads every divider again; false when the data set could not be given its first divider.
    bool loadDividers();
    // Reads the albums of divider `tabId` again when it is the one shown (empty: the shown one).
    void RefreshTab(const QString &tabId = {});
    void selectTab(int position);
    int tabCount() const;
    QString tabIdAt(int position) const;
    QString shownTabId() const;

    QString selectedAlbum() const; // SelectionID, or empty text
    void selectAlbum(const QString &selectionId);
    QListView *iconView() const { return m_icons; }
    AlbumIconModel *icons() const { return m_model; }
    QAction *command(const QString &name) const; // a toolbar key or a menu item name
    AlbumThumbnailsWindow *thumbnailsWindow() const;

    // Album commands on the selected icon.
    void mnuAlbumOpen();
    void mnuAlbumThumbnailsOpen();
    void mnuAlbumCardOpen();
    void renameAlbum();
    void moveAlbum();
    void changeAlbumIcon();
    void deleteAlbum();
    // Divider commands on the selected tab.
    void renameDivider();
    void addDivider();
    void deleteDivider();

    // How the target divider and the album picture are chosen (dialogs; tests replace them).
    std::function<std::optional<int>(const QStringList &captions)> chooseDivider;
    std::function<QString()> chooseAlbumImage;

Q_SIGNALS:
    // The data set could not be given its first divider: it needs compaction and repair.
    void dataSetDamaged();

private:
    void buildToolbar();
    QMenu *buildMenu(const QString &name, const QString &title, const QList<std::pair<QString, QString>> &items);
    void connectCommands();
    void showTab(int position);
    void albumsChangedElsewhere();
    void guarded(const QString &what, const std::function<void()> &command);
    QString selectedAlbumName() const;
    bool photoCardAllowsAlbum(const QString &unsaved, const QString &plainList, const QString &otherAlbum,
                              const QString &thisAlbum);

    QToolBar *m_toolbar = nullptr;
    QTabBar *m_tabs;
    QListView *m_icons;
    AlbumIconModel *m_model;
    QMenu *m_albumMenu = nullptr;
    QMenu *m_dividerMenu = nullptr;
    QString m_shownTab;
    QPointer<AlbumThumbnailsWindow> m_thumbnails;
};

} // namespace snv::album

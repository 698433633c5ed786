// The main window: a small frameless floating window with its own caption strip and a toolbar
// whose buttons open the program's windows, start the tools and drop down the command menus.
// Closing it ends the program.
#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace snv::album {
class AlbumTabsWindow;
}
namespace snv::intake {
class FingerprintJob;
}
namespace snv::components {
class ToolSet;
class ToolWindow;
} // namespace snv::components

namespace snv::shell {

class PhotoCardPort;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    components::ToolSet &tools() { return *m_tools; }
    QMenu *menu(const QString &name) const; // "mnuTools", "mnuMail", ...
    QAction *toolbarAction(const QString &key) const;
    QAction *menuItem(const QString &name) const;
    bool isReduced() const { return m_reduced; }
    // The album tabs window, opened (or brought to the front) by the "Album" button.
    album::AlbumTabsWindow *showAlbums();

    // The start-up hand-over: password gate, then the tool windows open at the last exit.
    // Returns false when the supervisor password was not given (the program must end).
    bool openAfterStart();

    // Closes the windows that read the data set, puts the backup in `folder` in its place and
    // opens it again with the windows (the backup has been checked and the data set kept aside).
    void restoreBackup(const QString &folder);
    // Says in the caption strip when the last good backup was made.
    void showBackupStatus();

public Q_SLOTS:
    void toggleReduced();
    void compactDataFile();
    void showMaintenance();
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCaption();
    QWidget *buildToolbar();
    void buildMenus();
    QMenu *addMenu(const QString &name, const QString &title, const QList<std::pair<QString, QString>> &items);
    void dropDown(const QString &toolbarKey, QMenu *menu);
    void connectCommands();
    void connectExplorer();
    void writeLoadedTools();
    void placeNewTools(const QList<components::ToolWindow *> &tools);
    void setCaptionButton(int index, const QString &symbol, const QString &toolTip);
    // Runs `work` with the windows that read the data set closed and opens them again after.
    void withDataSetWindowsClosed(const std::function<QStringList()> &work);

    std::unique_ptr<components::ToolSet> m_tools;
    std::unique_ptr<PhotoCardPort> m_card;
    intake::FingerprintJob *m_fingerprints; // new links and "Fingerprint All Images", in the background
    QWidget *m_caption = nullptr;
    QLabel *m_backupStatus = nullptr;
    QPointer<QWidget> m_maintenance;
    QToolBar *m_toolbar = nullptr;
    QList<QToolButton *> m_captionButtons;
    QList<QMenu *> m_menus;
    int m_fullHeight = 0;
    bool m_reduced = false;
    bool m_resizing = false;
    QPointer<album::AlbumTabsWindow> m_albums;
    std::optional<bool> m_addAnotherForAll; // Yes or No to All while the explorer adds several files
};

} // namespace snv::shell

// The process-wide state of one run: titles, folders, the open data set and the hooks through
// which the data layer reaches windows it cannot see. There is exactly one, reached by ctx().
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
namespace snv::data {
class DataSet;
}
namespace snv::shell {
class ToolSet;
}

namespace snv {

class Dialogs;

// Commands of the PhotoCard menu that windows built above the card window provide.
struct LentCardCommands {
    std::function<void(QWidget *owner)> whichAlbum;
};

struct AppContext {
    QString appTitle = QStringLiteral("Snapvale");
    QString dataPath;             // data-set folder, always ending in a separator
    QString installPath;          // install folder, always ending in a separator
    QString programFolder;        // read-only program files: templates, workgroup file, help
    QString startFolder;          // current directory once the data set was opened
    QString userDataFolder;       // where a first start puts the data set; see UserDataFolder()
    QString thumbnailCacheFolder; // the shared thumbnail cache; empty for the user's own

    // Open data set (workspace, database, shared recordsets); replaced on every open.
    std::shared_ptr<data::DataSet> dataSet;
    // The catalogue's change notifier (catalogue::Changes); made on first use.
    std::shared_ptr<QObject> catalogueChanges;

    // The one PhotoCard window while it is loaded.
    QPointer<QObject> photoCardWindow;
    // The frameless main toolbar, which windows opened for the first time keep clear of.
    QPointer<QObject> mainToolbar;
    // Card windows that receive names from the people library, by window name, and the one
    // named by the last SetCallingCard.
    QHash<QString, QPointer<QObject>> callingCards;
    QString callingCard;
    LentCardCommands lentCardCommands;
    // The help window while it is open, and the watch that tells closed windows from loaded ones.
    QPointer<QObject> helpWindow;
    std::shared_ptr<QObject> closingWatch;

    // Filled in by the windows that own these behaviours.
    std::function<void(const QString &windowName)> setCallingCard;
    // Opens the AlbumCard window on an album (an empty id: a new album).
    std::function<void(const QString &selectionId)> showAlbumCard;
    std::function<bool(const QString &windowName)> isWindowLoaded;
    // The thumbnail of an image's bytes (a file, or a value in the image store), encoded as an
    // image file's bytes (empty when it cannot be made); set by the widget layer, which can
    // decode images.
    std::function<QByteArray(QIODevice &image)> makeThumbnail;
    // How the program ends at once (after a fatal start-up message); tests replace it.
    std::function<void(int exitCode)> endProgram = [](int code) { std::exit(code); };
    bool ending = false; // set once the program has been told to end
    // Where dialogs() sends every question: a test's scripted dialogs when installed, else the Qt ones.
    Dialogs *installedDialogs = nullptr;
    Dialogs *defaultDialogs = nullptr;
    // The tool windows of the main window (shell::ToolSet) while it exists.
    shell::ToolSet *toolSet = nullptr;
    // A lower size at which imports go on into the next image database (tests); the standard
    // data::ImageDatabaseLimit otherwise.
    std::optional<qint64> imageDatabaseLimit;
    // How long (ms) long work runs before its progress window shows, so quick work does not flash one.
    int progressDelay = 400;
};

// Ends the program at once with `exitCode`.
void EndProgram(int exitCode);

AppContext &ctx();
// Starts a fresh context (tests call this in init()).
void resetContext();

// The user's data folder for Snapvale (XDG data home/Snapvale), ending in a separator: where a
// first start puts the data set and where the data-set choosers start.
QString UserDataFolder();

// Program folder: the build's share/snapvale beside bin/, or the installed share/snapvale.
QString locateProgramFolder();

} // namespace snv

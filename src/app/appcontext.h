// The process-wide state of one run: titles, folders, the open data set and the hooks through
// which the data layer reaches windows it cannot see. There is exactly one, reached by ctx().
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdlib>
#include <functional>
#include <memory>

namespace snv::data { class DataSet; }

namespace snv {

struct AppContext {
    QString appTitle = QStringLiteral("Snapvale");
    QString dataPath;     // data-set folder, always ending in a separator
    QString installPath;  // install folder, always ending in a separator
    QString programFolder; // read-only program files: templates, workgroup file, help
    QString startFolder;  // current directory once the data set was opened

    // Open data set (workspace, database, shared recordsets); replaced on every open.
    std::shared_ptr<data::DataSet> dataSet;
    // The catalogue's change notifier (catalogue::Changes); made on first use.
    std::shared_ptr<QObject> catalogueChanges;

    // The one PhotoCard window while it is loaded.
    QPointer<QObject> photoCardWindow;
    // Card windows that receive names from the people library, by window name, and the one
    // named by the last SetCallingCard.
    QHash<QString, QPointer<QObject>> callingCards;
    QString callingCard;

    // Filled in by the windows that own these behaviours.
    std::function<void(const QString &windowName)> setCallingCard;
    std::function<void(const QString &tabId)> refreshAlbumTab;
    // Opens the AlbumCard window on an album (an empty id: a new album).
    std::function<void(const QString &selectionId)> showAlbumCard;
    std::function<bool(const QString &windowName)> isWindowLoaded;
    // The thumbnail of an image file, encoded as an image file's bytes (empty when it cannot be
    // made); set by the widget layer, which can decode images.
    std::function<QByteArray(const QString &imageFile)> makeThumbnail;
    // How the program ends at once (after a fatal start-up message); tests replace it.
    std::function<void(int exitCode)> endProgram = [](int code) { std::exit(code); };
    bool ending = false; // set once the program has been told to end
};

// Ends the program at once with `exitCode`.
void EndProgram(int exitCode);

AppContext &ctx();
// Starts a fresh context (tests call this in init()).
void resetContext();

// Program folder: the build's share/snapvale beside bin/, or the installed share/snapvale.
QString locateProgramFolder();

} // namespace snv

/*
 * Imports one PCF file as a new catalogue card, then optionally its image. ImportPCF drives the
 * whole run: it asks for a file, reads the head, asks for the password when one is set, and reads
 * and checks the whole card before adding it. It then shortens an over-long image name and offers
 * to put the image into the internal store or into a file the user chooses. Read failures are
 * reported through tellFailure. Any other failure is rethrown while no card exists, and reported
 * in place once the card has been added.
 */
#include "pcfimport.h"

#include "app/dialogs.h"
#include "app/filefilters.h"
#include "app/filehelpers.h"
#include "catalogue/cardimport.h"
#include "data/imagestore.h"
#include "data/reportfailures.h"
#include "pcf/pcfreader.h"
#include "pcfexchange.h"
#include "ui/busycursor.h"
#include "ui/helpcontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace snv::photocard {

namespace {

// Line separator used inside every multi-line message of this file.
const QString cr(QLatin1Char('\r'));
const QString ReadErrorTitle = QStringLiteral("PCF File Read Error");
const QString ImageTitle = QStringLiteral("Import Image");

// Picks the dialog by error kind: a corrupted file gets a fixed text without the description, a
// write failure is titled as an image import, and every other kind reports its description as a
// read error.
void tellFailure(const pcf::PcfError &e)
{
    if (e.kind() == pcf::PcfError::Corrupted)
        app::inform(ReadErrorTitle, QStringLiteral("PhotoCard Format file is corrupted."), app::Icon::Critical);
    else if (e.kind() == pcf::PcfError::WriteFailed)
        app::inform(ImageTitle, QStringLiteral("The image could not be written: ") + e.description(),
                    app::Icon::Critical);
    else
        app::inform(ReadErrorTitle, QStringLiteral("The PCF file could not be read: ") + e.description(),
                    app::Icon::Critical);
}

// Cancel, an empty answer and a path that no longer exists all give nullopt, so ImportPCF has a
// single check.
std::optional<QString> choosePcfFile()
{
    const auto path =
        app::dialogs().chooseFile({.mode = app::FileMode::Open, .filter = PcfFilter, .folder = PcfFolder()});
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return std::nullopt;
    return path;
}

// Asks until the exact password is typed; false for an empty answer or Cancel.
bool passwordGiven(const pcf::PcfReader &reader)
{
    const QString prompt = QStringLiteral("This PCF File is protected by a password.") + cr
        + QStringLiteral("Password is Case Sensitive and can contain spaces.") + cr + cr
        + QStringLiteral("Enter password.");
    // Only an empty answer, Cancel or a match leaves the loop; a wrong password simply asks again,
    // with no limit on attempts.
    for (;;) {
        const auto typed = app::dialogs().password(
            {.mode = app::PasswordMode::Verify, .title = QStringLiteral("PCF File Pawword"), .prompt = prompt});
        if (!typed || typed->isEmpty())
            return false;
        if (reader.passwordMatches(*typed))
            return true;
    }
}

// Straight into the image store: no copy of the image is left anywhere if the import stops.
void imageToStore(pcf::PcfReader &reader, const QString &photoId, const QString &fileName, const QString &pcfFile)
{
    // StorePcfImage gets a copy of the name, and whatever the copy holds afterwards is what the
    // card records.
    QString name = fileName;
    QString folder;
    {
        // The busy cursor is scoped so it is gone before any message box appears.
        ui::BusyCursor busy;
        folder = StorePcfImage(reader, name, pcfFile);
    }
    // The card is updated even when storing failed: it then gets the name with an empty folder,
    // and the failure is reported after.
    catalogue::setImportedImage(photoId, name, folder);
    if (folder.isEmpty())
        app::inform(ImageTitle, QStringLiteral("Attempt to add image to Internal Imaging System failed."),
                    app::Icon::Critical);
}

// The save dialog's filter entry for the file's extension ("JPG" -> 5); 1 (all images) else.
int filterIndexFor(const QString &extension)
{
    static const QHash<QString, int> indexes{{QStringLiteral("GIF"), 3}, {QStringLiteral("BMP"), 4},
                                             {QStringLiteral("JPG"), 5}, {QStringLiteral("JPE"), 5},
                                             {QStringLiteral("ICO"), 6}, {QStringLiteral("CUR"), 7},
                                             {QStringLiteral("WMF"), 8}, {QStringLiteral("EMF"), 9}};
    // The keys are upper case, so "jpg" and "Jpe" both give 5; an empty or unknown extension gives
    // 1.
    return indexes.value(extension.toUpper(), 1);
}

app::FileRequest imageSaveRequest(const pcf::PcfCard &card)
{
    const QString name = card.texts[pcf::FileName];
    const QString folder = card.texts[pcf::FolderName];
    // An extension is taken only when the fourth character from the end is a dot. "beach.jpg"
    // gives "jpg", but "a.jpeg" has a 'j' there and gives an empty extension, which selects filter
    // 1.
    const QString extension =
        name.size() > 3 && name.at(name.size() - 4) == QLatin1Char('.') ? name.right(3) : QString();
    return {.mode = app::FileMode::Save,
            .title = QStringLiteral("Import"),
            .filter = app::ImageFilterByFlags(QStringLiteral("YYYYYYYYY")),
            .filterIndex = filterIndexFor(extension),
            .folder = !app::IsVirtualFolder(folder) && QFileInfo(folder).isDir() ? folder : QString(),
            .fileName = name,
            .defaultSuffix = extension,
            .confirmOverwrite = true};
}

// Into a file the user chooses; a file that cannot be written is said so and another asked for.
void imageToFile(pcf::PcfReader &reader, const QString &photoId, const pcf::PcfCard &card)
{
    // Built once and reused for each retry after a failed write.
    const app::FileRequest request = imageSaveRequest(card);
    for (;;) {
        const auto path = app::dialogs().chooseFile(request);
        if (!path || path->isEmpty())
            return;
        QSaveFile out(*path); // an existing file is replaced only by a complete one
        QString failure;
        // Only write failures are handled here. Any other PcfError, such as a damaged image, is
        // rethrown to ImportPCF's handler, and the uncommitted QSaveFile leaves the target
        // untouched.
        try {
            ui::BusyCursor busy;
            if (!out.open(QIODevice::WriteOnly))
                throw pcf::PcfError(pcf::PcfError::WriteFailed, out.errorString());
            reader.readImage(out);
            if (!out.commit())
                throw pcf::PcfError(pcf::PcfError::WriteFailed, out.errorString());
        } catch (const pcf::PcfError &e) {
            if (e.kind() != pcf::PcfError::WriteFailed)
                throw;
            failure = e.description();
        }
        // An empty failure means the commit succeeded, so the card now points at the chosen file.
        if (failure.isEmpty()) {
            catalogue::setImportedImage(photoId, app::FileNameOf(*path), app::FolderOf(*path));
            return;
        }
        // After the warning the loop asks for another path; only Cancel or an empty answer ends it
        // without an image.
        app::inform(QStringLiteral("Error"),
                    QDir::toNativeSeparators(*path) + QStringLiteral(" could not be written: ") + failure + cr
                        + QStringLiteral("Nothing was changed on the disk."),
                    app::Icon::Warning);
    }
}

void importImage(pcf::PcfReader &reader, const QString &photoId, const pcf::PcfCard &card, const QString &pcfFile)
{
    const QString question = QStringLiteral("Import Image to Internal Imaging System @Home Virtual Folder?") + cr
        + QStringLiteral("or click 'No' if you want to save image to a file.") + cr
        + QStringLiteral("or click 'Cencel' to abort importing image.");
    const app::Answer answer = app::dialogs().message({.title = ImageTitle,
                                                       .text = question,
                                                       .icon = app::Icon::Question,
                                                       .buttons = app::Buttons::YesNoCancel,
                                                       .helpContext = ui::helpcontext::PcfImport});
    // Any answer other than Yes or No (Cancel) leaves the card in place without an image.
    if (answer == app::Answer::Yes)
        imageToStore(reader, photoId, card.texts[pcf::FileName], pcfFile);
    else if (answer == app::Answer::No)
        imageToFile(reader, photoId, card);
}

} // namespace

QString ImportPCF()
{
    const auto path = choosePcfFile();
    if (!path)
        return {};
    // The folder is remembered before opening, so the next dialog starts there even when this file
    // cannot be read.
    RememberPcfFolder(*path);
    const std::unique_ptr<QFile> file = app::OpenRegularFile(*path);
    if (!file) {
        app::inform(ReadErrorTitle,
                    QDir::toNativeSeparators(*path) + QStringLiteral(" cannot be opened: it is not a readable file."),
                    app::Icon::Critical);
        return {};
    }
    pcf::PcfReader reader(*file, PcfKey());
    QString photoId;
    try {
        {
            ui::BusyCursor busy;
            reader.readHead();
        }
        // A declined password returns before any card is added.
        if (reader.hasPassword() && !passwordGiven(reader))
            return {};
        pcf::PcfCard card;
        QString sentName;
        {
            ui::BusyCursor busy;
            card = reader.readCard(); // the whole card is read and checked before anything is written
            sentName = card.texts[pcf::FileName];
            // sentName keeps the received name so a shortened name can be reported after the card
            // is stored.
            card.texts[pcf::FileName] = data::FitImageName(sentName);
            catalogue::ImportedCard imported = ImportedCardFrom(card);
            // A store folder names the sender's store: in this one the same name may be another
            // photo. The card points into the store only once its image is there.
            if (app::IsVirtualFolder(card.texts[pcf::FolderName]))
                imported.fields.insert(QStringLiteral("FolderName"), QString());
            // From here photoId is non-empty, which the catch-all below relies on.
            photoId = catalogue::addImportedCard(imported);
        }
        if (card.texts[pcf::FileName] != sentName)
            app::inform(
                ImageTitle,
                QStringLiteral("The image's name is longer than %1 characters. It is kept as:").arg(data::ImageNameSize)
                    + cr + card.texts[pcf::FileName],
                app::Icon::Information);
        // The image is offered only after the card is stored, so cancelling or failing here still
        // leaves the card.
        if (reader.imageLength() > 0)
            importImage(reader, photoId, card, *path);
    } catch (const pcf::PcfError &e) {
        // A PcfError after the card was added, for example while saving the image, is only
        // reported; the new card's id is still returned.
        tellFailure(e);
    } catch (...) {
        if (photoId.isEmpty())
            throw; // nothing was written: the caller reports it
        // The card is stored; only its image failed. Report it and let the window show the card.
        data::ReportCurrentFailure(QStringLiteral("PhotoCard, Import"));
    }
    // Empty unless a card was added.
    return photoId;
}

} // namespace snv::photocard

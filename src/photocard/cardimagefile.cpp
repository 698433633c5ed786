/*
 * Resolves a card's folder and file name to a file a viewer or printer can open, and turns each
 * outcome into a user message. LocateCardImage records any failure in problem, and
 * TellImageProblem words that problem. A stored image is extracted into a temporary file, which
 * lives as long as the returned CardImageFile.
 */
#include "cardimagefile.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"

namespace snv::photocard {

CardImageFile LocateCardImage(const QString &folder, const QString &fileName)
{
    CardImageFile image;
    // A blank or whitespace-only name or folder counts as not linked, and no path is built.
    if (fileName.trimmed().isEmpty() || folder.trimmed().isEmpty()) {
        image.problem = ImageProblem::NotLinked;
        return image;
    }
    if (app::IsVirtualFolder(folder)) {
        data::ExtractStatus status = data::ExtractStatus::NotFound;
        // The extracted copy is kept in image.temporary, so path stays valid only while the
        // returned object lives.
        image.temporary = data::extractForViewing(folder, fileName, &status);
        image.path = image.temporary.path();
        // Only Unreadable is reported as unreadable. Any other failing status, or an invalid copy,
        // is reported as missing.
        if (status != data::ExtractStatus::Extracted || !image.temporary.isValid())
            image.problem = status == data::ExtractStatus::Unreadable ? ImageProblem::StoredUnreadable
                                                                      : ImageProblem::StoredMissing;
        return image;
    }
    // path is set even when the file is missing, so it records where the file was looked for.
    image.path = app::JoinPath(folder, fileName);
    if (!app::FileExists(image.path))
        image.problem = ImageProblem::DiskMissing;
    return image;
}

void TellImageProblem(ImageProblem problem, const QString &caption, bool printing)
{
    // Each message joins its lines with a carriage return.
    const QString cr(QLatin1Char('\r'));
    const QString error = QStringLiteral("Error");
    switch (problem) {
    case ImageProblem::NotLinked:
        app::inform(caption,
                    QStringLiteral("PhotoCard is not Linked to an image file.") + cr
                        + QStringLiteral("Use Photo Explorer to locate and link."));
        break;
    case ImageProblem::StoredMissing:
        app::inform(error, QStringLiteral("IIS Image does not exist in the specified virtual path."),
                    app::Icon::Warning);
        break;
    case ImageProblem::StoredUnreadable:
        app::inform(error, QStringLiteral("IIS Image is not readable."), app::Icon::Critical);
        break;
    case ImageProblem::DiskMissing:
        // A missing disk file gets a message only when printing. In any other case nothing is said
        // here.
        if (printing)
            app::inform(error,
                        QStringLiteral("Image file not found") + cr + QStringLiteral("Use Photo Explorer to locate it"),
                        app::Icon::Warning);
        break;
    case ImageProblem::None:
        break;
    }
}

} // namespace snv::photocard

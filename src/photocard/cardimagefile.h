// Finding a card's image for the viewer or the printer: a disk file, or a stored image of the
// internal image store copied to a temporary file that goes away with this object.
#pragma once

#include "data/imagestore.h"

#include <QString>

namespace snv::photocard {

enum class ImageProblem { None, NotLinked, StoredMissing, StoredUnreadable, DiskMissing };

struct CardImageFile {
    ImageProblem problem = ImageProblem::None;
    QString path; // the file to hand over (for a missing disk file: where it was looked for)
    data::TemporaryImageFile temporary;
};

// Looks up the image named by a card's folder and file name.
CardImageFile LocateCardImage(const QString &folder, const QString &fileName);

// The messages for a problem; `printing` words a missing disk file for Print Image, where no
// search is offered. Says nothing for ImageProblem::None.
void TellImageProblem(ImageProblem problem, const QString &caption, bool printing);

} // namespace snv::photocard

// The internal image store as the image explorer shows it: the images of a "@:\Home" folder as
// thumbnails, and disk files imported into it.
#pragma once

#include <QString>
#include <QStringList>

namespace snv::shell {

class ThumbnailFrame;

// Adds an item for every image of `virtualFolder`, its picture read from a temporary copy that
// the control deletes once read. Returns the number of images.
int listStoredImages(ThumbnailFrame &thumbs, const QString &virtualFolder);
// Imports `paths` into the store's home folder; the failures, one line each, go to `failures`.
// Returns the number imported.
int importIntoStore(const QStringList &paths, QStringList &failures);

} // namespace snv::shell

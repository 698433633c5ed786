// Stored images in the image explorer.
#include "storefolder.h"
#include "thumbnailframe.h"

#include "app/filehelpers.h"
#include "data/engine/engineerror.h"
#include "data/imagestore.h"

namespace snv::shell {

int listStoredImages(ThumbnailFrame &thumbs, const QString &virtualFolder)
{
    QStringList names;
    try {
        names = data::StoredImageNames(virtualFolder);
    } catch (const data::EngineError &) {
        return 0; // no data set, or a catalogue that cannot be read: an empty folder
    }
    // Each name gets a thumbnail slot keyed by its virtual path. When no temporary copy can be
    // made the slot stays without a picture, and the returned count still includes it, since it
    // counts names, not pictures shown.
    for (const QString &name : names) {
        const int item = thumbs.prepare(JoinPath(virtualFolder, name), name, virtualFolder);
        data::TemporaryImageFile copy = data::extractForViewing(virtualFolder, name);
        if (copy.isValid())
            thumbs.showFile(item, copy.release(), ThumbnailFrame::FileUse::Temporary);
    }
    return int(names.size());
}

int importIntoStore(const QStringList &paths, QStringList &failures)
{
    int imported = 0;
    // `failures` is appended to, not cleared. An empty result from the import adds the bare file
    // name, and an engine error adds the name with its description.
    for (const QString &path : paths) {
        QString name = FileNameOf(path);
        try {
            if (!data::ImportImageToStore(path, name).isEmpty())
                ++imported;
            else
                failures << FileNameOf(path);
        } catch (const data::EngineError &e) {
            failures << FileNameOf(path) + QStringLiteral(": ") + e.description();
        }
    }
    return imported;
}

} // namespace snv::shell

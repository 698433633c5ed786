// Stored images in the image explorer.
#include "storefolder.h"
#include "thumbnailframe.h"

#include "app/filehelpers.h"
#include "data/engine/engineerror.h"
#include "data/imagestore.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace snv::shell {

namespace {

constexpr int SliceMilliseconds = 15;

// Copies stored images out for their thumbnails a few at a time from the event loop, so that a
// large store never keeps the window from answering. Items gone from the control are skipped.
void extractFrom(QPointer<ThumbnailFrame> thumbs, QString virtualFolder, QStringList names, qsizetype next)
{
    QElapsedTimer slice;
    slice.start();
    for (; thumbs && next < names.size(); ++next) {
        if (slice.elapsed() >= SliceMilliseconds) {
            QTimer::singleShot(0, thumbs, [=] { extractFrom(thumbs, virtualFolder, names, next); });
            return;
        }
        const QString &name = names.at(next);
        const int item = thumbs->findKey(JoinPath(virtualFolder, name));
        if (item < 0)
            continue;
        data::TemporaryImageFile copy = data::extractForViewing(virtualFolder, name);
        if (copy.isValid())
            thumbs->showFile(item, copy.release(), ThumbnailFrame::FileUse::Temporary);
    }
}

} // namespace

int listStoredImages(ThumbnailFrame &thumbs, const QString &virtualFolder)
{
    QStringList names;
    try {
        names = data::StoredImageNames(virtualFolder);
    } catch (const data::EngineError &) {
        return 0; // no data set, or a catalogue that cannot be read: an empty folder
    }
    for (const QString &name : names)
        thumbs.prepare(JoinPath(virtualFolder, name), name, virtualFolder);
    QPointer<ThumbnailFrame> frame(&thumbs);
    QTimer::singleShot(0, &thumbs, [=] { extractFrom(frame, virtualFolder, names, 0); });
    return int(names.size());
}

int importIntoStore(const QStringList &paths, QStringList &failures)
{
    int imported = 0;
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

// Stored images in the image explorer.
#include "storefolder.h"
#include "thumbnailframe.h"

#include "app/filehelpers.h"
#include "data/engine/engineerror.h"
#include "data/imagestore.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace snv::components {

namespace {

constexpr int SliceMilliseconds = 15;

// Copies stored images out for their thumbnails a few at a time from the event loop, so that a
// large store never keeps the window from answering. Items gone from the control are skipped.
void extractFrom(QPointer<ThumbnailFrame> thumbs, QList<data::StoredImage> images, qsizetype next)
{
    QElapsedTimer slice;
    slice.start();
    for (; thumbs && next < images.size(); ++next) {
        if (slice.elapsed() >= SliceMilliseconds) {
            QTimer::singleShot(0, thumbs, [=] { extractFrom(thumbs, images, next); });
            return;
        }
        const data::StoredImage &image = images.at(next);
        const int item = thumbs->findKey(app::JoinPath(image.folder, image.name));
        if (item < 0)
            continue;
        data::TemporaryImageFile copy = data::extractForViewing(image);
        if (copy.isValid())
            thumbs->showFile(item, copy.release(), ThumbnailFrame::FileUse::Temporary);
    }
}

} // namespace

int listStoredImages(ThumbnailFrame &thumbs, const QString &virtualFolder)
{
    QList<data::StoredImage> images;
    try {
        images = data::StoredImagesIn(virtualFolder);
    } catch (const data::EngineError &) {
        return 0; // no data set, or a catalogue that cannot be read: an empty folder
    }
    for (const data::StoredImage &image : std::as_const(images))
        thumbs.prepare(app::JoinPath(virtualFolder, image.name), image.name, virtualFolder);
    QPointer<ThumbnailFrame> frame(&thumbs);
    QTimer::singleShot(0, &thumbs, [=] { extractFrom(frame, images, 0); });
    return int(images.size());
}

StoreImporter::StoreImporter(QStringList paths) : m_paths(std::move(paths)) {}

StoreImporter::~StoreImporter() = default;

bool StoreImporter::importNext()
{
    if (m_next >= m_paths.size())
        return true;
    const QString path = m_paths.at(m_next++);
    QString name = app::FileNameOf(path);
    try {
        if (!m_import)
            m_import = std::make_unique<data::StoreImport>();
        if (!m_import->add(path, name).isEmpty())
            ++m_imported;
        else
            m_failures << app::FileNameOf(path);
    } catch (const data::EngineError &e) {
        m_failures << app::FileNameOf(path) + QStringLiteral(": ") + e.description();
    }
    return m_next >= m_paths.size();
}

} // namespace snv::components

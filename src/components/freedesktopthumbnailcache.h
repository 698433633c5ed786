// The shared thumbnail cache that desktop file managers use ($XDG_CACHE_HOME/thumbnails): one
// PNG per file, named by the MD5 of the file's URI and carrying the URI and the file's
// modification time, in "normal" (128 px) and "large" (256 px) folders. A thumbnail made by any
// program is used here, and ours serve them.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QFileInfo;

namespace snv::components {

class FreedesktopThumbnailCache {
public:
    // The longest side of a "normal" thumbnail.
    static constexpr int NormalSide = 128;

    // `root`: the cache folder; empty for the user's shared one.
    explicit FreedesktopThumbnailCache(const QString &root = {});

    QString root() const { return m_root; }
    // "file:///..." with the path percent-encoded, as file managers name files.
    static QString uriOf(const QString &path);
    // Where the normal-size thumbnail of `path` is kept.
    QString normalPath(const QString &path) const;

    // The cached thumbnail of `file` (normal size preferred to large); null when none is kept or
    // the one kept was made from another version of the file.
    QImage find(const QFileInfo &file) const;
    // Keeps `thumbnail` (at most NormalSide on its longer side) for `file`. The file appears
    // whole or not at all; false when the cache cannot be written.
    bool store(const QFileInfo &file, const QImage &thumbnail) const;

private:
    QString m_root;
};

// The thumbnail of `path` that fits `box`: from `cache` when it holds a current one, else
// decoded and kept there for next time. Not cached: files that are not regular files, the
// cache's own files, and boxes larger than a normal thumbnail. Safe to call from any thread.
QImage cachedThumbnail(const FreedesktopThumbnailCache &cache, const QString &path, QSize box);

} // namespace snv::components

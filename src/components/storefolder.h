// The internal image store as the image explorer shows it: the images of a "@:\Home" folder as
// thumbnails, and disk files imported into it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace snv::data {
class StoreImport;
}

namespace snv::components {

class ThumbnailFrame;

// Adds an item for every image of `virtualFolder`, its picture read from a temporary copy that
// the control deletes once read. Returns the number of images.
int listStoredImages(ThumbnailFrame &thumbs, const QString &virtualFolder);
// Imports files into the store's home folder one at a time, so that a window can answer events
// and offer Cancel between them; each image is committed on its own.
class StoreImporter {
public:
    explicit StoreImporter(QStringList paths);
    ~StoreImporter();
    // Imports the next file; true once every file has been tried.
    bool importNext();
    qsizetype done() const { return m_next; }
    qsizetype total() const { return m_paths.size(); }
    int imported() const { return m_imported; }
    const QStringList &failures() const { return m_failures; } // one line each

private:
    QStringList m_paths;
    qsizetype m_next = 0;
    int m_imported = 0;
    QStringList m_failures;
    std::unique_ptr<data::StoreImport> m_import;
};

} // namespace snv::components

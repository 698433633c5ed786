// An album's photos read by their place in its list, a page at a time: a window over an album of
// any size knows its count at once and holds only the pages it showed lately.
#pragma once

#include "dividers.h"

#include <QCache>
#include <QStringList>
#include <map>

namespace snv::catalogue {

class AlbumListing {
public:
    explicit AlbumListing(const QString &selectionId = {});

    QString selectionId() const { return m_selectionId; }
    // Lists another album, counted now.
    void setSelectionId(const QString &selectionId);
    qint64 count() const { return m_count; }
    // Counts the album again and lets go of every page read.
    void reload();
    // The photo at `position` (0 is the first), read with its page when not held; an empty
    // photo past the end. A row whose card is gone reads as a photo without an image.
    AlbumPhoto at(qint64 position);
    // Where the album lists the photo; -1 when it does not.
    qint64 positionOf(const QString &photoId) const;
    // Whether a page held shows one of the photos (and so may show it as it was).
    bool holdsAny(const QStringList &photoIds) const;

    static constexpr int PageRows = 200;

private:
    struct Page {
        QList<AlbumPhoto> photos;
        QList<qint64> rowids;
    };
    const Page &page(qint64 number);

    QString m_selectionId;
    qint64 m_count = 0;
    QCache<qint64, Page> m_pages; // by page number, the last 50 read
    // The SelectionPhoto rowid of each page's first row: a page is read from the nearest one
    // before it rather than counted from the album's start.
    std::map<qint64, qint64> m_firstRowids;
};

} // namespace snv::catalogue

// Makes a folder of mixed image files for the image information benchmark.
#pragma once

#include <QString>
#include <QStringList>

namespace snv::bench {

struct ImageCorpus {
    QStringList files; // every file, in the order made
    int originals = 0; // distinct pictures made by ImageMagick; the rest are copies
    qint64 totalBytes = 0;
};

// Makes `count` files in `folder`: copies of a few dozen originals of every kind and of varied
// sizes; files already there from an earlier run are kept. Returns an empty corpus, with a message on stderr, when ImageMagick fails.
ImageCorpus makeImageCorpus(const QString &folder, int count);

} // namespace snv::bench

// Content fingerprints: hashing 1 GB of photographs (default; the first argument is the size in
// MB) against `sha256sum` on the same files, both on one core with the files in the page cache;
// and Find Missing Images over 10,000 files with 1,000 cards to relink against a plain walk of
// the same tree that hashes only the files of a wanted size. Files live in build/bench-cache.
#include "app/filefingerprint.h"
#include "app/sha256.h"
#include "app/taskcontrol.h"
#include "intake/contentsearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace snv;

namespace {

// Every timing reported is the median of this many runs.
constexpr int Runs = 3;
const QString Cache = QStringLiteral(SNV_BENCH_CACHE);

// The values are taken by copy, so sorting does not reorder the caller's list. For an even count
// the upper of the two middle values is returned; with three runs it is the element at index 1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F> double timed(F &&work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Converts nanoseconds to milliseconds and keeps the fraction.
    return double(clock.nsecsElapsed()) / 1e6;
}

void writeRandom(const QString &path, qint64 size, QRandomGenerator &random)
{
    // A file is skipped only when its size matches exactly. A file of any other size is written
    // again.
    if (QFileInfo(path).size() == size)
        return; // made by an earlier run
    QByteArray bytes(size, Qt::Uninitialized);
    // fillRange writes size / 4 words of 32 bits. Both callers pass sizes that are multiples of 4,
    // so every byte gets filled.
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
}

void benchHashing(int megabytes)
{
    const QString folder = Cache + QStringLiteral("/fingerprints-%1MB").arg(megabytes);
    QDir().mkpath(folder);
    constexpr qint64 FileSize = 8 << 20; // a large camera JPEG
    QRandomGenerator random(23);
    QStringList files;
    // Writes 8 MiB files until the total reaches `megabytes` MiB, rounding up. For example, 1024
    // gives 128 files and 20 gives 3 files.
    for (qint64 made = 0, i = 0; made < qint64(megabytes) << 20; made += FileSize, ++i) {
        files << folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        writeRandom(files.last(), FileSize, random);
    }
    // Throughput uses decimal megabytes, so 128 files of 8 MiB count as about 1073.7 MB.
    const double mb = double(files.size()) * FileSize / 1e6;
    const auto ours = [&] {
        for (const QString &f : files)
            if (fingerprintFile(f).status != FingerprintStatus::Read)
                qFatal("cannot read %s", qPrintable(f));
    };
    const auto theirs = [&] {
        QProcess sha256sum;
        sha256sum.setStandardOutputFile(QProcess::nullDevice());
        sha256sum.start(QStringLiteral("sha256sum"), files);
        sha256sum.waitForFinished(-1);
    };
    // An untimed first pass brings every file into the page cache before either side is measured.
    ours(); // both read from the page cache
    std::vector<double> oursMs, theirsMs;
    for (int run = 0; run < Runs; ++run) {
        oursMs.push_back(timed(ours));
        theirsMs.push_back(timed(theirs));
    }
    // Both figures are in MB/s. A ratio above 1 means fingerprintFile was faster than sha256sum.
    const double a = mb / (median(oursMs) / 1000), b = mb / (median(theirsMs) / 1000);
    std::printf("Fingerprinting %.0f MB in %lld files of 8 MiB (page cache warm, one core), median of %d runs:\n", mb,
                qlonglong(files.size()), Runs);
    std::printf("  Snapvale %8.1f ms %7.1f MB/s   sha256sum %8.1f ms %7.1f MB/s   ratio %.2f (goal >= 0.9)\n",
                median(oursMs), a, median(theirsMs), b, a / b);
}

// The plain way: walk the tree, hash only the files of a wanted size, match the hashes.
int plainSearch(const QString &root, const QList<intake::MissingCard> &missing)
{
    // Only the sets of sizes and hashes are kept. Any file whose size is wanted gets hashed, and a
    // hash match counts without regard to which card it belongs to.
    QSet<qint64> sizes;
    QSet<QString> wanted;
    for (const auto &card : missing) {
        sizes.insert(card.fingerprint.size);
        wanted.insert(card.fingerprint.sha256);
    }
    std::vector<char> buffer(1 << 20);
    int found = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root.toStdString())) {
        if (!entry.is_regular_file() || !sizes.contains(qint64(entry.file_size())))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Sha256 hash;
        // A short final read fails but leaves gcount above 0, so the last partial chunk is still
        // hashed. The next read returns gcount 0 and ends the loop.
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
            hash.add(buffer.data(), in.gcount());
        found += wanted.contains(hash.hex()) ? 1 : 0;
    }
    return found;
}

void benchFindMissing()
{
    const QString root = Cache + QStringLiteral("/findmissing-10000");
    QRandomGenerator random(6);
    QList<intake::MissingCard> missing;
    for (int i = 0; i < 10000; ++i) {
        // One hundred files per folder: i = 1234 goes to folder 012 as scan01234.jpg.
        const QString folder = root + QStringLiteral("/%1").arg(i / 100, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/scan%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        // The size is 4 × (4096 to 12287) bytes, which is 16,384 to 49,148 bytes, always a
        // multiple of 4.
        writeRandom(path, 4 * (4096 + random.bounded(8192)), random); // 16 to 48 KB
        // Every tenth file becomes a missing card, which gives 1,000 cards. Each has a six-digit
        // identifier, an old path under /gone, and the file's fingerprint.
        if (i % 10 == 0)
            missing.append({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("/gone/%1.jpg").arg(i),
                            fingerprintFile(path).fingerprint});
    }
    int relinked = 0, plainFound = 0;
    std::vector<double> oursMs, plainMs;
    for (int run = 0; run < Runs; ++run) {
        oursMs.push_back(timed([&] {
            TaskControl control;
            const intake::ContentSearch search = intake::findByContent(root, missing, control);
            // Only cards whose decision is Relink are counted. Any other outcome does not count.
            relinked = int(std::count_if(search.cards.cbegin(), search.cards.cend(), [](const auto &c) {
                return c.decision.outcome == intake::RelinkOutcome::Relink;
            }));
        }));
        plainMs.push_back(timed([&] { plainFound = plainSearch(root, missing); }));
    }
    std::printf("Find Missing Images over 10,000 files (16-48 KB) with 1,000 cards to relink, median of %d runs:\n",
                Runs);
    std::printf("  Snapvale %8.1f ms (%d relinked)   plain walk + hashing size matches %8.1f ms (%d found)   "
                "ratio %.2f\n",
                median(oursMs), relinked, median(plainMs), plainFound, median(plainMs) / median(oursMs));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The size argument is raised to at least 8 MB. Without an argument, 1024 MB is used.
    const int megabytes = argc > 1 ? std::max(8, QString::fromLocal8Bit(argv[1]).toInt()) : 1024;
    benchHashing(megabytes);
    benchFindMissing();
    return 0;
}

// Files per second for CImageInfo::ReadImageInfo against `identify -ping` and `exiftool -fast`
// over the same 1,000 generated image files, with a warm and a cold page cache.
#include "imagecorpus.h"
#include "intake/imageinfo.h"
#include "pagecache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using snv::bench::dropFromPageCache;
using snv::bench::residentShare;

constexpr int kFiles = 1000;
constexpr int kWarmPasses = 5;

struct Rates {
    std::optional<double> warm, cold; // files per second; empty when the tool is missing or failed
};

// Best of `passes` runs of `pass`, in files per second; a cold pass drops the files first.
template <typename Pass>
std::optional<double> filesPerSecond(const std::vector<std::string> &files, int passes, bool cold, Pass pass)
{
    double best = 0;
    for (int i = 0; i < passes; ++i) {
        if (cold)
            dropFromPageCache(files);
        const auto start = std::chrono::steady_clock::now();
        if (!pass())
            return std::nullopt;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::max(best, double(files.size()) / took.count());
    }
    return best;
}

// The hot path: one open, one read of at most 64 KiB and one close per file.
bool readAll(const std::vector<std::string> &files, int *recognised)
{
    static snv::intake::CImageInfo info;
    int count = 0;
    for (const std::string &file : files)
        if (info.ReadImageInfo(file.c_str()) && info.ImageType() != 0)
            ++count;
    *recognised = count;
    return true;
}

// One process for all files, as a person would run it on a folder; output is thrown away.
bool runTool(const QString &program, const QStringList &options, const QStringList &files)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, options + files);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

Rates measureTool(const QString &program, const QStringList &options, const QStringList &files,
                  const std::vector<std::string> &native)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    const auto pass = [&] { return runTool(program, options, files); };
    if (!pass()) // also warms the cache
        return {};
    return {filesPerSecond(native, 2, false, pass), filesPerSecond(native, 1, true, pass)};
}

QString rate(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 0) : QString("skipped");
}

void printRow(const char *name, const Rates &rates)
{
    std::printf("  %-34s %14s %14s\n", name, qPrintable(rate(rates.warm)), qPrintable(rate(rates.cold)));
}

void printGoal(const char *what, const std::optional<double> &ours, const std::optional<double> &theirs, double goal)
{
    if (!ours || !theirs) {
        std::printf("  %-48s skipped (tool missing)\n", what);
        return;
    }
    const double ratio = *ours / *theirs;
    std::printf("  %-48s %8.1fx  (goal %.0fx: %s)\n", what, ratio, goal, ratio >= goal ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An optional folder argument keeps the files for the next run, which reuses them.
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    QElapsedTimer making;
    making.start();
    const snv::bench::ImageCorpus corpus = snv::bench::makeImageCorpus(folder, kFiles);
    if (corpus.files.isEmpty())
        return 1;
    std::vector<std::string> native;
    for (const QString &file : corpus.files)
        native.push_back(QFile::encodeName(file).toStdString());
    std::printf("bench_imageinfo: %lld files (copies of %d originals made by ImageMagick), %.1f MB, made in %.1f s\n",
                qlonglong(corpus.files.size()), corpus.originals, double(corpus.totalBytes) / 1e6,
                double(making.elapsed()) / 1000);

    int recognised = 0;
    const auto ours = [&] { return readAll(native, &recognised); };
    ours();
    const Rates reader{filesPerSecond(native, kWarmPasses, false, ours), filesPerSecond(native, 3, true, ours)};
    std::printf("  recognised by ReadImageInfo: %d of %lld\n", recognised, qlonglong(corpus.files.size()));
    dropFromPageCache(native);
    std::printf("  page cache after dropping: %.1f %% of the files' pages resident\n", 100 * residentShare(native));

    const Rates identify = measureTool("identify", {"-ping", "-format", "%w %h %z\\n"}, corpus.files, native);
    const Rates exiftool =
        measureTool("exiftool", {"-fast", "-s3", "-ImageWidth", "-ImageHeight"}, corpus.files, native);

    std::printf("\n  %-34s %14s %14s\n", "files per second", "warm cache", "cold cache");
    printRow("CImageInfo::ReadImageInfo", reader);
    printRow("identify -ping (one process)", identify);
    printRow("exiftool -fast (one process)", exiftool);
    std::printf("\n  Warm: best of several passes over files already in the page cache.\n"
                "  Cold: before each pass every file is written back and dropped from the page cache\n"
                "  with posix_fadvise(POSIX_FADV_DONTNEED); directory entries and inodes stay cached.\n\n");
    printGoal("warm, ReadImageInfo / identify -ping", reader.warm, identify.warm, 10);
    printGoal("warm, ReadImageInfo / exiftool -fast", reader.warm, exiftool.warm, 50);
    printGoal("cold, ReadImageInfo / identify -ping", reader.cold, identify.cold, 3);
    return 0;
}

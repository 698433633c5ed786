// Benchmark helpers: a private settings store and a new data set filled with generated cards.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace snv::bench {

class BenchDataSet {
public:
    BenchDataSet();
    // Creates a data set with `cards` PhotoCards (three people each when `people` is set) and
    // closes it again; returns the data folder.
    QString create(int cards, bool people = false);
    QString folder() const { return m_dir.path() + QStringLiteral("/data/"); }

private:
    QTemporaryDir m_dir;
};

inline double millisecondsOf(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
inline double best(const QList<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

// A file of `bytes` pseudo-random bytes (the same every run), as incompressible as a photo.
bool writeRandomFile(const QString &path, qint64 bytes);

} // namespace snv::bench

// Benchmark helpers: a private settings store and a new data set filled with generated cards.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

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

inline double millisecondsOf(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace snv::bench

// Starting snv_data_child (see datachild.cpp) from a test, and the small file helpers such
// tests share.
#pragma once

#include <QProcess>
#include <QString>

namespace snv::test {

// Starts the child on `dataFolder` with settings under `root`; `testPoint` (SNV_TEST_POINT)
// stops or kills it at a named point, `tempFolder` becomes its TMPDIR.
void startDataChild(QProcess &child, const QString &root, const QString &dataFolder, const QStringList &arguments,
                    const QString &testPoint = {}, const QString &tempFolder = {});
// Starts the child and kills it `killAfter` ms after it says "ready" (never when negative), then
// waits for its end. Returns its output; `took` gets the time from "ready" to the end.
QByteArray runDataChild(const QString &root, const QString &dataFolder, const QStringList &arguments, qint64 killAfter,
                        qint64 *took = nullptr);
// A file of `size` random bytes at `path`; false when it cannot be written.
bool writeRandomFile(const QString &path, qint64 size);
// A file's bytes, or "<missing>".
QByteArray fileContents(const QString &path);

} // namespace snv::test

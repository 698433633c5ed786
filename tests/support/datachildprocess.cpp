/*
 * Launches the snv_data_child helper next to the test binary, with its own config and data homes
 * under the test's root. It reads the child's output until the child reports "ready", can kill it
 * after a delay, and times how long it takes to end. It also writes and reads files that tests
 * compare. startDataChild sets the environment and arguments, and runDataChild builds on it for
 * the common case of running the child and waiting for it.
 */
#include "datachildprocess.h"

#include "app/appcontext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

namespace snv::test {

void startDataChild(QProcess &child, const QString &root, const QString &dataFolder, const QStringList &arguments,
                    const QString &testPoint, const QString &tempFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    // Backups go to the data folder's "Snapvale/Backups": never the user's own.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/share"));
    // An SNV_TEST_POINT inherited from the test's own environment is dropped, so the child stops
    // only at the point asked for here.
    environment.remove(QStringLiteral("SNV_TEST_POINT"));
    if (!testPoint.isEmpty())
        environment.insert(QStringLiteral("SNV_TEST_POINT"), testPoint);
    if (!tempFolder.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    child.setProcessEnvironment(environment);
    // The child always gets the program folder and the data folder first, then the extra
    // arguments.
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snv_data_child"),
                QStringList{app::ctx().programFolder, dataFolder} + arguments);
}

QByteArray runDataChild(const QString &root, const QString &dataFolder, const QStringList &arguments, qint64 killAfter,
                        qint64 *took)
{
    QProcess child;
    startDataChild(child, root, dataFolder, arguments);
    QByteArray output;
    // Each wait lasts at most ten seconds. If the child ends or stays silent without printing
    // "ready", the loop stops, and the kill and the timing still run.
    while (!output.contains("ready\n") && child.waitForReadyRead(10000))
        output += child.readAllStandardOutput();
    QElapsedTimer timer;
    timer.start();
    if (killAfter >= 0) {
        // A killAfter of 0 kills at once; 250 sleeps 250 ms first.
        QThread::usleep(killAfter * 1000);
        child.kill();
    }
    child.waitForFinished();
    if (took)
        *took = timer.elapsed();
    return output + child.readAllStandardOutput();
}

bool writeRandomFile(const QString &path, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes for the same size on every run.
    QRandomGenerator generator(11);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == size;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace snv::test

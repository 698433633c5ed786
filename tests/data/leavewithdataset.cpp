// snv_leave_with_data_set <program folder> <work folder>: makes a data set in <work folder>,
// stores an image in its image store, and returns from main with the data set still open, as a
// program linking the data layer may. Prints where it got to; the exit code says how it ended.
#include "app/appcontext.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/imagestore.h"
#include "data/schemabuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    using namespace snv;
    const QString work = QString::fromLocal8Bit(argv[2]);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work + QStringLiteral("/user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, work + QStringLiteral("/system"));
    app::ctx().programFolder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    app::ctx().dataPath = work + QStringLiteral("/data/");
    QDir().mkpath(app::ctx().dataPath);
    try {
        data::CreateDatabaseFromTemplate(*data::LogOnWorkspace(), data::DataSetFileName, app::ctx().dataPath);
        data::OpenDataSetFile();
    } catch (const std::exception &) {
        return 3;
    }
    QFile image(work + QStringLiteral("/photo.jpg"));
    if (!image.open(QIODevice::WriteOnly) || image.write(QByteArray(4096, 'x')) != 4096)
        return 4;
    image.close();
    QString name = QStringLiteral("photo.jpg");
    if (data::ImportImageToStore(image.fileName(), name).isEmpty())
        return 5;
    std::printf("stored %s\n", qPrintable(name));
    std::fflush(stdout);
    return 0;
}

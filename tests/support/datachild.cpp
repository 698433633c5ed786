// snv_data_child <program folder> <data folder> <operation> [arguments]: runs one data-set file
// operation the way the program does, so that a test can kill it at any moment (or at a test
// point, see data/testpoint.h) and look at what it left. Prints "ready" before the operation,
// "stored <name>" after each committed import and "done" at the end.
//   new                          creates Snapvale.cfg from the template
//   import <file> <limit> <n>    imports <file> n times with thumbnails, image databases full above
//                                <limit> bytes
//   compact                      compacts the data set
//   view <name>                  copies the stored image out for viewing, then waits for stdin
//   save <photo id>              opens the data set, adds a PhotoCard and closes it
//   open                         opens the data set (bringing it up to the template) and closes it
//   backup                       makes and tests a backup of the data set
//   restore <backup folder>      restores the backup over the closed data set
//   relink <folder>              relinks every card whose image is lost to the file of its name
//                                in <folder>
#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "app/taskcontrol.h"
#include "catalogue/fingerprints.h"
#include "data/compaction.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/datasetbackup.h"
#include "data/datasetrestore.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "data/imagestore.h"
#include "data/schemabuilder.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cstdio>
#include <iostream>

namespace {

constexpr qint64 ThumbnailBytes = 1024;

// Messages go to stderr; every question is answered Ok.
class PrintedDialogs : public snv::app::Dialogs {
public:
    snv::app::Answer message(const snv::app::MessageRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return snv::app::Answer::Ok;
    }
    std::optional<QString> input(const snv::app::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const snv::app::FileRequest &) override { return std::nullopt; }
    std::optional<QString> password(const snv::app::PasswordRequest &) override { return std::nullopt; }
};

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool run(const QString &operation, const QStringList &args)
{
    using namespace snv::data;
    if (operation == QLatin1String("new")) {
        auto workspace = LogOnWorkspace();
        say(QStringLiteral("ready"));
        CreateDatabaseFromTemplate(*workspace, DataSetFileName, snv::app::ctx().dataPath);
        return true;
    }
    if (operation == QLatin1String("open")) {
        say(QStringLiteral("ready"));
        OpenDataSetFile();
        return true;
    }
    if (operation == QLatin1String("restore") && args.size() == 1) {
        say(QStringLiteral("ready"));
        RestoreDataSetFiles(args.at(0));
        return true;
    }
    OpenDataSetFile();
    if (operation == QLatin1String("backup")) {
        say(QStringLiteral("ready"));
        snv::app::TaskControl task;
        DataSetBackup backup(QStringLiteral("Back Up Now"));
        backup.run(task);
        return backup.passed();
    }
    if (operation == QLatin1String("import") && args.size() == 3) {
        SetImageDatabaseLimit(args.at(1).toLongLong());
        // Each import also writes a thumbnail: the image's first ThumbnailBytes bytes.
        snv::app::ctx().makeThumbnail = [](QIODevice &image) { return image.read(ThumbnailBytes); };
        say(QStringLiteral("ready"));
        for (int i = 0; i < args.at(2).toInt(); ++i) {
            QString name = QStringLiteral("image.jpg");
            if (ImportImageToStore(args.at(0), name).isEmpty())
                return false;
            say(QStringLiteral("stored ") + name);
        }
        return true;
    }
    if (operation == QLatin1String("compact")) {
        snv::app::ctx().dataSet->close();
        snv::app::ctx().dataSet.reset();
        say(QStringLiteral("ready"));
        CompactDataSetFile();
        return true;
    }
    if (operation == QLatin1String("view") && args.size() == 1) {
        const TemporaryImageFile copy = extractForViewing(StoreHomeFolder, args.at(0));
        say(QStringLiteral("viewing ") + copy.path());
        std::string line;
        std::getline(std::cin, line);
        return copy.isValid();
    }
    if (operation == QLatin1String("save") && args.size() == 1) {
        Recordset &photo = currentDataSet().photo();
        photo.addNew();
        photo.setValue(QStringLiteral("PhotoID"), args.at(0));
        photo.update();
        snv::app::ctx().dataSet->close();
        snv::app::ctx().dataSet.reset();
        return true;
    }
    if (operation == QLatin1String("relink") && args.size() == 1) {
        QList<snv::catalogue::Relink> relinks;
        for (const auto &card : snv::catalogue::fingerprintedCards())
            relinks.append({card.link, args.at(0), card.link.file, 1});
        say(QStringLiteral("ready"));
        return snv::catalogue::relinkCards(relinks).size() == relinks.size();
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    PrintedDialogs dialogs;
    snv::app::setDialogs(&dialogs);
    snv::app::ctx().programFolder = args.at(1) + QLatin1Char('/');
    snv::app::ctx().dataPath = args.at(2) + QLatin1Char('/');
    bool ok = false;
    try {
        ok = run(args.at(3), args.mid(4));
    } catch (const snv::data::EngineError &e) {
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.description()));
    }
    snv::app::ctx().dataSet.reset();
    if (!ok)
        return 1;
    say(QStringLiteral("done"));
    return 0;
}

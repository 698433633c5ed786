/*
 * Prepares a benchmark process to run the application's data code without touching the user's
 * files. The constructor points the QSettings stores, the thumbnail cache and the data path into a
 * temporary folder, and installs a dialog handler that never waits for a person. create builds a
 * fresh data set from the template and fills it with generated cards in one transaction.
 * writeRandomFile supplies repeatable, incompressible test files.
 */
#include "benchdataset.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "data/schemabuilder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <stdexcept>

namespace snv::bench {

namespace {
// Benchmarks must never stop for a question: any dialog is a failure of the run.
class NoDialogs : public app::Dialogs {
public:
    // A message cannot be answered here, so it ends the run with its text as the exception
    // message; the other requests return no value.
    app::Answer message(const app::MessageRequest &r) override { throw std::runtime_error(r.text.toStdString()); }
    std::optional<QString> input(const app::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const app::FileRequest &) override { return std::nullopt; }
    std::optional<QString> password(const app::PasswordRequest &) override { return std::nullopt; }
};
NoDialogs noDialogs;
} // namespace

BenchDataSet::BenchDataSet()
{
    // Both the native and the INI format are redirected, at user and system scope, so QSettings
    // objects opened later in this process do not read or write the real settings.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, m_dir.path() + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, m_dir.path() + QStringLiteral("/system"));
    }
    // noDialogs lives at namespace scope, so the pointer stays valid for the whole process.
    app::setDialogs(&noDialogs);
    // A thumbnail cache of the run's own: nothing is read from or written to the user's, and
    // every run starts cold.
    app::ctx().thumbnailCacheFolder = m_dir.path() + QStringLiteral("/thumbnails");
    app::ctx().programFolder = QStringLiteral(SNV_BENCH_PROGRAM_DIR "/");
    app::ctx().dataPath = folder();
    QDir().mkpath(folder());
}

QString BenchDataSet::create(int cards, bool people)
{
    using namespace data;
    const auto ws = LogOnWorkspace();
    // Removing any earlier file lets a second create call start again from the template.
    QFile::remove(folder() + DataSetFileName);
    CreateDatabaseFromTemplate(*ws, DataSetFileName, folder());
    auto db = ws->openDatabase(folder() + DataSetFileName, {true, false, false}, engineCredentials().connectText());
    Transaction tx(*db);
    for (int i = 1; i <= cards; ++i) {
        // Worked example for i = 7: PhotoID FormatID(7), occasion FormatID(8), date 8/8/1957, Town
        // 7, IMG_7.jpg in Roll 0. Days stay within 1 to 28, so every generated date exists in its
        // month.
        const QString id = FormatID(i % 1000000);
        db->execute(QStringLiteral("INSERT INTO Photo (PhotoID, OccasionID, OccasionDate, Town, FileName, FolderName) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                    {id, FormatID(1 + i % 40),
                     QStringLiteral("%1/%2/19%3").arg(1 + i % 28).arg(1 + i % 12).arg(50 + i % 50),
                     QStringLiteral("Town %1").arg(i % 300), QStringLiteral("IMG_%1.jpg").arg(i),
                     QStringLiteral("/home/family/Pictures/Roll %1").arg(i / 36)});
        // Each card gets three people from a pool of 500: card 1 gets FormatID 4, 5 and 6, and
        // card 2 gets 7, 8 and 9.
        if (people)
            for (int p = 0; p < 3; ++p)
                db->execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"),
                            {id, FormatID(1 + (i * 3 + p) % 500)});
    }
    // Stores the number one past the last card, for example 101 after 100 cards.
    db->execute(QStringLiteral("INSERT INTO PhotoID VALUES (?1)"), {FormatID(cards % 1000000 + 1)});
    tx.commit();
    return folder();
}

bool writeRandomFile(const QString &path, qint64 bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    // Seed 1 makes the content the same on every run.
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    QFile file(path);
    // Returns false when the file cannot be opened or fewer bytes are written than asked for.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace snv::bench

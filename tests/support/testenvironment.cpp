/*
 * Sets up and tears down one test's private world. Settings, the program context's folders, its
 * ending hook and the scripted dialogs all point into a single temporary folder, which goes away
 * with the object.
 */
#include "testenvironment.h"

#include "app/appcontext.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/engine/workspace.h"
#include "data/schemabuilder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace snv::test {

QString TestEnvironment::programFolder()
{
    return QStringLiteral(SNV_TEST_PROGRAM_DIR "/");
}

TestEnvironment::TestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    // Both formats are redirected, since QSettings may use either one.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, m_dir.path() + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, m_dir.path() + QStringLiteral("/system"));
    }
    app::resetContext();
    app::ctx().programFolder = programFolder();
    app::ctx().dataPath = dataFolder();
    app::ctx().userDataFolder = m_dir.path() + QStringLiteral("/userdata/"); // never the real one
    app::ctx().thumbnailCacheFolder = thumbnailFolder();
    // Ending the program only records the code, so the test process keeps running.
    app::ctx().endProgram = [this](int code) { m_exitCode = code; };
    QDir().mkpath(dataFolder());
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

TestEnvironment::~TestEnvironment()
{
    // The data set closes first, then the dialogs restore the previous ones, then the context is
    // reset.
    app::ctx().dataSet.reset();
    m_dialogs.reset();
    app::resetContext();
}

bool TestEnvironment::openNewDataSet()
{
    // A test may have moved dataPath; the new data set is always made in dataFolder().
    app::ctx().dataPath = dataFolder();
    try {
        data::CreateDatabaseFromTemplate(*data::LogOnWorkspace(), data::DataSetFileName, dataFolder());
        data::OpenDataSetFile();
        return true;
    } catch (const std::exception &e) {
        qWarning("The test data set did not open: %s", e.what());
        return false;
    }
}

} // namespace snv::test

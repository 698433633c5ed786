// A fresh, private environment for one test: settings in a temporary folder, the build's program
// files, a clean context, and (on request) a new data set made from the template and opened.
#pragma once

#include "scripteddialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace snv::test {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    // Creates "Snapvale.cfg" in a new data folder and opens it; fails the test on error.
    bool openNewDataSet();
    QString root() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data/"); }
    // The test's own shared thumbnail cache, so that no test writes into the user's.
    QString thumbnailFolder() const { return m_dir.path() + QStringLiteral("/cache/thumbnails"); }
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    // The number passed to ctx().endProgram, or -1 when the program was not ended.
    int endedWith() const { return m_exitCode; }

    static QString programFolder();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    int m_exitCode = -1;
};

} // namespace snv::test

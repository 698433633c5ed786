/*
 * Runs the dialog that appears when no data set can be opened, and creates a data set from the
 * template. Locate and New both put the chosen folder into ctx().dataPath, open the data set
 * through shell::OpenDataSet, store the path in the settings and accept. Cancel, Escape and
 * closing the window all go through cancel, which ends the program. While the dialog is shown it
 * sets an arrow pointer, and finish removes it again before any exit.
 */
#include "datasetdialog.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "shell/datasetopening.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "data/reportfailures.h"
#include "data/schemabuilder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace snv::startup {

// The first line depends on whether this is a first use or the stored folder holds no data set;
// all the lines are joined with newlines.
QString dataSetInfoText(bool firstUse, const QString &dataPath)
{
    return QStringList{
        firstUse ? QStringLiteral("Preparing to use for the first time.")
                 : QStringLiteral("Data set is not in the specified folder ") + dataPath,
        QStringLiteral(
            "Click Locate to locate an existing Snapvale data set. Perhaps shared data set in Shared folder or,"),
        QStringLiteral("Click New to create a new Snapvale data set."),
        QStringLiteral(
            "Don't create a data set in your own (home folder) if you would like to share it with other users."),
        QStringLiteral(
            "When creating new data set. Its good idea to create it in a separate folder. That way you can easily "
            "identify Snapvale data set and can always move folder to any other location by the file manager."),
    }
        .join(QLatin1Char('\n'));
}

DataSetDialog::DataSetDialog(QWidget *parent) : QDialog(parent), m_info(new QLabel(this))
{
    setObjectName(QStringLiteral("frmDataSet"));
    setWindowTitle(QStringLiteral("Snapvale Data Set"));
    m_info->setObjectName(QStringLiteral("Label1"));
    m_info->setWordWrap(true);
    m_info->setMinimumWidth(420);
    auto *locateButton = new QPushButton(QStringLiteral("&Locate"), this);
    locateButton->setObjectName(QStringLiteral("cmdLocate"));
    auto *newButton = new QPushButton(QStringLiteral("&New"), this);
    newButton->setObjectName(QStringLiteral("cmdNew"));
    auto *cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    connect(locateButton, &QPushButton::clicked, this, &DataSetDialog::locate);
    connect(newButton, &QPushButton::clicked, this, &DataSetDialog::createNew);
    connect(cancelButton, &QPushButton::clicked, this, &DataSetDialog::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {locateButton, newButton, cancelButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_info);
    layout->addLayout(buttons);
    ui::installHelpKey(this, ui::helpcontext::DataSet);
}

void DataSetDialog::UserInfo(bool firstUse)
{
    m_info->setText(dataSetInfoText(firstUse, app::ctx().dataPath));
}

void DataSetDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag makes the dialog set one override however often it is shown, so finish removes
    // exactly one and leaves the splash's own pointer in place.
    if (!m_cursorSet) { // the splash shows the busy pointer; the dialog waits for the user
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_cursorSet = true;
    }
}

void DataSetDialog::finish()
{
    // finish runs on every way out; the flag keeps a second call from removing an override the
    // dialog did not set.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

std::optional<QString> DataSetDialog::chooseDataSetFile(bool save, const QString &title)
{
    app::FileRequest request;
    request.mode = save ? app::FileMode::Save : app::FileMode::Open;
    request.title = title;
    request.filter = QStringLiteral("Data Set File|snapvale.cfg");
    request.filterIndex = 1;
    request.fileName = data::DataSetFileName;
    // Both choosers start in the user's data folder, never wherever the program was started from.
    const QString start = app::UserDataFolder();
    // If the folder cannot be made, the chooser is left to its own start folder.
    if (QDir().mkpath(start))
        request.folder = start;
    std::optional<QString> chosen = app::dialogs().chooseFile(request);
    // An empty answer is treated the same as a cancelled chooser.
    if (chosen && chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

// The data set is always "Snapvale.cfg" in the folder of the chosen file.
static QString folderOf(const QString &file)
{
    // For example, "/home/a/Photos/snapvale.cfg" gives "/home/a/Photos/".
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

void DataSetDialog::locate()
{
    const std::optional<QString> chosen = chooseDataSetFile(false, QStringLiteral("Locate Snapvale Data Set"));
    // Locate needs a file that exists; New does not check.
    if (!chosen || !app::FileExists(*chosen))
        return;
    // The path is set before opening and stays set even when opening fails.
    app::ctx().dataPath = folderOf(*chosen);
    if (!shell::OpenDataSet(true))
        return;
    // A failure to store the path is reported, yet the dialog still accepts, because the data set
    // is open.
    try {
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                         app::ctx().dataPath);
    } catch (...) {
        data::ReportCurrentFailure(QStringLiteral("Snapvale Data Set"));
    }
    finish();
    accept();
}

bool CreateAndOpenDataSet()
{
    try {
        const auto workspace = data::LogOnWorkspace();
        data::CreateDatabaseFromTemplate(*workspace, data::DataSetFileName, app::ctx().dataPath);
        app::SaveSetting(app::ctx().appTitle, QStringLiteral("General\\Data Set"), QStringLiteral("Data Path"),
                         app::ctx().dataPath);
    } catch (const data::EngineError &) {
        data::ReportCurrentFailure(QStringLiteral("Data File, ") + data::DataSetFileName);
        return false;
    } catch (...) {
        data::ReportCurrentFailure(QStringLiteral("Snapvale Data Set"));
        return false;
    }
    return shell::OpenDataSet(false);
}

void DataSetDialog::createNew()
{
    const std::optional<QString> chosen = chooseDataSetFile(true, QStringLiteral("Create Snapvale Data Set"));
    if (!chosen)
        return;
    app::ctx().dataPath = folderOf(*chosen);
    if (!CreateAndOpenDataSet())
        return;
    finish();
    accept();
}

void DataSetDialog::cancel()
{
    finish();
    QDialog::reject();
    app::EndProgram(0);
}

// Closing the window or pressing Escape leaves without a data set: the program ends.
void DataSetDialog::reject()
{
    // Escape and the close button come here, so leaving the dialog without a data set ends the
    // program.
    cancel();
}

void DataSetDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A close after accept() lets the program go on; any other close ends it.
    if (result() != QDialog::Accepted)
        cancel();
}

} // namespace snv::startup

/*
 * Compacts and repairs the data-set file behind a small modal window with a busy bar. showEvent
 * defers run() until the window is on screen. run() then calls the component-closing callback,
 * closes the windows that read the data set, and closes and drops the data set. It compacts the
 * file on a worker thread while a local event loop keeps the window painted, and tells the result.
 * Image store repairs are reported last, after the data set is reopened, because the cards of
 * their lost images are then looked up and listed in an album.
 */
#include "compactwindow.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "catalogue/albums.h"
#include "catalogue/cards.h"
#include "catalogue/dividers.h"
#include "ui/busycursor.h"
#include "ui/helpwindow.h"
#include "ui/windowregistry.h"
#include "components/toolwindow.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"
#include "data/compaction.h"
#include "datasetopening.h"
#include "data/dataset.h"
#include "data/reportfailures.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <variant>

namespace snv::shell {

CompactWindow::CompactWindow(QWidget *owner, std::function<void()> closeComponents, const QList<QWidget *> &kept)
    : QDialog(owner), m_closeComponents(std::move(closeComponents)), m_kept(kept)
{
    setObjectName(QStringLiteral("frmCompactData"));
    ui::openClearOfToolbar(this);
    setWindowTitle(QStringLiteral("Compact and Repair"));
    setModal(true);
    auto *animation = new QProgressBar(this); // a busy indicator in place of the animation
    animation->setObjectName(QStringLiteral("Picture1"));
    // A range of 0 to 0 makes the bar show busy motion instead of a percentage.
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    animation->setAccessibleName(QStringLiteral("Compacting"));
    auto *note = new QLabel(QStringLiteral("Compacting and Repairing data files, this might take sometime."), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(animation);
    layout->addWidget(note);
    ui::installHelpKey(this, ui::helpcontext::Compaction);
}

void CompactWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag keeps a later show, such as after the window was hidden and shown again, from
    // starting a second run.
    if (!m_started) {
        m_started = true;
        // The zero timer lets the show finish and the window be drawn before run() blocks.
        // accept() follows whether run() compacted or stopped early.
        QTimer::singleShot(0, this, [this] {
            run();
            accept();
        });
    }
}

bool CloseDataSetWindows(const QList<QWidget *> &keep, QStringList &closed)
{
    // A refusal stops the loop at once: windows closed before it stay closed and their names stay
    // in `closed`, and later windows are not tried.
    for (QWidget *w : ui::WindowsLastOpenedFirst()) {
        if (keep.contains(w) || qobject_cast<components::ToolWindow *>(w) || qobject_cast<ui::HelpWindow *>(w))
            continue;
        const QString name = w->objectName();
        if (!w->close())
            return false; // a card with unsaved changes that the user keeps
        closed << name;
    }
    return true;
}

static qint64 dataSetFileSize()
{
    return QFileInfo(app::ctx().dataPath + data::DataSetFileName).size();
}

void CompactWindow::reportRepair(const QStringList &damagedTables)
{
    if (damagedTables.isEmpty())
        return;
    app::inform(QStringLiteral("Compact and Repair"),
                QStringLiteral("Snapvale data file was damaged and has been repaired.") + QLatin1Char('\r')
                    + QStringLiteral("Records that could not be read are missing from: ")
                    + damagedTables.join(QStringLiteral(", ")) + QLatin1Char('.'),
                app::Icon::Warning);
}

namespace {

// Lists the cards in a new album on the first divider; empty text when there are none.
QString listInAlbum(const QStringList &photoIds)
{
    if (photoIds.isEmpty())
        return {};
    catalogue::ensureFirstDivider();
    catalogue::Album album;
    album.name = LostImagesAlbumName;
    const QString id = catalogue::saveAlbum(album);
    catalogue::storeBuild(id, photoIds, catalogue::BuildAnswer::Overwrite);
    return id;
}

QString storeRepairText(const data::StoreFileRepair &repair)
{
    // A file whose name starts with "snvi" counts as an image file, and its loss is the number of
    // lost entries; for any other file lostThumbnails is used instead.
    const bool images = repair.fileName.startsWith(QLatin1String("snvi"));
    const qint64 lost = images ? repair.lost.size() : repair.lostThumbnails;
    QString text =
        QStringLiteral(
            "The image store file '%1' was damaged and has been repaired: %2 %3 saved, %4 could not be read.")
            .arg(repair.fileName)
            .arg(repair.saved)
            .arg(images ? QStringLiteral("images") : QStringLiteral("thumbnails"))
            .arg(lost);
    text += QLatin1Char('\r') + QStringLiteral("The damaged file was kept as '%1'.").arg(repair.keptAs);
    QStringList names;
    for (const data::StoredImage &image : repair.lost)
        names << image.folder + QLatin1Char('\\') + image.name;
    // At most ten names are listed: with 14 lost images the text shows the first 10 and then "and
    // 4 more".
    constexpr int Shown = 10;
    if (names.size() > Shown)
        names = names.mid(0, Shown) << QStringLiteral("and %1 more").arg(repair.lost.size() - Shown);
    if (!names.isEmpty())
        text +=
            QLatin1Char('\r') + QStringLiteral("Images lost: ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

} // namespace

void CompactWindow::reportStoreRepairs(const QList<data::StoreFileRepair> &repairs)
{
    if (repairs.isEmpty())
        return;
    QStringList texts;
    QStringList cards;
    for (const data::StoreFileRepair &repair : repairs) {
        texts << storeRepairText(repair);
        // Each card id is kept once, so two lost images shown by the same card, even in different
        // store files, give one card and the singular sentence.
        for (const data::StoredImage &image : repair.lost)
            for (const QString &id : catalogue::cardsOfImage(image.name, image.folder))
                if (!cards.contains(id))
                    cards << id;
    }
    // listInAlbum returns an empty id for an empty list, so no album is made and no sentence is
    // added.
    if (!listInAlbum(cards).isEmpty()) {
        const QString which = cards.size() == 1
            ? QStringLiteral("The PhotoCard that showed a lost image is")
            : QStringLiteral("The %1 PhotoCards that showed the lost images are").arg(cards.size());
        texts << which + QStringLiteral(" listed in the album \"%1\".").arg(LostImagesAlbumName);
    }
    app::inform(QStringLiteral("Compact and Repair"), texts.join(QLatin1Char('\r')), app::Icon::Warning);
}

void CompactWindow::run()
{
    ui::BusyCursor busy;
    QList<data::StoreFileRepair> storeRepairs;
    try {
        if (m_closeComponents)
            m_closeComponents();
        // The dialog and its parent are kept open along with m_kept. On a refusal nothing is
        // compacted and the data set stays open.
        if (!CloseDataSetWindows(m_kept + QList<QWidget *>{this, parentWidget()}, m_closed))
            return;
        if (app::ctx().dataSet)
            app::ctx().dataSet->close(); // connections belong to this thread: close them here
        app::ctx().dataSet.reset();
        const qint64 before = dataSetFileSize();
        // The file work runs beside the event loop so that this window stays alive. Its failure,
        // of whatever kind, comes back to this thread as it was thrown.
        QStringList repaired; // tables a repair had to leave rows out of
        QFutureWatcher<std::exception_ptr> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcher<std::exception_ptr>::finished, &loop, &QEventLoop::quit);
        // The worker writes `repaired` and `storeRepairs` through references. Both outlive it
        // because this function waits for the future before going on.
        watcher.setFuture(QtConcurrent::run([&repaired, &storeRepairs]() -> std::exception_ptr {
            try {
                repaired = data::CompactDataSetFile(&storeRepairs);
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
        // A future that has already finished needs no loop. Otherwise the loop runs until finished
        // and holds back keys and clicks meanwhile, while paint and timer events go on.
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A failure thrown on the worker is rethrown here and lands in the catch below, which
        // reports it under the same area text.
        if (const std::exception_ptr failure = watcher.result())
            std::rethrow_exception(failure);
        reportRepair(repaired);
        const QLocale locale;
        app::inform(QStringLiteral("Compact and Repair"),
                    QStringLiteral("Compacting and repairing finished.\n%1: %2 before, %3 after.")
                        .arg(data::DataSetFileName,
                             locale.formattedDataSize(before, 1, QLocale::DataSizeTraditionalFormat),
                             locale.formattedDataSize(dataSetFileSize(), 1, QLocale::DataSizeTraditionalFormat)));
    } catch (...) {
        data::ReportCurrentFailure(QStringLiteral("Compact data file."));
    }
    // This is reached after success, refusal or failure. The data set is reopened only when it is
    // missing, and with quietWhenMissing false a missing file ends the program.
    if (!app::ctx().dataSet)
        OpenDataSet(false);
    if (app::ctx().dataSet)
        data::ReportFailures(QStringLiteral("Compact data file."), [&] { reportStoreRepairs(storeRepairs); });
}

} // namespace snv::shell

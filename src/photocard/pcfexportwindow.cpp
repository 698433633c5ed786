/*
 * Implements the modal dialog that exports the PhotoCard window's card, its image, or both, to a
 * PCF file. The constructor builds the controls, then findImage works out whether the card's image
 * can be opened, and the Image box is unticked when it cannot. Pressing Export checks that the
 * password and the texts fit Windows-1252 and asks for a path, remembering its folder. It then
 * writes through a QSaveFile while a progress bar is shown, and accepts the dialog only after a
 * successful write. Failures outside that write are reported under "PhotoCard Export".
 */
#include "pcfexportwindow.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "data/reportfailures.h"
#include "pcf/cp1252.h"
#include "pcf/pcfwriter.h"
#include "pcfexchange.h"
#include "ui/busycursor.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace snv::photocard {

namespace {

// A carriage return, used to break lines in the message texts.
const QString cr(QLatin1Char('\r'));

// Sets the object name and returns the same pointer, so widgets can be named where they are
// created.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Gives the message that explains a status; Ready has no problem and gives an empty string.
QString imageProblem(ImageStatus status)
{
    switch (status) {
    case ImageStatus::NoImage:
        return QStringLiteral("No image associated with PhotoCard.");
    case ImageStatus::Missing:
        return QStringLiteral("Image file do not exist on the specified folder.");
    case ImageStatus::Unreadable:
        return QStringLiteral("Cannot open image to import.");
    case ImageStatus::Ready:
        break;
    }
    return {};
}

} // namespace

PcfExportWindow::PcfExportWindow(pcf::PcfCard card, QWidget *owner) : QDialog(owner), m_card(std::move(card))
{
    setObjectName(QStringLiteral("frmPhotoCardExport"));
    setWindowTitle(QStringLiteral("Export Image PhotoCard"));
    setModal(true);
    buildControls();
    ui::installWindowPlacement(this, 10, ui::Placement::Position);
    ui::installHelpKey(this, ui::helpcontext::PcfExport);
    findImage();
    // The toggled signal is already connected, so unticking calls imageTicked(false), which only
    // updates the button and shows no message.
    if (m_status != ImageStatus::Ready)
        m_chkImage->setChecked(false);
    // Still needed when the image is ready, because then no toggle fires.
    updateExportButton();
}

PcfExportWindow::~PcfExportWindow() = default;

void PcfExportWindow::buildControls()
{
    m_chkPhotoCard = named(new QCheckBox(QStringLiteral("PhotoCard")), QStringLiteral("chkPhotoCard"));
    m_chkImage = named(new QCheckBox(QStringLiteral("Image")), QStringLiteral("chkImage"));
    // Both parts start ticked; the constructor unticks Image if the image is not ready.
    m_chkPhotoCard->setChecked(true);
    m_chkImage->setChecked(true);
    auto *options = new QVBoxLayout;
    options->addWidget(named(new QLabel(QStringLiteral("Tick what you want to export.")), QStringLiteral("lblTick")));
    options->addWidget(m_chkPhotoCard);
    options->addWidget(m_chkImage);
    auto *frame = named(new QGroupBox, QStringLiteral("fraOption"));
    frame->setLayout(options);

    // The file is scrambled with a key every copy of the program holds: say so plainly, so that
    // nobody sends private photos believing them protected.
    auto *note = named(new QLabel(QStringLiteral("The PCF file is scrambled, not encrypted: anyone with Snapvale can "
                                                 "import it and see the card and the image.")),
                       QStringLiteral("lblPassword1"));
    auto *ask = named(new QLabel(QStringLiteral("You can enter a &password. Snapvale asks for it when the file is "
                                                "imported; it does not protect the file's contents.")),
                      QStringLiteral("lblPassword2"));
    note->setWordWrap(true);
    ask->setWordWrap(true);
    m_txtPassword = named(new QLineEdit, QStringLiteral("txtPassword"));
    m_txtPassword->setAccessibleName(QStringLiteral("Password"));
    ask->setBuddy(m_txtPassword);

    m_picture1 = named(new QProgressBar, QStringLiteral("Picture1"));
    m_picture1->setRange(0, 100);
    m_picture1->setAccessibleName(QStringLiteral("Export progress"));
    m_label1 = named(new QLabel(QStringLiteral("Generating PCF file.")), QStringLiteral("Label1"));
    // Hidden until a write starts, and hidden again when it ends.
    m_picture1->hide();
    m_label1->hide();

    m_cmdExport = named(new QPushButton(QStringLiteral("Export")), QStringLiteral("cmdExport"));
    m_cmdCancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("cmdCancel"));
    m_cmdExport->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdExport);
    buttons->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{frame, note, ask, m_txtPassword, m_picture1, m_label1})
        layout->addWidget(w);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_chkImage, &QCheckBox::toggled, this, &PcfExportWindow::imageTicked);
    connect(m_chkPhotoCard, &QCheckBox::toggled, this, &PcfExportWindow::updateExportButton);
    // Wrapped so that an exception escaping exportFile is reported rather than lost.
    connect(m_cmdExport, &QPushButton::clicked, this,
            [this] { data::ReportFailures(QStringLiteral("PhotoCard Export"), [this] { exportFile(); }); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PcfExportWindow::findImage()
{
    const QString name = m_card.texts[pcf::FileName];
    const QString folder = m_card.texts[pcf::FolderName];
    // A missing name or folder means the card has no image.
    if (name.isEmpty() || folder.isEmpty()) {
        m_status = ImageStatus::NoImage;
        return;
    }
    QString path;
    // A stored image is first extracted to a temporary copy that lives as long as the window. If
    // that copy gives an empty path, the image counts as Missing.
    if (app::IsVirtualFolder(folder)) {
        m_extracted = data::extractForViewing(folder, name);
        path = m_extracted.path();
    } else if (app::FileExists(app::JoinPath(folder, name))) {
        path = app::JoinPath(folder, name);
    }
    if (path.isEmpty()) {
        m_status = ImageStatus::Missing;
        return;
    }
    m_image = app::OpenRegularFile(path);
    // A file that exists but cannot be opened counts as Unreadable.
    m_status = m_image ? ImageStatus::Ready : ImageStatus::Unreadable;
}

void PcfExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus moves to the password after the base class has shown the dialog.
    m_txtPassword->setFocus();
}

void PcfExportWindow::imageTicked(bool ticked)
{
    // Ticking Image without a ready image undoes the tick and explains why. The undo calls this
    // method again with false, which only updates the button.
    if (ticked && m_status != ImageStatus::Ready) {
        m_chkImage->setChecked(false);
        app::inform(windowTitle(), imageProblem(m_status), app::Icon::Information);
    }
    updateExportButton();
}

void PcfExportWindow::updateExportButton()
{
    // Export is possible only while at least one part is ticked.
    m_cmdExport->setEnabled(m_chkPhotoCard->isChecked() || m_chkImage->isChecked());
}

bool PcfExportWindow::textsFit()
{
    // The password must fit exactly: unlike the texts, no replacement with "?" is offered for it.
    if (!pcf::fitsCp1252(m_txtPassword->text())) {
        app::inform(windowTitle(),
                    QStringLiteral("The password can hold only the letters, digits and signs of Western "
                                   "European languages. Please choose another one."),
                    app::Icon::Warning);
        return false;
    }
    // Only the image's name and folder are checked when the PhotoCard box is unticked.
    const QStringList outside = TextsOutsideCp1252(m_card, !m_chkPhotoCard->isChecked());
    if (outside.isEmpty())
        return true;
    // Lists the labels that do not fit, for example "Town, Note".
    const QString question = QStringLiteral("A PCF file cannot carry some characters of: ")
        + outside.join(QStringLiteral(", ")) + QLatin1Char('.') + cr + cr
        + QStringLiteral("Choose OK to write each of them as \"?\", or Cancel to stop.");
    // Cancel is the default answer; only OK continues with the export.
    return app::dialogs().message({.title = windowTitle(),
                                   .text = question,
                                   .icon = app::Icon::Warning,
                                   .buttons = app::Buttons::OkCancel,
                                   .defaultAnswer = app::Answer::Cancel})
        == app::Answer::Ok;
}

void PcfExportWindow::exportFile()
{
    if (!textsFit())
        return;
    // The proposed name comes from the image's file name without its extension, for example
    // "beach.jpg" becomes "beach", or "Untitled" when there is no ready image.
    const app::FileRequest request{.mode = app::FileMode::Save,
                                   .title = QStringLiteral("Export"),
                                   .filter = PcfFilter,
                                   .folder = PcfFolder(),
                                   .fileName = m_status == ImageStatus::Ready
                                       ? app::NameWithoutExtension(m_card.texts[pcf::FileName])
                                       : QStringLiteral("Untitled"),
                                   .defaultSuffix = QStringLiteral("pcf"),
                                   .confirmOverwrite = true};
    const std::optional<QString> path = app::dialogs().chooseFile(request);
    // Writing nothing when the user cancels or chooses an empty name.
    if (!path || path->isEmpty())
        return;
    // The folder is remembered even if the write later fails.
    RememberPcfFolder(*path);
    // The dialog stays open after a failed write, so the export can be tried again.
    if (write(*path))
        accept();
}

bool PcfExportWindow::write(const QString &path)
{
    const QByteArray key = PcfKey();
    pcf::PcfExport what;
    what.card = m_card;
    what.cardTexts = m_chkPhotoCard->isChecked();
    what.password = m_txtPassword->text();
    if (m_chkImage->isChecked()) { // only a ready image can be ticked
        m_image->seek(0);          // a failed seek shows as a failed read
        what.image = m_image.get();
    }
    QString failure;
    {
        // The busy cursor's scope ends before any error message appears.
        ui::BusyCursor busy;
        m_picture1->setValue(0);
        m_picture1->show();
        m_label1->show();
        // Written under a temporary name: a file of that name is replaced only by a complete one.
        QSaveFile out(path);
        try {
            // Open and commit failures are turned into PcfError, so one catch reports every write
            // failure. Other exceptions reach the report set up for the Export button.
            if (!out.open(QIODevice::WriteOnly))
                throw pcf::PcfError(pcf::PcfError::WriteFailed, out.errorString());
            pcf::writePcf(out, what, key, PcfVersion(),
                          [this](qint64 done, qint64 total) { showProgress(done, total); });
            // Commit replaces the target with the finished file. A QSaveFile that is never
            // committed discards its temporary file, so a failure leaves the disk unchanged.
            if (!out.commit())
                throw pcf::PcfError(pcf::PcfError::WriteFailed, out.errorString());
        } catch (const pcf::PcfError &e) {
            failure = e.description();
        }
        // Reached whether the write succeeded or failed.
        m_picture1->hide();
        m_label1->hide();
    }
    if (failure.isEmpty())
        return true;
    app::inform(QStringLiteral("Error"),
                QDir::toNativeSeparators(path) + QStringLiteral(" could not be written: ") + failure + cr
                    + QStringLiteral("Nothing was changed on the disk."),
                app::Icon::Warning);
    return false;
}

void PcfExportWindow::showProgress(qint64 done, qint64 total)
{
    // Percentage done: 512 of 2048 bytes gives 25. A total of 0 shows 100.
    m_picture1->setValue(total > 0 ? int(done * 100 / total) : 100);
    // Lets the bar repaint during a long write while keeping clicks and keys out until it
    // finishes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace snv::photocard

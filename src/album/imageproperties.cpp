/*
 * Gathers what is shown about one image file and presents it in a read-only dialog.
 * imageProperties combines the file system's facts (name, folder, size, modification time) with
 * the header reader's type, dimensions and colour depth and the photo's date taken, and returns
 * them as label and value pairs in display order. The dialog adds one form row per pair, so adding
 * or reordering a property in that list changes the dialog without touching the dialog code.
 */
#include "imageproperties.h"

#include "ui/help.h"
#include "ui/helpcontext.h"

#include "components/photodate.h"
#include "intake/imageheader.h"
#include "intake/imageinfo.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>

namespace snv::album {

namespace {

// Maps the header reader's type code to a display name; any code not listed here shows as
// "Unknown".
QString typeName(std::int32_t type)
{
    switch (type) {
    case intake::GifImage:
        return QStringLiteral("GIF");
    case intake::JpegImage:
        return QStringLiteral("JPEG");
    case intake::PngImage:
        return QStringLiteral("PNG");
    case intake::BmpImage:
        return QStringLiteral("BMP");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

QList<ImageProperty> imageProperties(const QString &path)
{
    const QFileInfo file(path);
    intake::CImageInfo info;
    // Dimensions and depth are used only when the header was read and gave a known type; otherwise
    // both rows say "Unknown". The Type row is filled from typeName either way.
    const bool read = info.ReadImageInfo(path) && info.ImageType() != intake::UnknownImage;
    const QDateTime taken = components::dateTaken(path);
    // The Size row gives the locale's rounded size followed by the exact byte count.
    return {{QStringLiteral("File"), file.fileName()},
            {QStringLiteral("Folder"), QDir::toNativeSeparators(file.absolutePath())},
            {QStringLiteral("Size"),
             QLocale::system().formattedDataSize(file.size()) + QStringLiteral(" (%1 bytes)").arg(file.size())},
            {QStringLiteral("Type"), typeName(info.ImageType())},
            {QStringLiteral("Dimensions"),
             read ? QStringLiteral("%1 x %2").arg(info.Width()).arg(info.Height()) : QStringLiteral("Unknown")},
            {QStringLiteral("Colour depth"),
             read ? QStringLiteral("%1 bits").arg(info.Depth()) : QStringLiteral("Unknown")},
            {QStringLiteral("Modified"), QLocale::system().toString(file.lastModified(), QLocale::ShortFormat)},
            {QStringLiteral("Date taken"),
             taken.isValid() ? QLocale::system().toString(taken, QLocale::ShortFormat) : QStringLiteral("Unknown")}};
}

ImagePropertiesDialog::ImagePropertiesDialog(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImageProperty"));
    setWindowTitle(QStringLiteral("Image Property"));
    ui::installHelpKey(this, ui::helpcontext::ImageProperties);
    auto *form = new QFormLayout(this);
    for (const ImageProperty &p : imageProperties(path)) {
        auto *value = new QLabel(p.value, this);
        // Values are selectable so a path or date can be copied, and each takes its label as
        // accessible name so a screen reader says which property it is.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAccessibleName(p.label);
        form->addRow(p.label + QLatin1Char(':'), value);
    }
    // Close has the reject role, hence the connection to reject(); the dialog has no accept path.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

} // namespace snv::album

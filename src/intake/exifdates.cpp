// EXIF dates for new PhotoCards.
#include "exifdates.h"

#include "app/appcontext.h"
#include "app/filehelpers.h"
#include "app/settings.h"
#include "data/imagestore.h"
#include "photocardlink.h"
#include "components/photodate.h"

#include <QDir>

namespace snv::intake {

std::optional<QDateTime> ExifDateTaken(const QString &path)
{
    const QDateTime taken = components::exifDate(path, {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"});
    return taken.isValid() ? std::optional(taken) : std::nullopt;
}

bool ExifDatesEnabled()
{
    try {
        return app::GetSetting(app::ctx().appTitle, QStringLiteral("PhotoCard"), QStringLiteral("ExifDates"),
                               QStringLiteral("1"))
                   .trimmed()
            != QLatin1String("0");
    } catch (const app::SettingsError &) {
        return true;
    }
}

std::optional<CardDates> prefillCardDates(const QString &folderName, const QString &fileName)
{
    if (!ExifDatesEnabled() || fileName.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QDateTime> taken;
    if (app::IsVirtualFolder(folderName)) {
        const data::TemporaryImageFile copy = data::extractForViewing(folderName, fileName);
        if (copy.isValid())
            taken = ExifDateTaken(copy.path());
    } else {
        taken = ExifDateTaken(QDir(folderName).filePath(fileName));
    }
    if (!taken)
        return std::nullopt;
    return CardDates{taken->toString(QStringLiteral("dd/MM/yyyy")), taken->toString(QStringLiteral("hh:mm"))};
}

void prefillCardDates(PhotoCardLink &card, const QString &folderName, const QString &fileName)
{
    const std::optional<CardDates> dates = prefillCardDates(folderName, fileName);
    if (!dates)
        return;
    // What the user typed already stays.
    if (card.occasionDate().trimmed().isEmpty())
        card.setOccasionDate(dates->date);
    if (card.occasionTime().trimmed().isEmpty())
        card.setOccasionTime(dates->time);
}

} // namespace snv::intake

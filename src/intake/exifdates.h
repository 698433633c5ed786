// Dates for a new PhotoCard from the image's EXIF date taken, in the card's "dd/mm/yyyy" and
// "hh:mm" forms. Switched off by the setting PhotoCard\ExifDates = "0".
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace snv::intake {

class PhotoCardLink;

struct CardDates {
    QString date; // "dd/mm/yyyy"
    QString time; // "hh:mm"
};

// EXIF DateTimeOriginal (else DateTimeDigitized) of the file at `path`.
std::optional<QDateTime> ExifDateTaken(const QString &path);
// False when the user switched the prefill off (section "PhotoCard", key "ExifDates", "0").
bool ExifDatesEnabled();
// The texts a new card for the image (a disk folder or a "@:\Home" folder) starts with; none when
// switched off or the image has no date taken.
std::optional<CardDates> prefillCardDates(const QString &folderName, const QString &fileName);
// Fills the empty date and time boxes of `card` from the image, as above.
void prefillCardDates(PhotoCardLink &card, const QString &folderName, const QString &fileName);

} // namespace snv::intake

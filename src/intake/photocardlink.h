// What the new-photo search needs of the PhotoCard window it links images to. The PhotoCard
// window implements it (or hands an adapter); the search never sees the window's widgets.
#pragma once

#include "ui/cardmode.h"

#include <QString>

namespace snv::intake {

class PhotoCardLink {
public:
    virtual ~PhotoCardLink() = default;

    virtual ui::CardMode editMode() const = 0;
    // NewRecord with blank = true: starts a new, empty card (EditMode becomes New).
    virtual void newRecord() = 0;
    // The text of txtFileName.
    virtual QString imageFileName() const = 0;
    // Puts the names into txtFileName and txtFolderName.
    virtual void setLinkedImage(const QString &fileName, const QString &folderName) = 0;
    // The texts of txtOccasionDate ("dd/mm/yyyy") and txtOccasionTime ("hh:mm").
    virtual QString occasionDate() const = 0;
    virtual QString occasionTime() const = 0;
    virtual void setOccasionDate(const QString &date) = 0;
    virtual void setOccasionTime(const QString &time) = 0;
};

} // namespace snv::intake

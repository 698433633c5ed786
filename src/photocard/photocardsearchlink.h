// What the new-photo search sees of the PhotoCard window: the edit mode, the image and date
// boxes, and starting a new card. The search keeps to this and never reaches the window itself.
#pragma once

#include "intake/photocardlink.h"
#include "photocardwindow.h"

namespace snv::photocard {

class PhotoCardSearchLink : public intake::PhotoCardLink {
public:
    explicit PhotoCardSearchLink(PhotoCardWindow &window) : m_window(window) {}

    ui::CardMode editMode() const override { return m_window.EditMode(); }
    void newRecord() override { m_window.NewRecord(true); }
    QString imageFileName() const override { return m_window.imageFileName(); }
    void setLinkedImage(const QString &fileName, const QString &folderName) override
    {
        m_window.setLinkedImage(fileName, folderName);
    }
    QString occasionDate() const override { return m_window.occasionDate(); }
    QString occasionTime() const override { return m_window.occasionTime(); }
    void setOccasionDate(const QString &date) override { m_window.setOccasionDate(date); }
    void setOccasionTime(const QString &time) override { m_window.setOccasionTime(time); }

private:
    PhotoCardWindow &m_window;
};

} // namespace snv::photocard

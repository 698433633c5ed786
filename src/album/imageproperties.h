// The properties of an image file as the album thumbnails show them: path, size, type and
// dimensions from the image information reader, and the date the photo was taken.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

namespace snv::album {

struct ImageProperty {
    QString label;
    QString value;
};
// The properties of `path`, in the order shown; an unreadable header gives "Unknown".
QList<ImageProperty> imageProperties(const QString &path);

class ImagePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    ImagePropertiesDialog(const QString &path, QWidget *parent);
};

} // namespace snv::album

// The export window (frmPhotoCardExport): writes the card the PhotoCard window shows, its image,
// or both, to a PCF file, optionally with a password that the import asks for.
#pragma once

#include "data/imagestore.h"
#include "pcf/pcfformat.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QFile;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace snv::photocard {

// Why the card's image cannot be exported, found when the window opens.
enum class ImageStatus { Ready = 0, NoImage = 1, Missing = 2, Unreadable = 3 };

class PcfExportWindow : public QDialog {
    Q_OBJECT
public:
    // `card` as the PhotoCard window shows it.
    explicit PcfExportWindow(pcf::PcfCard card, QWidget *owner = nullptr);
    ~PcfExportWindow() override;

    ImageStatus imageStatus() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void findImage();
    void imageTicked(bool ticked);
    void updateExportButton();
    void exportFile();
    // False when the texts hold characters the file cannot carry and the user chose to stop.
    bool textsFit();
    bool write(const QString &path);
    void showProgress(qint64 done, qint64 total);

    pcf::PcfCard m_card;
    ImageStatus m_status = ImageStatus::NoImage;
    data::TemporaryImageFile m_extracted; // a stored image's copy, removed with the window
    std::unique_ptr<QFile> m_image;       // open from loading until the window goes

    QCheckBox *m_chkPhotoCard = nullptr;
    QCheckBox *m_chkImage = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdExport = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QProgressBar *m_picture1 = nullptr;
    QLabel *m_label1 = nullptr;
};

} // namespace snv::photocard

// The print preview: one image with its caption laid out on the page, with page set-up and
// printing. Shown empty from the toolbar (an image can then be opened) or given a file to print.
#pragma once

#include "toolwindow.h"

#include <QImage>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace snv::components {

class PrintPreview : public ToolWindow {
    Q_OBJECT
public:
    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    void setDataPath(const QString &dataPath) { m_dataPath = dataPath; }
    // Forgets the previous image.
    void prepare();
    // Loads `file` (read at once, so a temporary file may be deleted afterwards) and shows it
    // in the preview under `caption`. False, after telling the user, when it cannot be read.
    bool print(const QString &file, const QString &caption);

    bool hasImage() const { return !m_image.isNull(); }
    QString caption() const { return m_caption; }
    QPrinter &printer() { return *m_printer; }
    int pageCount() const;
    // Lays the image out on `printer`'s page (the preview and printing both come here).
    void render(QPrinter *printer) const;

public Q_SLOTS:
    void openImage();
    void pageSetup();
    void printPage();

private:
    void buildToolbar();

    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview;
    QImage m_image;
    QString m_caption;
    QString m_dataPath;
    QString m_lastFolder;
};

} // namespace snv::components

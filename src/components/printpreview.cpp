// The print preview window.
#include "printpreview.h"

#include "ui/helpcontext.h"
#include "thumbnaildecoder.h"

#include "app/dialogs.h"
#include "app/filehelpers.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace snv::components {

namespace {
const QString openFilter = QStringLiteral("Images|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.webp|All Files|*");
}

// m_printer is declared before m_preview, so it exists when the preview widget is built on it.
PrintPreview::PrintPreview(QWidget *parent)
    : ToolWindow(QStringLiteral("frmPrintPreview"), tr("Print Preview"), PrintPreviewPlacement,
                 ui::helpcontext::PrintPreview, parent),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_preview(new QPrintPreviewWidget(m_printer.get()))
{
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setAccessibleName(tr("Page preview"));
    auto *layout = new QVBoxLayout(this);
    buildToolbar();
    layout->addWidget(m_preview, 1);
    resize(700, 800);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::render);
    // Escape closes the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    const auto add = [&](const char *name, const QString &text, QKeySequence key, void (PrintPreview::*slot)()) {
        QAction *action = toolbar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        addAction(action);
    };
    add("cmdOpen", tr("&Open Image..."), QKeySequence::Open, &PrintPreview::openImage);
    add("cmdPageSetup", tr("Page &Setup..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &PrintPreview::pageSetup);
    add("cmdPrint", tr("&Print..."), QKeySequence::Print, &PrintPreview::printPage);
    layout()->addWidget(toolbar);
}

void PrintPreview::prepare()
{
    m_image = QImage();
    m_caption.clear();
    // The title detail is cleared too and the preview redraws an empty page.
    setCaptionDetail(QString());
    m_preview->updatePreview();
}

bool PrintPreview::print(const QString &file, const QString &caption)
{
    // The file is opened only if regular and read whole into m_image; auto-transform applies the
    // image's stored orientation.
    const std::unique_ptr<QFile> device = app::OpenRegularFile(file);
    QImageReader reader(device.get());
    reader.setAutoTransform(true);
    QImage image = device ? reader.read() : QImage();
    if (image.isNull()) {
        // With no device the reader never ran, so a general reason replaces its error text.
        const QString why = device ? reader.errorString() : tr("It is not a file that can be opened.");
        app::inform(tr("Print Preview"), tr("The image file %1 cannot be read.").arg(file) + QStringLiteral("\n") + why,
                    app::Icon::Warning);
        return false;
    }
    m_image = image;
    m_caption = caption;
    // Remembered as the starting folder of the next Open Image dialog.
    m_lastFolder = QFileInfo(file).absolutePath();
    setCaptionDetail(caption);
    m_preview->updatePreview();
    show();
    return true;
}

int PrintPreview::pageCount() const
{
    return m_preview->pageCount();
}

void PrintPreview::render(QPrinter *printer) const
{
    QPainter painter(printer);
    // The viewport is the page in device pixels. The caption takes a band two text lines high at
    // its bottom: with a 50-pixel line height, the bottom 100 pixels, and the image area ends
    // above it.
    const QRect page = painter.viewport();
    QRect imageArea = page;
    if (!m_caption.isEmpty()) {
        const int captionHeight = painter.fontMetrics().height() * 2;
        painter.drawText(QRect(page.left(), page.bottom() - captionHeight, page.width(), captionHeight),
                         Qt::AlignCenter, m_caption);
        imageArea.setBottom(page.bottom() - captionHeight);
    }
    // With no image only the caption, if any, is drawn; after prepare the page stays blank.
    if (m_image.isNull())
        return;
    // The image is sized by fitSize to the area, centred across it and placed at its top: 600 wide
    // in a 1000-wide area starting at 0 begins at 200.
    QRect target(QPoint(), fitSize(m_image.size(), imageArea.size(), true));
    target.moveCenter(imageArea.center());
    target.moveTop(imageArea.top());
    painter.drawImage(target, m_image);
}

void PrintPreview::openImage()
{
    app::FileRequest request;
    request.title = tr("Open Image");
    request.filter = openFilter;
    // The last image's folder wins; before any image the data path is offered.
    request.folder = m_lastFolder.isEmpty() ? m_dataPath : m_lastFolder;
    if (const std::optional<QString> file = app::dialogs().chooseFile(request))
        print(*file, QFileInfo(*file).fileName());
}

void PrintPreview::pageSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    // Only an accepted dialog redraws, since the new page settings change the layout.
    if (dialog.exec() == QDialog::Accepted)
        m_preview->updatePreview();
}

void PrintPreview::printPage()
{
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        render(m_printer.get());
}

} // namespace snv::components

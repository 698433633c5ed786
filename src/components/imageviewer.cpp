// The image viewer window.
#include "imageviewer.h"
#include "thumbnaildecoder.h"

#include "app/filehelpers.h"

#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace snv::shell {

ImageViewer::ImageViewer(QWidget *parent)
    : ToolWindow(QStringLiteral("frmImageViewer"), tr("Image Viewer"), ViewerPlacement, parent),
      m_scroll(new QScrollArea), m_picture(new QLabel)
{
    m_picture->setObjectName(QStringLiteral("picImage"));
    m_picture->setAccessibleName(tr("Image"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll->setObjectName(QStringLiteral("scrImage"));
    m_scroll->setWidget(m_picture);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidgetResizable(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolbar();
    layout->addWidget(m_scroll, 1);
    resize(800, 600);
}

void ImageViewer::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    const auto navButton = [&](const char *name, const QString &text, int direction) {
        QAction *action = toolbar->addAction(text, this, [this, direction] { Q_EMIT thumbNav(direction); });
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString(text).remove(QLatin1Char('&')));
    };
    navButton("cmdFirst", tr("&First"), First);
    navButton("cmdPrevious", tr("&Previous"), Previous);
    navButton("cmdNext", tr("&Next"), Next);
    navButton("cmdLast", tr("&Last"), Last);
    toolbar->addSeparator();
    QAction *zoom = toolbar->addAction(tr("&100%"));
    zoom->setObjectName(QStringLiteral("cmdZoom"));
    zoom->setCheckable(true);
    zoom->setShortcut(QKeySequence(Qt::Key_Z));
    zoom->setToolTip(tr("Show the image at 100% (Z); again to fit it to the window"));
    addAction(zoom);
    connect(zoom, &QAction::toggled, this, [this](bool actual) { setFitted(!actual); });
    m_zoom = qobject_cast<QToolButton *>(toolbar->widgetForAction(zoom));
    layout()->addWidget(toolbar);

    addShortcut(QKeySequence(Qt::Key_Home), First);
    addShortcut(QKeySequence(Qt::Key_PageUp), Previous);
    addShortcut(QKeySequence(Qt::Key_Left), Previous);
    addShortcut(QKeySequence(Qt::Key_PageDown), Next);
    addShortcut(QKeySequence(Qt::Key_Right), Next);
    addShortcut(QKeySequence(Qt::Key_End), Last);
}

void ImageViewer::addShortcut(const QKeySequence &key, int direction)
{
    auto *shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this, direction] { Q_EMIT thumbNav(direction); });
}

void ImageViewer::prepare()
{
    m_image = QImage();
    m_picture->clear();
    m_picture->adjustSize();
    setCaptionDetail(QString());
    show();
}

bool ImageViewer::display(const QString &fullPath, const QString &caption)
{
    const std::unique_ptr<QFile> file = OpenRegularFile(fullPath);
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    m_image = file ? reader.read() : QImage();
    setCaptionDetail(caption);
    if (m_image.isNull()) {
        m_picture->setText(tr("The image file %1 cannot be shown.").arg(fullPath));
        m_picture->adjustSize();
        return false;
    }
    redraw();
    return true;
}

void ImageViewer::setFitted(bool fitted)
{
    m_fitted = fitted;
    if (m_zoom && m_zoom->isChecked() == fitted)
        m_zoom->setChecked(!fitted);
    redraw();
}

QSize ImageViewer::shownSize() const
{
    if (m_image.isNull())
        return {};
    return m_fitted ? fitSize(m_image.size(), m_scroll->maximumViewportSize()) : m_image.size();
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    if (m_fitted)
        redraw();
}

void ImageViewer::redraw()
{
    if (m_image.isNull())
        return;
    const QSize size = shownSize();
    const QImage shown = size == m_image.size() ? m_image : m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(QPixmap::fromImage(shown));
    m_picture->resize(shown.size());
}

} // namespace snv::shell

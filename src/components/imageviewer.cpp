// The image viewer window.
#include "imageviewer.h"

#include "slideshow.h"
#include "thumbnaildecoder.h"
#include "ui/helpcontext.h"

#include "app/filehelpers.h"
#include "app/settings.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <QScrollArea>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace snv::components {

namespace {
// The steps must stay in ascending order: NextZoomStep scans forward for the first larger step and
// backward for the first smaller one.
constexpr std::array ZoomSteps{0.05, 0.1, 0.17, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0,
                               1.5,  2.0, 3.0,  4.0,  6.0,  8.0, 12.0, 16.0};
// These are the only durations offered; startSlideshow matches the stored setting against them.
constexpr std::array SlideSeconds{2, 3, 5, 8, 10, 15, 30, 60};
const QString SlideshowSection = QStringLiteral("Slideshow");
const QString SecondsKey = QStringLiteral("Seconds");
} // namespace

// For example, zooming in from a fitted 0.4 gives 0.5, and zooming out gives 0.33. From 0.995,
// zooming in skips 1.0, because 1.0 is not above 0.995 × 1.01 = 1.00495, and gives 1.5. At 16
// zooming in stays at 16, and at 0.05 zooming out stays at 0.05. A direction of zero or below
// zooms out.
double NextZoomStep(double scale, int direction)
{
    // A scale within 1% of a step counts as that step, so fitted scales do not stall.
    if (direction > 0) {
        for (double step : ZoomSteps)
            if (step > scale * 1.01)
                return step;
        return ZoomSteps.back();
    }
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
        if (*it < scale * 0.99)
            return *it;
    return ZoomSteps.front();
}

ImageViewer::ImageViewer(QWidget *parent)
    : ToolWindow(QStringLiteral("frmImageViewer"), tr("Image Viewer"), ViewerPlacement, ui::helpcontext::ImageViewer,
                 parent),
      m_scroll(new QScrollArea), m_picture(new QLabel), m_slideshow(new Slideshow(this))
{
    m_picture->setObjectName(QStringLiteral("picImage"));
    m_picture->setAccessibleName(tr("Image"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll->setObjectName(QStringLiteral("scrImage"));
    m_scroll->setWidget(m_picture);
    m_scroll->setAlignment(Qt::AlignCenter);
    // The label keeps the pixmap's own size, so the scroll bars appear once a zoomed image is
    // larger than the viewport.
    m_scroll->setWidgetResizable(false);
    // Filtering the viewport catches Ctrl+wheel before the scroll area can scroll with it.
    m_scroll->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildToolbar adds itself through layout(), so it must run after the layout exists and before
    // the scroll area is added, which puts the toolbar on top.
    buildToolbar();
    layout->addWidget(m_scroll, 1);
    resize(800, 600);
}

void ImageViewer::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar"));
    const auto navButton = [&](const char *name, const QString &text, int direction) {
        // The viewer does not move by itself: it emits thumbNav, and whoever handles it chooses
        // the image and calls display.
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
    zoom->setToolTip(tr("Show the image at 100%; again to fit it to the window"));
    addAction(zoom);
    // Checked shows the image at 1.0; unchecked fits it again. m_scale is reset to 1 either way.
    connect(zoom, &QAction::toggled, this, [this](bool actual) {
        m_scale = 1.0;
        setFitted(!actual);
    });
    m_zoom = zoom;
    const auto zoomButton = [&](const char *name, const QString &text, const QString &tip, int steps) {
        QAction *action = toolbar->addAction(text, this, [this, steps] { zoomBy(steps); });
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tip);
    };
    zoomButton("cmdZoomIn", tr("Zoom &In"), tr("Zoom in (+, Ctrl+wheel up)"), 1);
    zoomButton("cmdZoomOut", tr("Zoom &Out"), tr("Zoom out (-, Ctrl+wheel down)"), -1);
    m_zoomLevel = new QLabel(toolbar);
    m_zoomLevel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomLevel->setAccessibleName(tr("Zoom"));
    toolbar->addWidget(m_zoomLevel);
    addSlideshowControls(toolbar);
    layout()->addWidget(toolbar);
    addZoomKeys();

    // Both Left/Right and PageUp/PageDown step through the images, and Home and End jump to the
    // first and last.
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

void ImageViewer::addZoomKeys()
{
    const auto key = [this](const QKeySequence &sequence, auto act) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, act);
    };
    for (const QKeySequence &in :
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(QKeySequence::ZoomIn)})
        key(in, [this] { zoomBy(1); });
    for (const QKeySequence &out : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)})
        key(out, [this] { zoomBy(-1); });
    // Esc goes through leave, which undoes full screen before it closes anything.
    key(QKeySequence(Qt::Key_Escape), [this] { leave(); });
}

void ImageViewer::addSlideshowControls(QToolBar *toolbar)
{
    toolbar->addSeparator();
    QAction *show = toolbar->addAction(tr("&Slideshow"), this, [this] {
        if (m_slideshow->isRunning())
            endSlideshow();
        else
            startSlideshow();
    });
    show->setObjectName(QStringLiteral("cmdSlideshow"));
    show->setShortcut(QKeySequence(Qt::Key_F5));
    show->setToolTip(tr("Slideshow, full screen (F5); Esc leaves it"));
    m_pause = toolbar->addAction(tr("&Pause"), m_slideshow, &Slideshow::togglePause);
    m_pause->setObjectName(QStringLiteral("cmdPause"));
    m_pause->setCheckable(true);
    m_pause->setShortcut(QKeySequence(Qt::Key_Space));
    m_pause->setToolTip(tr("Pause the slideshow, or go on (Space)"));
    m_seconds = new QComboBox(toolbar);
    m_seconds->setObjectName(QStringLiteral("cboSeconds"));
    m_seconds->setAccessibleName(tr("Seconds per picture"));
    m_seconds->setToolTip(tr("Seconds each picture is shown"));
    m_seconds->setFocusPolicy(Qt::ClickFocus); // the arrows keep stepping through the pictures
    for (int seconds : SlideSeconds)
        m_seconds->addItem(tr("%1 seconds").arg(seconds), seconds);
    toolbar->addWidget(m_seconds);
    m_place = new QLabel(toolbar);
    m_place->setObjectName(QStringLiteral("lblPlace"));
    m_place->setAccessibleName(tr("Picture"));
    toolbar->addWidget(m_place);
    QAction *full = new QAction(tr("Full screen"), this);
    full->setObjectName(QStringLiteral("cmdFullScreen"));
    full->setShortcut(QKeySequence(Qt::Key_F11));
    connect(full, &QAction::triggered, this, &ImageViewer::toggleFullScreen);
    addAction(full);
    // A new choice takes effect on the running slideshow at once and is saved. When startSlideshow
    // changes the index, it saves the value too.
    connect(m_seconds, &QComboBox::currentIndexChanged, this, [this] {
        const int seconds = m_seconds->currentData().toInt();
        m_slideshow->setSeconds(seconds);
        app::SaveSetting(appTitle(), SlideshowSection, SecondsKey, QString::number(seconds));
    });
    connect(m_slideshow, &Slideshow::next, this, [this] { Q_EMIT thumbNav(Next); });
    connect(m_slideshow, &Slideshow::finished, this, &ImageViewer::endSlideshow);
    // Pause is enabled only while a slideshow runs, and its check mirrors the paused state without
    // calling togglePause.
    connect(m_slideshow, &Slideshow::stateChanged, this, [this] {
        m_pause->setEnabled(m_slideshow->isRunning());
        const QSignalBlocker quiet(m_pause);
        m_pause->setChecked(m_slideshow->isPaused());
    });
    m_pause->setEnabled(false);
}

void ImageViewer::startSlideshow()
{
    // A stored value that is not among the choices (say 7) is not found by findData, so the
    // default is selected instead.
    const int stored =
        app::GetSetting(appTitle(), SlideshowSection, SecondsKey, QString::number(Slideshow::DefaultSeconds)).toInt();
    const int index = m_seconds->findData(stored);
    m_seconds->setCurrentIndex(index >= 0 ? index : m_seconds->findData(Slideshow::DefaultSeconds));
    m_slideshow->setSeconds(m_seconds->currentData().toInt());
    // The window is fitted and shown full screen before start, so the first picture is already
    // fitted to the full screen.
    setFitted(true);
    show();
    showFullScreen();
    activateWindow();
    m_slideshow->start();
}

void ImageViewer::endSlideshow()
{
    // Stopping also leaves full screen, including full screen entered with F11 and no slideshow.
    m_slideshow->stop();
    if (isFullScreen())
        showNormal();
}

void ImageViewer::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

// Esc leaves the slideshow and full screen first, and closes the viewer only from a window.
void ImageViewer::leave()
{
    // endSlideshow both stops the slideshow and leaves full screen, so a second Esc closes the
    // viewer.
    if (m_slideshow->isRunning() || isFullScreen())
        endSlideshow();
    else
        close();
}

void ImageViewer::setPlace(qint64 number, qint64 count)
{
    // A number of zero or below clears the label, and the slideshow gets the same place.
    m_place->setText(number > 0 ? tr("%1 of %2").arg(number).arg(count) : QString());
    m_slideshow->setPlace(number, count);
}

QString ImageViewer::zoomText() const
{
    if (m_image.isNull())
        return {};
    // In fit mode the percentage comes from the drawn width: a 4000-pixel-wide image drawn 1000
    // wide shows "Fit (25%)".
    const int percent = int(std::lround(scale() * 100));
    return m_fitted ? tr("Fit (%1%)").arg(percent) : tr("%1%").arg(percent);
}

void ImageViewer::prepare()
{
    // The previous picture and zoom text are cleared before the window is shown, so the old image
    // is not seen while the next one loads.
    m_image = QImage();
    m_picture->clear();
    m_picture->adjustSize();
    m_zoomLevel->clear();
    setCaptionDetail(QString());
    show();
}

bool ImageViewer::display(const QString &fullPath, const QString &caption)
{
    // When the file cannot be opened, nothing is read and m_image stays null, so the message below
    // is shown instead.
    const std::unique_ptr<QFile> file = app::OpenRegularFile(fullPath);
    QImageReader reader(file.get());
    // This applies the orientation stored in the file, so a portrait photo is not shown lying on
    // its side.
    reader.setAutoTransform(true);
    m_image = file ? reader.read() : QImage();
    setCaptionDetail(caption);
    m_fitted = true; // each new image starts fitted, whatever the last one was zoomed to
    showZoomState();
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
    showZoomState();
    redraw();
}

void ImageViewer::zoomBy(int steps)
{
    if (m_image.isNull())
        return;
    // The step is taken from the scale currently shown: a fitted 0.23 zooms in to 0.25 and leaves
    // fit mode.
    m_scale = NextZoomStep(scale(), steps);
    setFitted(false);
}

// The 100% button is down exactly when the image is drawn at 100%.
void ImageViewer::showZoomState()
{
    // Without the blocker, setChecked would emit toggled, which resets m_scale to 1 and changes
    // the fit mode.
    const bool actual = !m_fitted && m_scale == 1.0;
    if (m_zoom && m_zoom->isChecked() != actual) {
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setChecked(actual);
    }
}

double ImageViewer::scale() const
{
    if (m_image.isNull() || m_image.width() == 0)
        return 1.0;
    if (!m_fitted)
        return m_scale;
    // For example, a 3200-pixel-wide image fitted to 800 pixels gives 0.25. The zero-width check
    // above keeps this from dividing by zero.
    return double(shownSize().width()) / m_image.width();
}

QSize ImageViewer::shownSize() const
{
    if (m_image.isNull())
        return {};
    if (m_fitted)
        return fitSize(m_image.size(), m_scroll->maximumViewportSize());
    // Very small results are raised to 1×1: an 8-pixel image at 0.05 gives 0.4, which rounds to 0
    // before it is raised to 1.
    return (QSizeF(m_image.size()) * m_scale).toSize().expandedTo(QSize(1, 1));
}

bool ImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel event moves one step, however large its delta. The event is consumed even
            // with no vertical delta, so Ctrl+wheel never scrolls.
            if (const int dy = wheel->angleDelta().y())
                zoomBy(dy > 0 ? 1 : -1);
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    // Only a fitted image depends on the window size; a fixed zoom keeps its size and scrolls.
    if (m_fitted)
        redraw();
}

void ImageViewer::hideEvent(QHideEvent *event)
{
    // Stops a slideshow when the window is hidden, so a hidden viewer does not go on emitting
    // thumbNav.
    m_slideshow->stop();
    ToolWindow::hideEvent(event);
}

void ImageViewer::redraw()
{
    if (m_image.isNull())
        return;
    const QSize size = shownSize();
    // At exactly the image's size, as at 100%, the image is used as it is, without scaling.
    const QImage shown =
        size == m_image.size() ? m_image : m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(QPixmap::fromImage(shown));
    m_picture->resize(shown.size());
    m_zoomLevel->setText(zoomText());
}

} // namespace snv::components

// The image viewer: one image fitted to the window, at 100% or zoomed in steps, with
// first/previous/next/last that ask the program to move through its cards (ThumbNav 1 to 4),
// and a full-screen slideshow that moves on by itself.
#pragma once

#include "toolwindow.h"

#include <QImage>

class QLabel;
class QScrollArea;
class QAction;
class QComboBox;
class QToolBar;

namespace snv::components {

class Slideshow;

class ImageViewer : public ToolWindow {
    Q_OBJECT
public:
    enum Direction { First = 1, Previous = 2, Next = 3, Last = 4 };

    explicit ImageViewer(QWidget *parent = nullptr);

    // Clears the previous image and opens the window.
    void prepare();
    // Loads `fullPath` at once (a temporary file may be deleted afterwards) and shows it with
    // `caption` in the title. False when the file cannot be read; the window then says so.
    bool display(const QString &fullPath, const QString &caption);

    bool isFitted() const { return m_fitted; }
    void setFitted(bool fitted);
    // Size at which the image is drawn now, and its scale (1 = 100%).
    QSize shownSize() const;
    double scale() const;
    // One zoom step in (+1) or out (-1) from the scale shown now.
    void zoomBy(int steps);
    QImage image() const { return m_image; }
    // "Fit (45%)" or "150%".
    QString zoomText() const;

    // Where the shown image stands among those paged through ("3 of 7"; nothing for 0).
    void setPlace(qint64 number, qint64 count);
    // Full screen, moving on every few seconds: Space pauses, the arrows step, Esc leaves.
    void startSlideshow();
    void endSlideshow();
    Slideshow &slideshow() const { return *m_slideshow; }

Q_SIGNALS:
    void thumbNav(int direction);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void addShortcut(const QKeySequence &key, int direction);
    void addZoomKeys();
    void addSlideshowControls(QToolBar *toolbar);
    void toggleFullScreen();
    void leave();
    void showZoomState();
    void redraw();

    QScrollArea *m_scroll;
    QLabel *m_picture;
    QAction *m_zoom = nullptr; // the 100% button
    QLabel *m_zoomLevel = nullptr;
    QLabel *m_place = nullptr;
    QComboBox *m_seconds = nullptr;
    QAction *m_pause = nullptr;
    Slideshow *m_slideshow = nullptr;
    QImage m_image;
    bool m_fitted = true;
    double m_scale = 1.0; // when not fitted
};

// The zoom step after `scale` going in (+1) or out (-1), within 5% to 1600%.
double NextZoomStep(double scale, int direction);

} // namespace snv::components

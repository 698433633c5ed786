/*
 * A clickable label that shows a reduced picture of a card's image or, when it cannot, a text
 * saying why. showImage resolves the path, sets Loading and asks the ThumbnailLoader to decode the
 * image under a new request number. decoded accepts only the result for the latest number. follow
 * ties the label to two line edits and merges their changes into one lookup per event-loop pass.
 * setState sets the text, tooltip and accessible description together.
 */
#include "cardpreview.h"

#include "app/filehelpers.h"
#include "components/thumbnailloader.h"
#include "data/imagestore.h"
#include "data/reportfailures.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace snv::photocard {

CardPreview::CardPreview(QWidget *parent)
    : QLabel(parent), m_loader(new components::ThumbnailLoader(pictureBox(), this))
{
    setObjectName(QStringLiteral("picPreview"));
    setAccessibleName(QStringLiteral("Image preview"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The minimum size is half the picture box: 120 by 90.
    setMinimumSize(pictureBox() / 2);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(m_loader, &components::ThumbnailLoader::decoded, this, &CardPreview::decoded);
    // The label starts as NotLinked until follow or showImage runs.
    setState(State::NotLinked);
}

CardPreview::~CardPreview() = default;

QSize CardPreview::pictureBox()
{
    return {240, 180};
}

void CardPreview::follow(QLineEdit *folderBox, QLineEdit *fileBox)
{
    // Both boxes change when a card is shown: the picture is looked up once, after both.
    const auto changed = [this, folderBox, fileBox] {
        // The first change queues one zero-delay lookup, and any change before that lookup runs is
        // dropped. The lookup reads both boxes only when it runs, so it sees both new texts.
        if (m_followPending)
            return;
        m_followPending = true;
        QTimer::singleShot(0, this, [this, folderBox, fileBox] {
            m_followPending = false;
            data::ReportFailures(QStringLiteral("PhotoCard, Preview"),
                                 [&] { showImage(folderBox->text(), fileBox->text()); });
        });
    };
    connect(folderBox, &QLineEdit::textChanged, this, changed);
    connect(fileBox, &QLineEdit::textChanged, this, changed);
    // The current contents are shown at once, without waiting for a change.
    showImage(folderBox->text(), fileBox->text());
}

void CardPreview::showImage(const QString &folder, const QString &fileName)
{
    // Pending decodes are cancelled and the request number is raised before any early return. This
    // way a late result from an earlier image is ignored by decoded even when no new decode
    // starts.
    m_loader->cancelAll();
    ++m_request;
    if (folder.trimmed().isEmpty() || fileName.trimmed().isEmpty()) {
        setState(State::NotLinked);
        return;
    }
    if (app::IsVirtualFolder(folder)) {
        data::ExtractStatus status = data::ExtractStatus::NotFound;
        data::TemporaryImageFile copy = data::extractForViewing(folder, fileName, &status);
        if (status != data::ExtractStatus::Extracted || !copy.isValid()) {
            setState(State::StoredMissing, app::JoinPath(folder, fileName));
            return;
        }
        setState(State::Loading);
        m_loader->request(m_request, copy.release(), true);
        return;
    }
    const QString path = app::JoinPath(folder, fileName);
    if (!app::FileExists(path)) {
        setState(State::LostLink, path);
        return;
    }
    setState(State::Loading);
    m_loader->request(m_request, path);
}

void CardPreview::decoded(int request, const QImage &image)
{
    // Results for an older request are dropped.
    if (request != m_request)
        return;
    // A null image means decoding failed.
    if (image.isNull()) {
        setState(State::Unreadable);
        return;
    }
    // The pixmap is set before setState(Shown), because that state leaves the label's content as
    // it is.
    setPixmap(QPixmap::fromImage(image));
    setState(State::Shown);
}

void CardPreview::setState(State state, const QString &detail)
{
    m_state = state;
    QString text;
    switch (state) {
    case State::NotLinked:
        text = QStringLiteral("No image linked");
        break;
    case State::Loading:
        text = QStringLiteral("Loading image…");
        break;
    case State::LostLink:
        text = QStringLiteral("Lost link: image file not found");
        break;
    case State::StoredMissing:
        text = QStringLiteral("Lost link: stored image not found");
        break;
    case State::Unreadable:
        text = QStringLiteral("The image cannot be shown");
        break;
    case State::Shown:
        break;
    }
    // Every other state replaces the picture with text, since QLabel::setText clears any previous
    // content.
    if (state != State::Shown)
        setText(state == State::LostLink || state == State::StoredMissing
                    ? QStringLiteral("<span style=\"color:#b03030\"><b>%1</b></span>").arg(text.toHtmlEscaped())
                    : text);
    const QString view = QStringLiteral("Click to view the image (F5)");
    // With a detail (the path), the tooltip shows the state text followed by the path on a second
    // line. Without one, it shows the view hint when the image is shown and the state text
    // otherwise.
    setToolTip(detail.isEmpty() ? (state == State::Shown ? view : text) : text + QLatin1Char('\n') + detail);
    setAccessibleDescription(state == State::Shown ? view : text);
}

void CardPreview::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the label counts, so moving off the label before releasing
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void CardPreview::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space act as a click for keyboard users and are not passed on to QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace snv::photocard

// The PhotoCard window's picture of the card's image (a disk file or a stored "@:\Home" image),
// decoded at reduced size off the interface thread. It follows the card's image name and folder
// boxes, says so when the link is lost, and a click asks for the viewer.
#pragma once

#include <QLabel>

class QLineEdit;

namespace snv::components {
class ThumbnailLoader;
}

namespace snv::photocard {

class CardPreview : public QLabel {
    Q_OBJECT
public:
    enum class State { NotLinked, Loading, Shown, LostLink, StoredMissing, Unreadable };

    explicit CardPreview(QWidget *parent = nullptr);
    ~CardPreview() override;

    static QSize pictureBox();
    // Shows the image of the folder and name in these boxes, and again whenever either changes.
    void follow(QLineEdit *folderBox, QLineEdit *fileBox);
    void showImage(const QString &folder, const QString &fileName);
    State state() const { return m_state; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setState(State state, const QString &detail = {});
    void decoded(int request, const QImage &image);

    components::ThumbnailLoader *m_loader;
    State m_state = State::NotLinked;
    int m_request = 0; // the one whose picture is wanted
    bool m_followPending = false;
};

} // namespace snv::photocard

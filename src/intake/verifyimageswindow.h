// The "Verify All Images" window: reads every card's image again and lists what is missing,
// changed, unreadable or damaged in the store. A listed card opens with Enter or a double click.
#pragma once

#include "imageverification.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace snv::intake {

using OpenCard = std::function<void(const QString &photoId)>;

class VerifyImagesWindow : public QDialog {
    Q_OBJECT
public:
    VerifyImagesWindow(OpenCard openCard, QWidget *owner = nullptr);

    // Reads every image under the progress window; false when cancelled.
    bool verify();

private:
    void showResult(const Verification &result);
    void openChosen();

    OpenCard m_openCard;
    QLabel *m_summary;
    QTreeWidget *m_list;
};

// A list of cards and their images: one row per card, the PhotoID in the first column's data.
QTreeWidget *cardList(QWidget *owner, const char *name, const QStringList &headers);
QString chosenCard(const QTreeWidget &list);
// A button that Enter in another control does not press.
QPushButton *namedButton(QWidget *owner, const char *name, const QString &caption);

} // namespace snv::intake

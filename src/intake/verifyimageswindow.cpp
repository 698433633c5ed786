/*
 * Builds the Verify All Images dialog and the card-list helpers it shares. verify reads the
 * fingerprinted cards, checks them off the GUI thread under a progress window, and passes the
 * result to showResult. showResult fills the list with one row per problem and stores the PhotoID
 * in column 0's UserRole data. openChosen reads that id back through chosenCard and hands it to
 * the OpenCard callback, whether the row was reached by Enter, by activation or by the Open
 * button.
 */
#include "verifyimageswindow.h"

#include "app/filehelpers.h"
#include "data/reportfailures.h"
#include "ui/longtask.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace snv::intake {

namespace {

const QString Area = QStringLiteral("Snapvale, Verify All Images");

// Enter opens the chosen card, as a double click does.
class CardTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Set by the owner; while it is empty, Enter falls through to the tree's normal key handling.
    std::function<void()> enter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Both the main Return key and the keypad Enter key open the card.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && enter) {
            enter();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

QTreeWidget *cardList(QWidget *owner, const char *name, const QStringList &headers)
{
    // A CardTree is created so that its enter hook can be set later through a cast, as the
    // constructor does.
    auto *list = new CardTree(owner);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

QPushButton *namedButton(QWidget *owner, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    // Kept off auto-default so that a focused button does not take Enter meant for the list.
    b->setAutoDefault(false);
    return b;
}

QString chosenCard(const QTreeWidget &list)
{
    const QTreeWidgetItem *item = list.currentItem();
    // Climbs to the top-level row, because only those rows carry the PhotoID; with no current item
    // the result is an empty string.
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

VerifyImagesWindow::VerifyImagesWindow(OpenCard openCard, QWidget *owner)
    : QDialog(owner), m_openCard(std::move(openCard)), m_summary(new QLabel(this)),
      m_list(cardList(this, "lstProblems",
                      {QStringLiteral("Finding"), QStringLiteral("PhotoCard"), QStringLiteral("Image"),
                       QStringLiteral("Detail")}))
{
    setObjectName(QStringLiteral("frmVerifyImages"));
    setWindowTitle(QStringLiteral("Verify All Images"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 420);
    openClearOfToolbar(this);
    installHelpKey(this, helpcontext::VerifyImages);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_list->setAccessibleName(QStringLiteral("Images with problems"));
    auto *buttons = new QDialogButtonBox(this);
    auto *again = buttons->addButton(QStringLiteral("&Verify Again"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("cmdVerify"));
    auto *open = buttons->addButton(QStringLiteral("&Open PhotoCard"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("cmdOpenCard"));
    auto *close = buttons->addButton(QStringLiteral("Cl&ose"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // The cast holds because cardList always creates a CardTree; Enter, activation and the Open
    // button all lead to openChosen.
    static_cast<CardTree *>(m_list)->enter = [this] { openChosen(); };
    connect(m_list, &QTreeWidget::itemActivated, this, &VerifyImagesWindow::openChosen);
    connect(open, &QPushButton::clicked, this, &VerifyImagesWindow::openChosen);
    connect(again, &QPushButton::clicked, this, &VerifyImagesWindow::verify);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

bool VerifyImagesWindow::verify()
{
    // Stays false when ReportFailures catches a failure before or during the run, and when the run
    // is cancelled.
    bool done = false;
    data::ReportFailures(Area, [this, &done] {
        // The card list is read on the GUI thread; only verifyImages runs inside the off-thread
        // task.
        const auto cards = catalogue::fingerprintedCards();
        Verification result;
        // The worker writes `result`, and the code reads it only after RunOffThread has returned
        // true.
        done = RunOffThread(this, windowTitle(), QStringLiteral("Reading every image..."),
                            [&](TaskControl &control) { result = verifyImages(cards, control); });
        if (done)
            showResult(result);
    });
    return done;
}

void VerifyImagesWindow::showResult(const Verification &result)
{
    // Clearing first means Verify Again replaces the rows instead of adding to them.
    m_list->clear();
    for (const ImageProblem &problem : result.problems) {
        auto *item = new QTreeWidgetItem(m_list,
                                         {findingText(problem.finding), problem.link.photoId,
                                          JoinPath(problem.link.folder, problem.link.file), problem.detail});
        item->setData(0, Qt::UserRole, problem.link.photoId);
    }
    // For example, 120 cards read with 3 problems gives "120 images read: 3 with problems."
    QString text = QStringLiteral("%1 images read: %2 with problems.").arg(result.checked).arg(result.problems.size());
    if (result.withoutFingerprint > 0)
        text += QStringLiteral(" %1 have no fingerprint yet, so a change in them cannot be seen (Fingerprint All "
                               "Images).")
                    .arg(result.withoutFingerprint);
    m_summary->setText(text);
    // Selecting and focusing the first row lets Enter open its card at once.
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->setFocus();
    }
}

void VerifyImagesWindow::openChosen()
{
    const QString id = chosenCard(*m_list);
    // Does nothing when there is no current row or no callback; a failure while opening goes to
    // the error report under this window's area.
    if (!id.isEmpty() && m_openCard)
        data::ReportFailures(Area, [&] { m_openCard(id); });
}

} // namespace snv::intake

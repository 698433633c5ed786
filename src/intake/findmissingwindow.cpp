/*
 * Finds the image files of cards whose disk link is lost and relinks them by their content.
 * search() reads the fingerprinted cards and then, off the UI thread, picks out the missing ones
 * and passes them with the chosen folder to findByContent. After RunOffThread returns, apply()
 * runs on the calling thread. It relinks every card with outcome Relink in one relinkCards call,
 * and it lists each Choose card in the tree with its candidates as child rows. A candidate row is
 * relinked on its own by relinkChosen, and a card row opens through the OpenCard callback.
 * rewritePrefix works apart from the search, from planPrefixRewrite's counts and a yes/no
 * question, and all catalogue work runs inside data::ReportFailures under Area.
 */
#include "findmissingwindow.h"

#include "folderprefix.h"
#include "app/dialogs.h"
#include "app/filehelpers.h"
#include "data/reportfailures.h"
#include "ui/longtask.h"
#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace snv::intake {

namespace {

const QString Title = QStringLiteral("Find Missing Images");
const QString Area = QStringLiteral("Snapvale, Find Missing Images");

// The box is parented to `owner`, so it is deleted with the window; the layouts added later only
// place it.
QLineEdit *pathBox(QWidget *owner, const char *name, const QString &accessibleName)
{
    auto *box = new QLineEdit(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    return box;
}

// The cards whose disk file is not where they say, with what is known of their content.
QList<MissingCard> missingCards(const QList<catalogue::FingerprintedCard> &cards, app::TaskControl &control)
{
    // Virtual-folder cards are never reported missing: IsVirtualFolder is tested first, so
    // FileExists is not asked about them. The stored path is folder and file joined, which linkOf
    // later splits back apart.
    QList<MissingCard> missing;
    qint64 looked = 0;
    for (const catalogue::FingerprintedCard &card : cards) {
        // Counts every card looked at, missing or not; after the third of ten cards the task shows
        // 3 of 10.
        control.progress(++looked, cards.size());
        const QString path = app::JoinPath(card.link.folder, card.link.file);
        if (!app::IsVirtualFolder(card.link.folder) && !app::FileExists(path))
            missing.append({card.link.photoId, path, card.fingerprint});
    }
    return missing;
}

catalogue::CardLink linkOf(const MissingCard &card)
{
    // Rebuilds the card's current (lost) link from the joined path, so relinkTo can name the link
    // being replaced.
    return {card.photoId, app::FolderOf(card.path), app::FileNameOf(card.path)};
}

catalogue::Relink relinkTo(const MissingCard &card, const FoundFile &file)
{
    // The new link takes the found file's folder and name, plus the modified time from that file's
    // fingerprint.
    return {linkOf(card), app::FolderOf(file.path), app::FileNameOf(file.path), file.fingerprint.modified};
}

} // namespace

FindMissingWindow::FindMissingWindow(OpenCard openCard, QWidget *owner)
    : QDialog(owner), m_openCard(std::move(openCard)),
      m_folder(pathBox(this, "txtFolder", QStringLiteral("Look in folder"))),
      m_oldFolder(pathBox(this, "txtOldFolder", QStringLiteral("Old folder"))),
      m_newFolder(pathBox(this, "txtNewFolder", QStringLiteral("New folder"))), m_summary(new QLabel(this)),
      m_choices(cardList(this, "lstChoices", {QStringLiteral("PhotoCard"), QStringLiteral("Image")})),
      m_relink(namedButton(this, "cmdRelink", QStringLiteral("&Relink to Chosen File")))
{
    setObjectName(QStringLiteral("frmFindMissing"));
    setWindowTitle(Title);
    // The window deletes itself when closed, so an owner must not keep using its pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 480);
    ui::openClearOfToolbar(this);
    ui::installHelpKey(this, ui::helpcontext::FindMissingImages);
    auto *browseButton = namedButton(this, "cmdBrowse", QStringLiteral("&Browse..."));
    auto *searchButton = namedButton(this, "cmdSearch", QStringLiteral("&Find"));
    auto *lookIn = new QHBoxLayout;
    auto *lookInLabel = new QLabel(QStringLiteral("&Look in:"), this);
    lookInLabel->setBuddy(m_folder);
    lookIn->addWidget(lookInLabel);
    lookIn->addWidget(m_folder, 1);
    lookIn->addWidget(browseButton);
    lookIn->addWidget(searchButton);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_summary->setText(QStringLiteral("Looks through a folder and everything below it for the photos of PhotoCards "
                                      "whose image is lost, by their content: a photo renamed or moved is found, and "
                                      "another photo under the old name is not taken for it."));
    m_choices->setRootIsDecorated(true);
    m_choices->setAccessibleName(QStringLiteral("Cards with several candidates"));
    auto *open = namedButton(this, "cmdOpenCard", QStringLiteral("&Open PhotoCard"));
    auto *choiceButtons = new QHBoxLayout;
    choiceButtons->addWidget(m_relink);
    choiceButtons->addWidget(open);
    choiceButtons->addStretch();
    auto *moved = new QGroupBox(QStringLiteral("A folder was moved"), this);
    auto *movedForm = new QFormLayout(moved);
    movedForm->addRow(QStringLiteral("Everything &under:"), m_oldFolder);
    movedForm->addRow(QStringLiteral("is &now under:"), m_newFolder);
    auto *rewrite = namedButton(this, "cmdRewrite", QStringLiteral("Re&write Links..."));
    movedForm->addRow(QString(), rewrite);
    auto *close = namedButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lookIn);
    layout->addWidget(m_summary);
    layout->addWidget(m_choices, 1);
    layout->addLayout(choiceButtons);
    layout->addWidget(moved);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(browseButton, &QPushButton::clicked, this, &FindMissingWindow::browse);
    connect(searchButton, &QPushButton::clicked, this, &FindMissingWindow::search);
    connect(m_folder, &QLineEdit::returnPressed, this, &FindMissingWindow::search);
    connect(m_relink, &QPushButton::clicked, this, &FindMissingWindow::relinkChosen);
    // A row with a parent is a candidate, and activating it relinks to that file; a top-level card
    // row opens its PhotoCard instead.
    connect(m_choices, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { item->parent() ? relinkChosen() : openChosen(); });
    connect(m_choices, &QTreeWidget::currentItemChanged, this, &FindMissingWindow::updateButtons);
    connect(open, &QPushButton::clicked, this, &FindMissingWindow::openChosen);
    connect(rewrite, &QPushButton::clicked, this, &FindMissingWindow::rewritePrefix);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // No row is current yet, so this leaves Relink disabled.
    updateButtons();
}

void FindMissingWindow::browse()
{
    app::FileRequest request;
    request.mode = app::FileMode::Folder;
    request.title = QStringLiteral("Look for missing images in");
    // An empty box opens the chooser at the home folder instead of the current directory.
    request.folder = m_folder->text().isEmpty() ? QDir::homePath() : m_folder->text();
    if (const auto folder = app::dialogs().chooseFile(request))
        m_folder->setText(QDir::toNativeSeparators(*folder));
}

bool FindMissingWindow::search()
{
    const QString root = m_folder->text().trimmed();
    // The text is trimmed before the check, so surrounding spaces do not fail it. Nothing is read
    // and no task starts when the folder is not there.
    if (!QFileInfo(root).isDir()) {
        app::inform(Title, QStringLiteral("There is no folder \"%1\" to look in.").arg(root), app::Icon::Warning);
        return false;
    }
    bool done = false;
    data::ReportFailures(Area, [&] {
        // The cards are read on this thread before the task. The task only fills the locals it
        // captures by reference, and apply reads them after RunOffThread has returned.
        const auto cards = catalogue::fingerprintedCards();
        ContentSearch found;
        int neverRead = 0;
        done = ui::RunOffThread(this, Title, QStringLiteral("Looking for missing images in %1...").arg(root),
                                [&](app::TaskControl &control) {
                                    const QList<MissingCard> missing = missingCards(cards, control);
                                    // Cards with no known fingerprint are counted here but still
                                    // passed to findByContent; the summary explains why they are
                                    // not matched.
                                    neverRead = int(std::count_if(missing.cbegin(), missing.cend(),
                                                                  [](auto &m) { return !m.fingerprint.isKnown(); }));
                                    found = findByContent(root, missing, control);
                                });
        // Only a search that ran to the end replaces the list and the summary; a cancelled one
        // leaves the previous results shown.
        if (done)
            apply(found, neverRead);
    });
    return done;
}

void FindMissingWindow::apply(const ContentSearch &search, int neverRead)
{
    QList<catalogue::Relink> relinks;
    int choices = 0, notFound = 0;
    // Each search replaces the previous list, so a card chosen earlier but still missing shows up
    // again only if the new search finds several candidates.
    m_choices->clear();
    for (const CardSearchResult &result : search.cards) {
        // A Relink outcome takes its first match, and all such relinks are written together after
        // the loop. Cards with any other outcome than Relink, NoMatch or Choose are counted only
        // in the total.
        if (result.decision.outcome == RelinkOutcome::Relink)
            relinks.append(relinkTo(result.card, result.decision.matches.first()));
        else if (result.decision.outcome == RelinkOutcome::NoMatch)
            ++notFound;
        if (result.decision.outcome != RelinkOutcome::Choose)
            continue;
        ++choices;
        // Column 0 holds the photo id and column 1 the lost path. relinkChosen reads these two
        // texts back to rebuild the card, so the column order matters. The id is also stored under
        // Qt::UserRole.
        auto *card = new QTreeWidgetItem(m_choices, {result.card.photoId, result.card.path});
        card->setData(0, Qt::UserRole, result.card.photoId);
        QStringList paths;
        for (const FoundFile &file : result.decision.matches)
            paths << file.path;
        // Candidates are sorted by path so their order does not depend on the order the search met
        // them.
        paths.sort();
        for (const QString &path : paths)
            new QTreeWidgetItem(card, {QStringLiteral("candidate"), path});
        card->setExpanded(true);
    }
    // The summary shows what relinkCards reports as done, which can be fewer than the relinks
    // asked for.
    const int relinked = int(catalogue::relinkCards(relinks).size());
    // counted(1, ...) gives "1 PhotoCard has lost its image."; counted(4, ...) gives "4 PhotoCards
    // have lost their images."
    const auto counted = [](qsizetype n, const char *one, const char *many) {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    // With 5 cards lost, 2 relinked, 1 with choices and 2 not found, this reads "5 PhotoCards have
    // lost their images. 2 relinked; 1 have several candidates (choose below); 2 not found."
    QString text = counted(search.cards.size(), "PhotoCard has lost its image.", "PhotoCards have lost their images.")
        + QStringLiteral(" %1 relinked; %2 have several candidates (choose below); %3 not found.")
              .arg(relinked)
              .arg(choices)
              .arg(notFound);
    if (neverRead > 0)
        text += QLatin1Char(' ')
            + counted(neverRead, "was never fingerprinted, so it cannot be recognised by content.",
                      "were never fingerprinted, so they cannot be recognised by content.");
    // filesSeen counts every file met and filesHashed only those actually read, for example "120
    // files looked at, 7 read."
    text += QLatin1Char(' ') + counted(search.filesSeen, "file looked at,", "files looked at,")
        + QStringLiteral(" %1 read.").arg(search.filesHashed);
    // Only the first unreadable path is named, whatever the count.
    if (!search.unreadable.isEmpty())
        text += QStringLiteral(" %1 files could not be read, for example %2.")
                    .arg(search.unreadable.size())
                    .arg(search.unreadable.first());
    m_summary->setText(text);
    // The list was rebuilt, so the Relink button is set again from whatever row is now current.
    updateButtons();
}

void FindMissingWindow::relinkChosen()
{
    QTreeWidgetItem *file = m_choices->currentItem();
    // Only a candidate row qualifies; a card row, or no current row at all, does nothing.
    if (!file || !file->parent())
        return;
    QTreeWidgetItem *card = file->parent();
    data::ReportFailures(Area, [&] {
        // The fingerprint is left empty because relinkTo uses only the id and the lost path.
        const MissingCard missing{card->text(0), card->text(1), {}};
        const QString path = file->text(1);
        // The file is stamped at the moment of choosing, so the stored modified time is the file's
        // time now rather than its time at the search.
        const app::FileFingerprint now = app::fileStamp(path);
        // An empty result means the catalogue relinked nothing. The card row then stays in the
        // list so the user can still open the card.
        if (catalogue::relinkCards({relinkTo(missing, {path, now})}).isEmpty()) {
            app::inform(Title,
                        QStringLiteral("PhotoCard %1 was not relinked: its own image is back, or it names another "
                                       "file by now.")
                            .arg(missing.photoId));
            return;
        }
        // Deleting the card row also deletes its candidate rows. The current row changes with it,
        // so the buttons are checked again.
        delete card;
        updateButtons();
    });
}

void FindMissingWindow::openChosen()
{
    const QString id = chosenCard(*m_choices);
    // Does nothing when no card row is chosen or no OpenCard callback was given.
    if (!id.isEmpty() && m_openCard)
        data::ReportFailures(Area, [&] { m_openCard(id); });
}

void FindMissingWindow::updateButtons()
{
    const QTreeWidgetItem *item = m_choices->currentItem();
    // Relink is enabled only on a candidate row, the same rule relinkChosen checks.
    m_relink->setEnabled(item && item->parent());
}

void FindMissingWindow::rewritePrefix()
{
    data::ReportFailures(Area, [this] {
        QList<catalogue::CardLink> links;
        // The plan sees the link of every fingerprinted card, not only the cards the last search
        // found missing.
        for (const catalogue::FingerprintedCard &card : catalogue::fingerprintedCards())
            links.append(card.link);
        const QString from = m_oldFolder->text().trimmed(), to = m_newFolder->text().trimmed();
        const PrefixRewrite plan = planPrefixRewrite(links, from, to);
        // planPrefixRewrite returns an empty plan for an empty box or two equal folders, so this
        // message also covers those cases.
        if (plan.under == 0) {
            app::inform(Title, QStringLiteral("No PhotoCard is linked to an image under \"%1\".").arg(from));
            return;
        }
        // The counts add up: under equals working plus relinks plus notFound. For example, 10
        // under the folder may split into 3 working, 6 to relink and 1 not found.
        const QString counts = QStringLiteral("%1 PhotoCards are linked to images under \"%2\".\r"
                                              "%3 of their images are found under \"%4\" and can be relinked.\r"
                                              "%5 still work where they are and stay.\r"
                                              "%6 are not under the new folder either and stay.")
                                   .arg(plan.under)
                                   .arg(from)
                                   .arg(plan.relinks.size())
                                   .arg(to)
                                   .arg(plan.working)
                                   .arg(plan.notFound);
        // When nothing can be relinked, only the counts are shown and no question is asked.
        if (plan.relinks.isEmpty()) {
            app::inform(Title, counts);
            return;
        }
        // The default answer is No, so pressing Enter does not rewrite any links.
        if (!app::askYesNo(Title, counts + QStringLiteral("\r\rRelink %1 PhotoCards?").arg(plan.relinks.size()),
                           app::Answer::No))
            return;
        const int relinked = int(catalogue::relinkCards(plan.relinks).size());
        // arg(from, to) fills %2 and %3, the lowest markers left after %1.
        m_summary->setText(QStringLiteral("%1 PhotoCards relinked from \"%2\" to \"%3\".").arg(relinked).arg(from, to));
    });
}

} // namespace snv::intake

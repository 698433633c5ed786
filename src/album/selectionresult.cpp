/*
 * Turns the counts of a Build Album search (photos found, already in the album's list, common to
 * both, found without an occasion) into every text of the result dialog, and picks one of three
 * forms. describeResult starts from the full form; describeOldList adds the comparison with an
 * existing list, and reduceForm drops the add and overwrite options when only a yes/no question or
 * a notice is needed. The dialog only lays those texts out, hiding parts by form, and records an
 * answer only in choose(), so a cancelled dialog leaves answer() empty.
 */
#include "selectionresult.h"

#include "ui/help.h"
#include "ui/helpcontext.h"
#include "ui/windowplacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace snv::album {

namespace {

constexpr int PlacementNumber = 25;

QString plain(qint64 n)
{
    return QString::number(n);
}

// The reduced forms: the options go; a new set or a shorter list asks "Save search", a set
// that changes nothing is only told.
void reduceForm(ResultTexts &t, const catalogue::BuildCounts &c)
{
    t.chooseOption = QStringLiteral("Save search");
    t.ok = QStringLiteral("Yes");
    t.cancel = QStringLiteral("No");
    t.form = ResultForm::Question;
    // Worked cases: found 4, common 4, existing 6 stays a question (overwriting would drop 2
    // photos); found 4, common 4, existing 4, or found 0, falls through to the notice whose only
    // button reads OK.
    if (c.found != 0 && (c.found != c.common || c.existing != c.common))
        return;
    t.form = ResultForm::Acknowledgement;
    t.cancel = QStringLiteral("OK");
}

// Called only when the album already has a list (existing is not 0); fills the original-search
// column and the new-search status line from how found and common compare.
void describeOldList(ResultTexts &t, const catalogue::BuildCounts &c)
{
    const qint64 found = c.found, existing = c.existing, common = c.common;
    t.originalSearch[0] = strForm(existing) + QStringLiteral(" Photo");
    QString status;
    if (found > 0) {
        if (common != found) {
            if (common == 1) {
                status = QStringLiteral("One already exist");
                if (existing == 1)
                    t.originalSearch[1] = QStringLiteral("In the new search");
            } else if (common >= 2) {
                status = strForm(common) + QStringLiteral(" of them already exist");
                if (existing - common > 0) {
                    t.originalSearch[1] = strForm(common) + QStringLiteral(" Photo in the new search");
                    t.originalSearch[2] =
                        strForm(existing - common) + QStringLiteral(" Photo don't match the new search");
                } else {
                    t.originalSearch[1] = QStringLiteral(" All of them in the new search");
                    t.originalSearch[2].clear();
                }
            } else {
                // Here common is below 1: none of the found photos are on the list yet. The third
                // new-search line is hidden; it still gets text below, but the label stays out of
                // sight.
                status = found == 1 ? QStringLiteral("New") : QStringLiteral("All new");
                t.newSearchLine3Shown = false;
                t.originalSearch[1].clear();
                t.originalSearch[2].clear();
            }
        } else {
            // Every found photo is already on the list.
            status = common < 2 ? QStringLiteral("Already exist") : QStringLiteral("They all exist");
        }
    }
    t.newSearch[1] = status;
    // With nothing found the status stays empty and the form chosen by describeResult is kept.
    if (found <= 0)
        return;
    if (found != common) {
        // Some photos are new, e.g. found 7, common 2 gives " 5 New photo", and the full form with
        // both options stays.
        t.newSearch[2] = strForm(found - common) + QStringLiteral(" New photo");
        return;
    }
    // All found photos are already listed: an equal-sized list is the same set and gives the
    // notice, while a longer list gives a question whose Yes overwrites the list down to the found
    // photos.
    if (found == existing) {
        t.originalSearch[1] = QStringLiteral("Same photo set");
        reduceForm(t, c);
    } else {
        t.originalSearch[1].clear();
        reduceForm(t, c);
        t.ok = QStringLiteral("Overrwrite ?");
    }
    t.newSearch[2].clear();
    t.originalSearch[2].clear();
}

// Creates one label in the grid, visible or hidden from the start, and returns it so the caller
// can name it.
QLabel *line(QGridLayout *grid, int row, int column, const QString &text, bool shown = true)
{
    auto *label = new QLabel(text);
    label->setVisible(shown);
    grid->addWidget(label, row, column);
    return label;
}

} // namespace

QString strForm(qint64 n)
{
    return n >= 0 ? QLatin1Char(' ') + plain(n) : plain(n);
}

// The full form is the starting point; only the reductions below change it. The option texts are
// always built, even when the form hides them.
ResultTexts describeResult(const catalogue::BuildCounts &c)
{
    ResultTexts t;
    t.chooseOption = QStringLiteral("Choose option:");
    t.ok = QStringLiteral("OK");
    t.cancel = QStringLiteral("Cancel");
    t.newSearch[0] =
        c.found == 0 ? QStringLiteral("No match") : strForm(c.found) + QStringLiteral(" Photo found in total");
    if (c.found > 0 && c.withoutOccasion > 0)
        t.newSearch[0] += QStringLiteral(" (%1 without an occasion)").arg(c.withoutOccasion);
    // With nothing found reduceForm gives the notice; describeOldList, if it runs next, returns
    // before changing the form because found is 0.
    if (c.found == 0)
        reduceForm(t, c);
    if (c.existing == 0) {
        t.originalSearch[0] = QStringLiteral("NON");
        // No list yet but photos found: only a yes/no question to save the search remains.
        if (c.found > 0)
            reduceForm(t, c);
    } else {
        describeOldList(t, c);
    }
    // Worked case: existing 10, found 6, common 4 gives Add " 12" (6 kept, 4 matching, 2 new) and
    // Overwrite 6 (4 existing plus 2 new).
    t.option1 = QStringLiteral("Add to the original list and you will have ") + strForm(c.existing + c.found - c.common)
        + QStringLiteral(" photo in total :");
    t.option1Lines = {plain(c.existing - c.common)
                          + QStringLiteral(" from previous search, that don't match the new search, plus"),
                      plain(c.common) + QStringLiteral(" that match's the new search and"),
                      plain(c.found - c.common) + QStringLiteral(" new photo")};
    t.option2 = QStringLiteral("Overwrite the original list and you will have ") + plain(c.found)
        + QStringLiteral(" photo in total");
    t.option2Lines = {plain(c.common) + QStringLiteral(" photo that already exist and"),
                      plain(c.found - c.common) + QStringLiteral(" photo that wasn't on the original list")};
    return t;
}

SelectionResultDialog::SelectionResultDialog(const catalogue::BuildCounts &counts, QWidget *parent)
    : QDialog(parent), m_texts(describeResult(counts))
{
    setObjectName(QStringLiteral("frmSelectionResult"));
    setWindowTitle(QStringLiteral("Selection Result"));
    ui::installWindowPlacement(this, PlacementNumber, ui::Placement::Position);
    ui::installHelpKey(this, ui::helpcontext::SearchResult);
    const ResultTexts &t = m_texts;
    const bool full = t.form == ResultForm::Full;

    auto *lines = new QGridLayout;
    line(lines, 0, 0, QStringLiteral("New search:"));
    line(lines, 0, 1, QStringLiteral("Original search:"));
    for (int i = 0; i < 3; ++i) {
        // The third new-search label is hidden only when describeOldList found every photo new.
        line(lines, i + 1, 0, t.newSearch[size_t(i)], i < 2 || t.newSearchLine3Shown)
            ->setObjectName(QStringLiteral("lblNewSearch%1").arg(i + 1));
        line(lines, i + 1, 1, t.originalSearch[size_t(i)])
            ->setObjectName(QStringLiteral("lblOriginalSearch%1").arg(i + 1));
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lines);
    auto *choose = new QLabel(t.chooseOption);
    choose->setObjectName(QStringLiteral("lblChooseOption"));
    // In the question form this label shows reduceForm's "Save search"; the notice hides it and
    // OK, leaving the Cancel button, relabelled OK, as the only button.
    choose->setVisible(t.form != ResultForm::Acknowledgement);
    layout->addWidget(choose);

    m_option1 = new QRadioButton(t.option1);
    m_option2 = new QRadioButton(t.option2);
    auto *options = new QWidget;
    options->setVisible(full);
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(m_option1);
    for (const QString &text : t.option1Lines)
        optionLayout->addWidget(new QLabel(QStringLiteral("    ") + text));
    optionLayout->addWidget(m_option2);
    for (const QString &text : t.option2Lines)
        optionLayout->addWidget(new QLabel(QStringLiteral("    ") + text));
    layout->addWidget(options);

    m_ok = new QPushButton(t.ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setVisible(t.form != ResultForm::Acknowledgement);
    m_ok->setEnabled(!full); // the full form waits for a choice
    m_cancel = new QPushButton(t.cancel);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter keeps the album's list: the question that would overwrite it stands on No.
    if (t.form == ResultForm::Acknowledgement || (t.form == ResultForm::Question && counts.existing > 0)) {
        // Without this, OK could still become the default when it takes focus, and Enter would
        // press it.
        m_ok->setAutoDefault(false);
        m_cancel->setDefault(true);
        m_cancel->setFocus();
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    for (QRadioButton *option : {m_option1, m_option2})
        connect(option, &QRadioButton::toggled, m_ok, [this] { m_ok->setEnabled(true); });
    connect(m_ok, &QPushButton::clicked, this, &SelectionResultDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectionResultDialog::choose()
{
    // The question form has no options: its Yes and "Overrwrite ?" overwrite.
    m_answer = m_option1->isChecked() ? catalogue::BuildAnswer::Add : catalogue::BuildAnswer::Overwrite;
    accept();
}

} // namespace snv::album

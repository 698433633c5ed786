// The selection-result dialog (frmSelectionResult) that ends Build Album: the counts of the new
// search against the album's list, and the choice to add the new photos, overwrite the list,
// or leave it. It writes nothing; Build Album carries out the answer.
#pragma once

#include "catalogue/albums.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace snv::album {

enum class ResultForm {
    Full,            // add, overwrite, Cancel
    Question,        // "Save search": Yes overwrites, No
    Acknowledgement, // OK only
};

// Every text of the dialog for one set of counts.
struct ResultTexts {
    ResultForm form = ResultForm::Full;
    std::array<QString, 3> newSearch; // lblNewSearch 1 to 3
    bool newSearchLine3Shown = true;
    std::array<QString, 3> originalSearch; // lblOriginalSearch 1 to 3
    QString chooseOption;                  // lblChooseOption (hidden in the acknowledgement form)
    QString option1;                       // optChoose 1
    std::array<QString, 3> option1Lines;   // lblOption1 1 to 3
    QString option2;                       // optChoose 2
    std::array<QString, 2> option2Lines;   // lblOption2 1 and 2
    QString ok;                            // cmdOK (hidden in the acknowledgement form)
    QString cancel;                        // cmdCancel
};

ResultTexts describeResult(const catalogue::BuildCounts &counts);

// A number with a blank in front when it is not negative (" 12", "-3").
QString strForm(qint64 n);

class SelectionResultDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectionResultDialog(const catalogue::BuildCounts &counts, QWidget *parent = nullptr);

    const ResultTexts &texts() const { return m_texts; }
    // After the dialog closed: Add, Overwrite, or nothing.
    std::optional<catalogue::BuildAnswer> answer() const { return m_answer; }

    QRadioButton *addOption() const { return m_option1; }
    QRadioButton *overwriteOption() const { return m_option2; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void choose();

    ResultTexts m_texts;
    std::optional<catalogue::BuildAnswer> m_answer;
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace snv::album

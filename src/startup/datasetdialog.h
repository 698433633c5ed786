// The data-set dialog: the only way past a missing data set. Locate opens an existing one, New
// creates one from the template; leaving the dialog any other way ends the program.
#pragma once

#include <QDialog>

class QLabel;

namespace snv::startup {

class DataSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataSetDialog(QWidget *parent = nullptr);

    void UserInfo(bool firstUse);

public Q_SLOTS:
    void locate();
    void createNew();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    std::optional<QString> chooseDataSetFile(bool save, const QString &title);
    void finish();

    QLabel *m_info;
    bool m_cursorSet = false;
};

QString dataSetInfoText(bool firstUse, const QString &dataPath);

// Creates "Snapvale.cfg" from the template in ctx().dataPath (an existing one is kept), stores
// the folder as the data path and opens it. False, with the failure told, when it could not.
bool CreateAndOpenDataSet();

} // namespace snv::startup

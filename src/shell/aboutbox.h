// The about box: name, version and what the program does, and the system information tool.
#pragma once

#include <QDialog>

namespace snv::shell {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Starts the platform's system information tool, or says none is available.
    static void StartSysInfo();
};

QString versionText(); // "Version 1.2.7001"

} // namespace snv::shell

// The help window ("frmHelp"): a browser over the help pages with contents, back and forward.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace snv {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &folder);
    // `page` is relative to the help folder and may carry a "#anchor".
    void showPage(const QString &page);

private:
    QString m_folder;
    QTextBrowser *m_browser;
};

} // namespace snv

#include "help.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextStream>

namespace snv::ui {

namespace {

constexpr int ContentsTopic = 0;

// topics.ini: "number = page" lines; blank lines, [sections] and ;/# comments are skipped.
QHash<int, QString> readTopics(const QString &path)
{
    QHash<int, QString> topics;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return topics;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool isNumber = false;
        const int number = line.left(eq).trimmed().toInt(&isNumber);
        if (eq > 0 && isNumber)
            topics.insert(number, line.mid(eq + 1).trimmed());
    }
    return topics;
}

// Gives the help window back its own place as soon as the modal dialog it was lent to hides.
class HelpOwnerWatch : public QObject {
public:
    HelpOwnerWatch(QWidget *owner, QWidget *help) : QObject(owner), m_help(help) { owner->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide || !m_help || m_help->parentWidget() != watched)
            return false;
        const bool shown = m_help->isVisible();
        m_help->setParent(nullptr, m_help->windowFlags() | Qt::Window);
        if (shown)
            m_help->show();
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_help;
};

void showHelpPage(const QString &page)
{
    const QString folder = helpFolder();
    if (!QFileInfo::exists(folder + page.section(QLatin1Char('#'), 0, 0))) {
        app::inform(app::ctx().appTitle, QStringLiteral("The help pages are missing from %1.").arg(folder),
                    app::Icon::Warning);
        return;
    }
    auto *window = qobject_cast<HelpWindow *>(app::ctx().helpWindow.data());
    if (!window) {
        window = new HelpWindow(folder); // no owner: help stays open beside any window
        app::ctx().helpWindow = window;
    }
    // Over a modal dialog help belongs to the dialog, or it would open behind it and take no
    // keys or clicks; when the dialog goes, help stays open on its own.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window->parentWidget() && modal != window) {
        window->setParent(modal, window->windowFlags() | Qt::Window);
        new HelpOwnerWatch(modal, window);
    }
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QString helpFolder()
{
    const QString program = app::ctx().programFolder.isEmpty() ? app::locateProgramFolder() : app::ctx().programFolder;
    return QDir(program).filePath(QStringLiteral("help")) + QLatin1Char('/');
}

QString helpPageFor(int contextId)
{
    const QHash<int, QString> topics = readTopics(helpFolder() + QStringLiteral("topics.ini"));
    const QString contents = topics.value(ContentsTopic, QStringLiteral("contents.html"));
    return topics.value(contextId, contents);
}

void ShowHelpTopic(int contextId)
{
    showHelpPage(helpPageFor(contextId));
}

void ShowHelpContents()
{
    showHelpPage(helpPageFor(ContentsTopic));
}

void SetHelpContext(QWidget *window, int contextId)
{
    window->setProperty("helpContext", contextId);
}

int HelpContextOf(const QWidget *window)
{
    return window->property("helpContext").toInt();
}

void installHelpKey(QWidget *window, int contextId)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    // Read when pressed: a window that shows more than one thing changes its topic (SetHelpContext).
    QObject::connect(key, &QShortcut::activated, window, [window] { ShowHelpTopic(HelpContextOf(window)); });
    SetHelpContext(window, contextId);
}

} // namespace snv::ui

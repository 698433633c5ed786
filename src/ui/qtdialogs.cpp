/*
 * Implements app::Dialogs with Qt: each request becomes a QMessageBox, QInputDialog, QFileDialog
 * or PasswordDialog shown modally over the active window. The result is turned back into app
 * types, with nullopt for a cancelled input, file or password. The helpers map app icons and
 * answers onto Qt, add a Help button that leaves the box open, widen boxes with long titles and
 * fill a file dialog from a FileRequest. installQtDialogs registers one static instance as the
 * default.
 */
#include "qtdialogs.h"

#include "ui/filterlist.h"
#include "ui/help.h"
#include "ui/passworddialog.h"
#include "ui/windowplacement.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace snv::ui {

namespace {

QMessageBox::Icon qtIcon(app::Icon icon)
{
    switch (icon) {
    case app::Icon::Information:
        return QMessageBox::Information;
    case app::Icon::Question:
        return QMessageBox::Question;
    case app::Icon::Warning:
        return QMessageBox::Warning;
    case app::Icon::Critical:
        return QMessageBox::Critical;
    case app::Icon::None:
        break;
    }
    // Icon::None, and any value not listed, gives a box without an icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(app::Answer answer)
{
    switch (answer) {
    case app::Answer::Ok:
        return QMessageBox::Ok;
    case app::Answer::Cancel:
        return QMessageBox::Cancel;
    case app::Answer::Yes:
        return QMessageBox::Yes;
    case app::Answer::No:
        return QMessageBox::No;
    case app::Answer::Retry:
        return QMessageBox::Retry;
    case app::Answer::Save:
        return QMessageBox::Save;
    case app::Answer::Discard:
        return QMessageBox::Discard;
    case app::Answer::YesToAll:
        return QMessageBox::YesToAll;
    case app::Answer::NoToAll:
        return QMessageBox::NoToAll;
    }
    // Only reached for a value outside the listed answers, which then shows as OK.
    return QMessageBox::Ok;
}

// The answer a box closed without a button click stands for: its last (cancelling) button.
app::Answer answerOf(const QMessageBox &box, const QList<app::Answer> &answers)
{
    for (app::Answer answer : answers)
        if (box.clickedButton() == box.button(qtButton(answer)))
            return answer;
    // Buttons are matched through their Qt standard button. When none was clicked (Escape or the
    // close button), the last answer is taken, so the list must not be empty here.
    return answers.last();
}

// Help opens the topic without closing the box, as it did in the message boxes of old.
void addHelpButton(QMessageBox &box, int helpContext)
{
    QAbstractButton *help = box.addButton(QMessageBox::Help);
    // Drops every existing connection of the button's clicked signal, including the box's own that
    // would end the dialog, so that only the topic opens.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QAbstractButton::clicked, help, [helpContext] { ShowHelpTopic(helpContext); });
}

// A short message under a long title makes a narrow box, whose title bar the window manager then
// cuts short ("Delet… Card"). The box is made wide enough for its title and the title bar's
// own icon and buttons.
void makeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = TitleBarWidth(box.windowTitle(), box.font());
    // A new full-width row below all others: its fixed height of zero adds no space, while its
    // width sets the box's minimum width.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void setUpFileDialog(QFileDialog &dialog, const app::FileRequest &request)
{
    dialog.setWindowTitle(request.title);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (request.mode == app::FileMode::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return;
    }
    const bool save = request.mode == app::FileMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Overwrite confirmation is turned off unless the request asks for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based and is clamped into range. Example: with 3 filters, index 0 picks
        // the first and index 5 picks the third.
        dialog.selectNameFilter(filters.at(std::clamp(request.filterIndex, 1, int(filters.size())) - 1));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

} // namespace

QString WithPlainLineEnds(QString text)
{
    // CR LF is replaced first so that it becomes one LF, not two. Example: "a\r\nb\rc" becomes
    // "a\nb\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

int TitleBarWidth(const QString &title, const QFont &font)
{
    // Title bars often use a bold, larger font than the box; leave room for that as well.
    QFont bold(font);
    bold.setBold(true);
    // The text is measured 15% larger and bold, so the width errs on the wide side.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    // A fixed pixel allowance for the title bar's icon and buttons, added to the measured title.
    constexpr int iconAndButtons = 160;
    return QFontMetrics(bold).horizontalAdvance(title) + iconAndButtons;
}

app::Answer QtDialogs::message(const app::MessageRequest &request)
{
    QMessageBox box(qtIcon(request.icon), request.title, WithPlainLineEnds(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    openClearOfToolbar(&box);
    const QList<app::Answer> answers = app::answersOf(request.buttons);
    for (app::Answer answer : answers)
        box.addButton(qtButton(answer));
    const app::Answer preferred = app::defaultAnswerOf(request);
    // The preferred answer becomes the default only when its button was added; otherwise button()
    // returns null and no default is set.
    if (QAbstractButton *button = box.button(qtButton(preferred)))
        box.setDefaultButton(qobject_cast<QPushButton *>(button));
    // A help context of 0 means the box gets no Help button.
    if (request.helpContext != 0)
        addHelpButton(box, request.helpContext);
    makeRoomForTitle(box);
    box.exec();
    return answerOf(box, answers);
}

std::optional<QString> QtDialogs::input(const app::InputRequest &request)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), request.title, WithPlainLineEnds(request.prompt),
                              QLineEdit::Normal, request.defaultText, &ok);
    // ok is false when the user cancels, which gives nullopt even if text was typed.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtDialogs::chooseFile(const app::FileRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow());
    setUpFileDialog(dialog, request);
    // Both a rejected dialog and an empty selection give nullopt; otherwise only the first file is
    // returned, with native separators.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtDialogs::password(const app::PasswordRequest &request)
{
    PasswordDialog dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

void installQtDialogs()
{
    // A function-local static, built on the first call and living until the program ends.
    static QtDialogs qtDialogs;
    app::setDefaultDialogs(&qtDialogs);
    installWindowRegistry();
}

} // namespace snv::ui

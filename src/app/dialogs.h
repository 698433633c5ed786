// The one seam through which the program asks the user anything: message boxes, questions,
// text input, file choosers and password prompts. The Qt implementation shows real dialogs;
// tests install a scripted one that returns planned answers and records each request.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace snv::app {

enum class Icon { None, Information, Question, Warning, Critical };
// YesNoToAll: Yes, Yes to All, No, No to All, for one question asked of many things in a row.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, SaveDiscardCancel, YesNoToAll };
enum class Answer { Ok, Cancel, Yes, No, Retry, Save, Discard, YesToAll, NoToAll };

struct MessageRequest {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultAnswer; // first button when not set
    int helpContext = 0;                 // not 0: the box also offers Help, opening this help topic
};

struct InputRequest {
    QString title;
    QString prompt;
    QString defaultText;
};

enum class FileMode { Open, Save, Folder };

struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString filter; // "Description|*.a;*.b|Other|*.c" as the callers build it
    int filterIndex = 1;
    QString folder;                // starting folder, empty for the current one
    QString fileName;              // proposed file name
    QString defaultSuffix;         // added to a typed name that has no extension
    bool confirmOverwrite = false; // Save: ask before choosing an existing file
};

enum class PasswordMode { Verify, NewPassword };

struct PasswordRequest {
    PasswordMode mode = PasswordMode::Verify;
    QString title;
    QString prompt;
};

// The buttons' answers in the order they are shown, and the one Enter gives.
QList<Answer> answersOf(Buttons buttons);
Answer defaultAnswerOf(const MessageRequest &request);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageRequest &request) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    virtual std::optional<QString> chooseFile(const FileRequest &request) = 0;
    // Verify: the entered text; NewPassword: the new text, already confirmed by a second entry.
    virtual std::optional<QString> password(const PasswordRequest &request) = 0;
};

// The process-wide dialog implementation (the Qt one unless a test installed another).
Dialogs &dialogs();
// Installs `d` (not owned) and returns the previous one; nullptr restores the default.
Dialogs *setDialogs(Dialogs *d);
// The default implementation is set by the widget layer at start.
void setDefaultDialogs(Dialogs *d);

// Shorthand for the common "message with OK" and "Yes/No question" forms.
void inform(const QString &title, const QString &text, Icon icon = Icon::Information);
bool askYesNo(const QString &title, const QString &text, Answer defaultAnswer = Answer::Yes,
              Icon icon = Icon::Question);
// Every question before deleting or overwriting something: No, which keeps it, is the default,
// so Enter pressed out of habit loses nothing.
bool askBeforeDestroying(const QString &title, const QString &text, Icon icon = Icon::Question);

} // namespace snv::app

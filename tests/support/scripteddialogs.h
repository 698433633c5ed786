// Dialogs for tests: each request is recorded, and answered from a queue of planned answers.
// A request with no planned answer fails the running test, and so do planned answers left unused
// when the dialogs go (the test environment drops them in each test's cleanup).
#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QVariant>
#include <deque>

namespace snv::test {

struct AskedDialog {
    enum class Kind { Message, Input, File, Password } kind;
    app::MessageRequest message;
    app::InputRequest input;
    app::FileRequest file;
    app::PasswordRequest password;
    bool busy = false; // the hourglass pointer was showing when it was asked
};

class ScriptedDialogs : public app::Dialogs {
public:
    ScriptedDialogs();           // installs itself
    ~ScriptedDialogs() override; // restores the previous implementation; checks every answer was used

    // Planned answers, used in order. An empty optional answers "cancelled".
    void answer(app::Answer a);
    void answerText(const std::optional<QString> &text);
    // The next message is answered as Enter answers it: by its default button.
    void pressEnter();

    app::Answer message(const app::MessageRequest &request) override;
    std::optional<QString> input(const app::InputRequest &request) override;
    std::optional<QString> chooseFile(const app::FileRequest &request) override;
    std::optional<QString> password(const app::PasswordRequest &request) override;

    const QList<AskedDialog> &asked() const { return m_asked; }
    // Text of the last message box, or empty text.
    QString lastMessage() const;
    QString lastTitle() const;
    bool allAnswersUsed() const { return m_answers.empty(); }
    // Forgets the dialogs asked so far; every planned answer must have been used.
    void clear();

private:
    QVariant next(const QString &what);
    void checkAllAnswersUsed() const;

    QList<AskedDialog> m_asked;
    std::deque<QVariant> m_answers;
    app::Dialogs *m_previous = nullptr;
};

} // namespace snv::test

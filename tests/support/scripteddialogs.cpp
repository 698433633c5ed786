/*
 * Stands in for the program's dialogs while a test runs. Each request is appended to m_asked, then
 * answered from the front of m_answers. An answer is an int for a message button or the Enter
 * marker, a string, or an invalid QVariant for cancel. next is the single place that takes an
 * answer, and it records whether the wait cursor was up. Leftover answers are reported when the
 * queue is cleared or the object goes away.
 */
#include "scripteddialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStringList>

#include <QTest>
#include <stdexcept>

namespace snv::test {

namespace {
// An optional text packed in a QVariant: invalid = cancelled.
QVariant packText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}
// Stored as an int beside the planned buttons, and recognised in message.
constexpr int EnterKey = -1; // a planned answer that stands for the default button
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = app::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    app::setDialogs(m_previous);
    checkAllAnswersUsed();
}

// A planned answer nobody asked for is a question the program no longer asks: the test's idea of
// the program is wrong, or the program skipped a step. (A test that failed already may have
// stopped before its dialogs.)
void ScriptedDialogs::checkAllAnswersUsed() const
{
    if (m_answers.empty() || QTest::currentTestFailed())
        return;
    QStringList unused;
    for (const QVariant &answer : m_answers)
        unused << (!answer.isValid()                       ? QStringLiteral("cancelled")
                       : answer.typeId() == QMetaType::Int ? QStringLiteral("Answer(%1)").arg(answer.toInt())
                                                           : QLatin1Char('"') + answer.toString() + QLatin1Char('"'));
    const QString text = QStringLiteral("Planned dialog answers left unused after %1 dialog(s): %2")
                             .arg(m_asked.size())
                             .arg(unused.join(QStringLiteral(", ")));
    // Outside a test function, as in a destructor after the last test, there is nothing to fail,
    // so the program is stopped.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    else
        qFatal("%s", qPrintable(text));
}

void ScriptedDialogs::answer(app::Answer a)
{
    m_answers.push_back(QVariant::fromValue(int(a)));
}

void ScriptedDialogs::pressEnter()
{
    m_answers.push_back(QVariant::fromValue(EnterKey));
}

void ScriptedDialogs::answerText(const std::optional<QString> &text)
{
    m_answers.push_back(packText(text));
}

void ScriptedDialogs::clear()
{
    checkAllAnswersUsed();
    m_asked.clear();
    m_answers.clear();
}

QVariant ScriptedDialogs::next(const QString &what)
{
    // Each caller appends its request before calling, so last() is the dialog being asked now.
    if (!m_asked.isEmpty()) {
        const QCursor *pointer = QGuiApplication::overrideCursor();
        m_asked.last().busy = pointer && pointer->shape() == Qt::WaitCursor;
    }
    if (m_answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected dialog: ") + what), __FILE__, __LINE__);
        // Throwing stops the code under test, which would otherwise go on with an answer nobody
        // planned.
        throw std::runtime_error("unexpected dialog: " + what.toStdString());
    }
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

app::Answer ScriptedDialogs::message(const app::MessageRequest &request)
{
    AskedDialog asked{AskedDialog::Kind::Message, request, {}, {}, {}};
    m_asked << asked;
    const int planned = next(request.title + QStringLiteral(": ") + request.text).toInt();
    // The Enter marker becomes the request's own default answer.
    return planned == EnterKey ? app::defaultAnswerOf(request) : app::Answer(planned);
}

std::optional<QString> ScriptedDialogs::input(const app::InputRequest &request)
{
    m_asked << AskedDialog{AskedDialog::Kind::Input, {}, request, {}, {}};
    const QVariant v = next(request.title + QStringLiteral(": ") + request.prompt);
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<QString> ScriptedDialogs::chooseFile(const app::FileRequest &request)
{
    m_asked << AskedDialog{AskedDialog::Kind::File, {}, {}, request, {}};
    const QVariant v = next(QStringLiteral("file dialog ") + request.title);
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<QString> ScriptedDialogs::password(const app::PasswordRequest &request)
{
    m_asked << AskedDialog{AskedDialog::Kind::Password, {}, {}, {}, request};
    const QVariant v = next(QStringLiteral("password prompt ") + request.title);
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

QString ScriptedDialogs::lastMessage() const
{
    // Searches from the newest, skipping input, file and password requests.
    for (auto it = m_asked.crbegin(); it != m_asked.crend(); ++it)
        if (it->kind == AskedDialog::Kind::Message)
            return it->message.text;
    return {};
}

QString ScriptedDialogs::lastTitle() const
{
    for (auto it = m_asked.crbegin(); it != m_asked.crend(); ++it)
        if (it->kind == AskedDialog::Kind::Message)
            return it->message.title;
    return {};
}

} // namespace snv::test

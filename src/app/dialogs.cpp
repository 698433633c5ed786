/*
 * Maps each button set to its answers and sends every question to one process-wide dialog
 * implementation. An installed implementation is used first, then the default one. The shorthand
 * helpers build a MessageRequest and pass it through dialogs(), so a scripted implementation sees
 * exactly the requests the real dialogs would.
 */
#include "dialogs.h"

#include "appcontext.h"

#include <stdexcept>

namespace snv {

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    case Buttons::SaveDiscardCancel:
        return {Answer::Save, Answer::Discard, Answer::Cancel};
    case Buttons::YesNoToAll:
        return {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll};
    }
    // Reached only for a Buttons value outside the listed cases, which then offers a lone Ok.
    return {Answer::Ok};
}

Answer defaultAnswerOf(const MessageRequest &request)
{
    // With no default set, the first listed answer is used: YesNoCancel gives Yes, and
    // SaveDiscardCancel gives Save.
    return request.defaultAnswer.value_or(answersOf(request.buttons).first());
}

Dialogs &dialogs()
{
    // setDialogs(nullptr) clears the installed implementation, so the default one answers again.
    Dialogs *d = ctx().installedDialogs ? ctx().installedDialogs : ctx().defaultDialogs;
    if (!d)
        throw std::logic_error("no dialog implementation installed");
    return *d;
}

Dialogs *setDialogs(Dialogs *d)
{
    Dialogs *previous = ctx().installedDialogs;
    ctx().installedDialogs = d;
    return previous;
}

void setDefaultDialogs(Dialogs *d)
{
    ctx().defaultDialogs = d;
}

void inform(const QString &title, const QString &text, Icon icon)
{
    dialogs().message({.title = title, .text = text, .icon = icon, .buttons = Buttons::Ok});
}

bool askYesNo(const QString &title, const QString &text, Answer defaultAnswer, Icon icon)
{
    // Any answer other than Yes counts as false, including Cancel or one planned by a scripted
    // implementation.
    return dialogs().message(
               {.title = title, .text = text, .icon = icon, .buttons = Buttons::YesNo, .defaultAnswer = defaultAnswer})
        == Answer::Yes;
}

bool askBeforeDestroying(const QString &title, const QString &text, Icon icon)
{
    return askYesNo(title, text, Answer::No, icon);
}

} // namespace snv

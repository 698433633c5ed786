#include "dialogs.h"

#include <stdexcept>

namespace snv {

namespace {
Dialogs *defaultDialogs = nullptr;
Dialogs *installed = nullptr;
} // namespace

Dialogs &dialogs()
{
    Dialogs *d = installed ? installed : defaultDialogs;
    if (!d)
        throw std::logic_error("no dialog implementation installed");
    return *d;
}

Dialogs *setDialogs(Dialogs *d)
{
    Dialogs *previous = installed;
    installed = d;
    return previous;
}

void setDefaultDialogs(Dialogs *d) { defaultDialogs = d; }

void inform(const QString &title, const QString &text, Icon icon)
{
    dialogs().message({.title = title, .text = text, .icon = icon, .buttons = Buttons::Ok});
}

bool askYesNo(const QString &title, const QString &text, Answer defaultAnswer, Icon icon)
{
    return dialogs().message({.title = title, .text = text, .icon = icon, .buttons = Buttons::YesNo,
                              .defaultAnswer = defaultAnswer})
        == Answer::Yes;
}

} // namespace snv

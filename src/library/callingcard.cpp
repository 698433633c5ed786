#include "callingcard.h"

#include "app/appcontext.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace snv::library {

namespace {

struct Registered {
    QPointer<QWidget> window;
    CallingCard *card = nullptr;
};

QHash<QString, Registered> &registry()
{
    static QHash<QString, Registered> cards;
    return cards;
}

QString &chosenWindow()
{
    static QString name;
    return name;
}

} // namespace

void registerCallingCard(QWidget *window, CallingCard *card)
{
    registry().insert(window->objectName(), {window, card});
    ctx().setCallingCard = [](const QString &windowName) { chosenWindow() = windowName; };
}

CallingCard *callingCard()
{
    const QString name = chosenWindow() == PhotoCardWindow ? PhotoCardWindow : AlbumCardWindow;
    const Registered found = registry().value(name);
    return found.window ? found.card : nullptr;
}

} // namespace snv::library

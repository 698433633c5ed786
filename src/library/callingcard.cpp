#include "callingcard.h"

#include "app/appcontext.h"

#include <QWidget>

namespace snv::library {

void registerCallingCard(QWidget *window, CallingCard *card)
{
    Q_ASSERT(dynamic_cast<CallingCard *>(window) == card);
    ctx().callingCards.insert(window->objectName(), window);
    ctx().setCallingCard = [](const QString &windowName) { ctx().callingCard = windowName; };
}

CallingCard *callingCard()
{
    const QString name = ctx().callingCard == PhotoCardWindow ? PhotoCardWindow : AlbumCardWindow;
    return dynamic_cast<CallingCard *>(ctx().callingCards.value(name).data());
}

} // namespace snv::library

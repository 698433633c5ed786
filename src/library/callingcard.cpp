/*
 * Keeps a registry of card windows by objectName in the app context and resolves the caller
 * recorded through setCallingCard to its CallingCard.
 */
#include "callingcard.h"

#include "app/appcontext.h"

#include <QWidget>

namespace snv::library {

void registerCallingCard(QWidget *window, CallingCard *card)
{
    // Debug builds check that `window` and `card` are the same object.
    Q_ASSERT(dynamic_cast<CallingCard *>(window) == card);
    app::ctx().callingCards.insert(window->objectName(), window);
    app::ctx().setCallingCard = [](const QString &windowName) { app::ctx().callingCard = windowName; };
}

CallingCard *callingCard()
{
    const QString name = app::ctx().callingCard == PhotoCardWindow ? PhotoCardWindow : AlbumCardWindow;
    return dynamic_cast<CallingCard *>(app::ctx().callingCards.value(name).data());
}

} // namespace snv::library

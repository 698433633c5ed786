// The card window (PhotoCard or AlbumCard) that receives the names chosen in the people library.
// A card window implements CallingCard, registers itself once, and names itself the caller
// with SetCallingCard("frmPhotoCard") (any other name means the AlbumCard) before opening it.
#pragma once

#include <QString>

class QListWidget;
class QWidget;

namespace snv::library {

class CallingCard {
public:
    virtual ~CallingCard() = default;
    // The card's `lstPeopleName`: entry texts are names, Qt::UserRole holds the numeric PeopleID.
    virtual QListWidget *peopleList() = 0;
};

// Makes `card` reachable under `window`'s objectName for as long as `window` lives, and points
// ctx().setCallingCard (behind SetCallingCard) at this registry.
void registerCallingCard(QWidget *window, CallingCard *card);
// The card chosen by the last SetCallingCard, or null when that window is not loaded.
CallingCard *callingCard();

inline const QString PhotoCardWindow = QStringLiteral("frmPhotoCard");
inline const QString AlbumCardWindow = QStringLiteral("frmAlbumCard");

} // namespace snv::library

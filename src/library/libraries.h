// Entry points of the Occasion and People libraries, each shown modally.
#pragma once

class QWidget;

namespace snv::library {

// The main window's Occasion library command.
void showOccasionLibrary(QWidget *parent);
// The main window's Content library command: the people library without selection.
void showPeopleLibrary(QWidget *parent);
// A card's Content Names Library command: call SetCallingCard with the card's window name
// first; Update replaces the entries of the card's lstPeopleName. Returns true after Update.
bool choosePeople(QWidget *parent);

} // namespace snv::library

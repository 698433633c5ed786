// What PCF export and import share: the data set's key, the file dialogs' folder setting, and the
// card's texts between the PhotoCard window, the file and the catalogue.
#pragma once

#include "catalogue/cardimport.h"
#include "pcf/pcfformat.h"
#include "pcf/pcfreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace snv::photocard {

struct PhotoCardForm;

inline const QString PcfFilter = QStringLiteral("PhotoCard Format|*.pcf|");

// Parameter 239 as the file's bytes; the design's default key when the data set holds none.
QByteArray PcfKey();
// The program's version, whose digits the signature carries.
QString PcfVersion();
// The folder the PCF file dialogs start in, and remembering the folder of a chosen file.
QString PcfFolder();
void RememberPcfFolder(const QString &chosenFile);

// The card's texts as the window shows them (unsaved edits included).
pcf::PcfCard PcfCardFromForm(const PhotoCardForm &form);
// The names of the card's texts that Windows-1252 cannot carry, in file order. Image-only files
// carry only the image's name and folder.
QStringList TextsOutsideCp1252(const pcf::PcfCard &card, bool imageOnly);
// The card read from a file, as the catalogue stores it.
catalogue::ImportedCard ImportedCardFrom(const pcf::PcfCard &card);
// The file's image, unscrambled straight into the image store (after readCard()). `name` in:
// the wanted name ("Untitled" when empty); out: the name the store gave. Returns "@:\Home".
QString StorePcfImage(pcf::PcfReader &reader, QString &name, const QString &pcfFile);

} // namespace snv::photocard

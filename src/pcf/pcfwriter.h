// Writing a PCF file: the card's texts, its image, or both.
#pragma once

#include "pcfformat.h"

class QIODevice;

namespace snv::pcf {

struct PcfExport {
    PcfCard card;
    bool cardTexts = true;      // false: only the image's file name and folder are written
    QString password;           // empty: none
    QIODevice *image = nullptr; // open for reading at its start; null: no image
};

// Writes the whole file to `out`. Texts are converted with toCp1252 (callers ask the user first
// about characters it cannot carry). `version` gives the signature's digits ("1.2.7001").
// Throws PcfError: WriteFailed or ReadFailed (the image) naming the device's error,
// Unscramblable when the key cannot write this size line.
void writePcf(QIODevice &out, const PcfExport &what, QByteArrayView key, const QString &version,
              const Progress &progress = {});

} // namespace snv::pcf

// Windows-1252, the single-byte code page that PCF files carry their texts in. The one place
// where program text (Unicode) and file bytes are converted.
#pragma once

#include <QByteArray>
#include <QString>

namespace snv::pcf {

// True when Windows-1252 has a byte for every character of `text`.
bool fitsCp1252(QStringView text);
// One byte per character; a character that Windows-1252 cannot carry (also one written with two
// UTF-16 units, such as an emoji) becomes a single '?'.
QByteArray toCp1252(QStringView text);
// Bytes 0x80-0x9F as Windows maps them (0x80 is the euro sign); the five bytes Windows leaves
// unassigned keep their own code, so any byte string converts back unchanged.
QString fromCp1252(QByteArrayView bytes);

} // namespace snv::pcf

/*
 * Builds file-dialog filter texts from one fixed table of entries. Entries are chosen either by
 * "Y" flags at table positions or by keywords found in a text. Each entry already ends in "|", so
 * chosen entries are simply appended in table order.
 */
#include "filefilters.h"

#include <QStringList>
#include <array>

namespace snv::app {

namespace {

struct FilterEntry {
    const char *keyword;
    const char *text;
};

// The nine image entries come first, in the order of the flag positions.
constexpr int ImageEntryCount = 9;
// Table order is the output order for both functions. Only the first nine entries can be reached
// by flags, so "txt" and "rtf" are reachable only by keyword.
constexpr std::array<FilterEntry, 11> Entries{{
    {"graphic",
     "All Files(*.gif,*.bmp,*.jpg,*.jpeg,*.ico,*.cur,*.wmf,*.emf)|*.gif;*.bmp;*.jpg;*.jpeg;*.ico;*.cur;*.wmf;*.emf|"},
    {"all", "All Files (*.*)|*.*|"},
    {"gif", "Graphics Interchange Format (.gif)|*.gif|"},
    {"bmp", "Windows Bitmap (*.bmp)|*.bmp|"},
    {"jpg", "JPEG File Interchange Format (*.jpg,*.jpeg)|*.jpg;*.jpeg|"},
    {"ico", "Icon Files (*.ico)|*.ico|"},
    {"cur", "Cursor bitmap files (*.cur)|*.cur|"},
    {"wmf", "Standard Metafiles (*.wmf)|*.wmf|"},
    {"emf", "Enhanced Metafiles (*.emf)|*.emf|"},
    {"txt", "Text file (*.txt)|*.txt|"},
    {"rtf", "Rich Text Format file (*.rtf)|*.rtf|"},
}};

} // namespace

QString ImageFilterByFlags(const QString &flags)
{
    QString filter;
    // Positions past nine, or past the end of flags, are ignored, and only an upper-case 'Y'
    // counts: "YNY" gives the graphic and gif entries.
    for (int i = 0; i < ImageEntryCount && i < flags.size(); ++i)
        if (flags.at(i) == QLatin1Char('Y'))
            filter += QLatin1String(Entries[i].text);
    return filter;
}

QString FilterByKeywords(const QString &keywords)
{
    // Matching is by substring in table order, so "jpg,all" yields the all entry before the jpg
    // entry.
    const QString wanted = keywords.toLower();
    QString filter;
    for (const FilterEntry &entry : Entries)
        if (wanted.contains(QLatin1String(entry.keyword)))
            filter += QLatin1String(entry.text);
    return filter;
}

} // namespace snv::app

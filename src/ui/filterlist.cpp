/*
 * Turns pipe-separated description and pattern pairs into Qt name filter entries, rebuilding each
 * description's bracketed tail from its patterns.
 */
#include "filterlist.h"

#include <QRegularExpression>

namespace snv::ui {

namespace {

QString withoutBracketedTail(const QString &description)
{
    // Removes one trailing bracket group that has no nested brackets: "Images (*.jpg)" becomes
    // "Images".
    static const QRegularExpression tail(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString plain = description;
    plain.remove(tail);
    return plain.isEmpty() ? description : plain;
}

QString qtEntry(const QString &description, const QString &patterns)
{
    const QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return withoutBracketedTail(description.trimmed()) + QStringLiteral(" (") + list.join(QLatin1Char(' ')).trimmed()
        + QLatin1Char(')');
}

} // namespace

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Reads the parts two at a time; an odd last part, such as the empty one after a final '|', is
    // ignored, and so is a blank pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts.at(i + 1).trimmed().isEmpty())
            filters << qtEntry(parts.at(i), parts.at(i + 1));
    return filters;
}

} // namespace snv::ui

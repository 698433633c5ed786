// Cards that arrive from outside (PCF files): the card, its occasion and people found by name or
// added, and the links, written in one transaction.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace snv::catalogue {

struct ImportedCard {
    QHash<QString, QString> fields; // Photo text fields by name; empty texts are stored as Null
    QString occasion;               // the occasion's name; empty for none
    QStringList people;             // names, in the order of the card's list
};

// Adds the card under a new PhotoID and returns it. Every text is cut to its field's defined
// size first. The occasion is the first one (by identifier) whose name equals it ignoring
// letter case, else a new one; each person is the first of that name, else a new one, linked
// once. Nothing is written when any step fails. Added names and the card are announced after
// the commit.
QString addImportedCard(const ImportedCard &card);

// The card's image now lives at `fileName` in `folderName` (texts cut to the fields' sizes).
void setImportedImage(const QString &photoId, const QString &fileName, const QString &folderName);

} // namespace snv::catalogue

/*
 * Moves a card's texts between the PhotoCard form, the PCF file's text positions and the
 * catalogue's import record. One static table ties each text position to a Photo field and the
 * label used in messages, and the form, fit-check and import conversions all walk it by position.
 * The file key comes from the data set's parameter, falls back to a default, and is encoded as
 * Windows-1252 bytes. The file dialogs' starting folder is kept in the application settings under
 * the app title.
 */
#include "pcfexchange.h"

#include "app/appcontext.h"
#include "app/settings.h"
#include "app/filehelpers.h"
#include "data/credentials.h"
#include "data/dataset.h"
#include "data/identifiers.h"
#include "data/imagestore.h"
#include "pcf/cp1252.h"
#include "photocardform.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <array>

namespace snv::photocard {

namespace {

struct TextPlace {
    QString field; // Photo field; empty for the occasion, which is stored by identifier
    QString label; // as the export window names it
};

// Header positions 1 to 13.
const std::array<TextPlace, pcf::CardTextCount> &textPlaces()
{
    // Built once on first use. Index p holds header position p + 1, so index 2 is the occasion,
    // which has no Photo field.
    static const std::array<TextPlace, pcf::CardTextCount> places{{
        {QStringLiteral("OccasionDate"), QStringLiteral("Date")},
        {QStringLiteral("OccasionTime"), QStringLiteral("Time")},
        {QString(), QStringLiteral("Occasion")},
        {QStringLiteral("FilmRef"), QStringLiteral("Negative Ref.")},
        {QStringLiteral("FilmPhotoRef"), QStringLiteral("Edge#")},
        {QStringLiteral("AlbumRef"), QStringLiteral("Album Reference")},
        {QStringLiteral("AlbumPageRef"), QStringLiteral("Page")},
        {QStringLiteral("AlbumPhotoRef"), QStringLiteral("Photo")},
        {QStringLiteral("Address"), QStringLiteral("Street")},
        {QStringLiteral("Town"), QStringLiteral("Town")},
        {QStringLiteral("Country"), QStringLiteral("Country")},
        {QStringLiteral("FileName"), QStringLiteral("Image file name")},
        {QStringLiteral("FolderName"), QStringLiteral("Image folder")},
    }};
    return places;
}

// The settings section and key that hold the last PCF folder.
const QString CdlSection = QStringLiteral("General\\cdl");
const QString PcfPathKey = QStringLiteral("pcfPath");

} // namespace

QByteArray PcfKey()
{
    QString key = data::ParameterValue(data::currentDataSet().db(), data::parameter::PcfKey);
    // An empty parameter falls back to the default key.
    if (key.isEmpty())
        key = data::defaultPcfKey();
    return pcf::toCp1252(key);
}

QString PcfVersion()
{
    return QStringLiteral(SNV_VERSION_STRING);
}

QString PcfFolder()
{
    return app::GetSetting(app::ctx().appTitle, CdlSection, PcfPathKey);
}

void RememberPcfFolder(const QString &chosenFile)
{
    app::SaveSetting(app::ctx().appTitle, CdlSection, PcfPathKey, app::FolderOf(chosenFile));
}

pcf::PcfCard PcfCardFromForm(const PhotoCardForm &form)
{
    pcf::PcfCard card;
    // For each position, every form box whose field matches that position's field supplies its
    // displayed text.
    for (int p = 0; p < pcf::CardTextCount; ++p)
        for (const FieldBox &f : form.fields)
            if (f.field == textPlaces()[p].field)
                card.texts[p] = BoxText(f.box);
    // The occasion is taken from the combo box's displayed text, by name, because it has no Photo
    // field.
    card.texts[pcf::OccasionName] = form.cboOccasion->currentText();
    // People are taken in the list's order.
    for (int i = 0; i < form.lstPeopleName->count(); ++i)
        card.people << form.lstPeopleName->item(i)->text();
    card.note = BoxText(form.txtNote);
    return card;
}

QStringList TextsOutsideCp1252(const pcf::PcfCard &card, bool imageOnly)
{
    QStringList names;
    for (int p = 0; p < pcf::CardTextCount; ++p)
        if ((!imageOnly || p == pcf::FileName || p == pcf::FolderName) && !pcf::fitsCp1252(card.texts[p]))
            names << textPlaces()[p].label;
    // People and the note are not carried in image-only files.
    if (imageOnly)
        return names;
    // One name that does not fit flags "People" once.
    if (!std::all_of(card.people.cbegin(), card.people.cend(), [](const QString &n) { return pcf::fitsCp1252(n); }))
        names << QStringLiteral("People");
    if (!pcf::fitsCp1252(card.note))
        names << QStringLiteral("Note");
    return names;
}

QString StorePcfImage(pcf::PcfReader &reader, QString &name, const QString &pcfFile)
{
    // The name is in-out: an empty one becomes "Untitled" before the store picks the final name.
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return data::ImportImageToStore(
        reader.imageLength(), [&reader](QIODevice &stored) { reader.readImage(stored); }, name, pcfFile);
}

catalogue::ImportedCard ImportedCardFrom(const pcf::PcfCard &card)
{
    catalogue::ImportedCard imported;
    // Entries with an empty field, which means the occasion, are skipped here; the occasion is
    // passed by name instead.
    for (int p = 0; p < pcf::CardTextCount; ++p)
        if (!textPlaces()[p].field.isEmpty())
            imported.fields.insert(textPlaces()[p].field, card.texts[p]);
    imported.fields.insert(QStringLiteral("Note"), card.note);
    imported.occasion = card.texts[pcf::OccasionName];
    imported.people = card.people;
    return imported;
}

} // namespace snv::photocard

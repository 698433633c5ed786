/*
 * Reads and writes string preferences in a native QSettings store, opened on each call for one
 * application name and scope. checked trims and validates the three names. enterSections walks the
 * backslash-separated section path, matching existing groups without regard to case, and matching
 * finds the key the same way. Store failures become a SettingsError numbered StoreFailure plus the
 * QSettings status, carrying a plain account of what is wrong with the file.
 */
#include "settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace snv::app {

SettingsError::SettingsError(std::int32_t number, const QString &description, const QString &setupProblem)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description),
      m_setupProblem(setupProblem)
{}

namespace {

struct Location {
    QString app;
    QStringList sections;
    QString key;
};

Location checked(const QString &appName, const QString &section, const QString &key)
{
    const QString app = appName.trimmed();
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    // Names are checked in the order application, section, key; the first one empty after trimming
    // decides the error number.
    if (app.isEmpty())
        throw SettingsError(SettingsError::AppNameEmpty, QStringLiteral("AppName may not be empty"));
    if (sec.isEmpty())
        throw SettingsError(SettingsError::SectionEmpty, QStringLiteral("Section may not be empty"));
    if (k.isEmpty())
        throw SettingsError(SettingsError::KeyEmpty, QStringLiteral("Key may not be empty"));
    // "Print\\Preview" splits into Print and Preview; empty pieces from doubled or edge
    // backslashes are dropped.
    return {app, sec.split(QLatin1Char('\\'), Qt::SkipEmptyParts), k};
}

// One store per application name: HKxx\SOFTWARE\<app> on Windows, <config>/<app>.conf elsewhere.
std::unique_ptr<QSettings> openStore(const QString &app, SettingScope scope)
{
    auto store =
        std::make_unique<QSettings>(QSettings::NativeFormat,
                                    scope == SettingScope::Machine ? QSettings::SystemScope : QSettings::UserScope,
                                    app);
    // The user scope must not see machine values through QSettings' fallback.
    store->setFallbacksEnabled(false);
    return store;
}

// Returns the first name equal to the wanted one ignoring case, in its stored spelling; empty text
// means none matched.
QString matching(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

// Enters each section level, reusing the stored spelling of a name where one exists so that
// "Printpreview" and "PrintPreview" reach the same value. Returns false if a level is missing.
bool enterSections(QSettings &store, const QStringList &sections, bool create)
{
    for (const QString &section : sections) {
        QString existing = matching(store.childGroups(), section);
        if (existing.isEmpty() && !create)
            return false;
        // Each beginGroup nests inside the last and none is ended, since the store is discarded
        // after the call. When creating, a missing level takes the spelling given.
        store.beginGroup(existing.isEmpty() ? section : existing);
    }
    return true;
}

// What is wrong with the settings file, in words the user can act on.
QString fileProblem(const QSettings &store)
{
    const QFileInfo file(store.fileName());
    // Causes are tried from the most specific: a folder, a damaged format, a read-only file, then
    // a general message.
    if (file.isDir())
        return QStringLiteral("The settings file '%1' is a folder, not a file. Move or rename that folder, then start "
                              "Snapvale again.")
            .arg(file.filePath());
    if (store.status() == QSettings::FormatError)
        return QStringLiteral("The settings file '%1' is damaged.").arg(file.filePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("The settings file '%1' is read-only.").arg(file.filePath());
    return QStringLiteral("The settings file '%1' cannot be read or written.").arg(file.filePath());
}

void throwOnStatus(const QSettings &store, const QString &description)
{
    if (store.status() != QSettings::NoError)
        throw SettingsError(SettingsError::StoreFailure + std::int32_t(store.status()), description,
                            fileProblem(store));
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue,
                   SettingScope scope)
{
    const Location at = checked(appName, section, key);
    auto store = openStore(at.app, scope);
    throwOnStatus(*store, QStringLiteral("Could not open registry section"));
    // A missing section or key gives the default value without error.
    if (!enterSections(*store, at.sections, false))
        return defaultValue;
    const QString storedKey = matching(store->childKeys(), at.key);
    if (storedKey.isEmpty())
        return defaultValue;
    const QVariant value = store->value(storedKey);
    // A value that cannot become a string is reported as StoreFailure plus its type id.
    if (!value.canConvert<QString>())
        throw SettingsError(SettingsError::StoreFailure + std::int32_t(value.typeId()),
                            QStringLiteral("Registry data not a string"));
    return value.toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value,
                 SettingScope scope)
{
    const Location at = checked(appName, section, key);
    auto store = openStore(at.app, scope);
    throwOnStatus(*store, QStringLiteral("Could not open/create registry section"));
    // Validation and the open still run first, so their errors are raised; a stored value cannot
    // be cleared through this call.
    if (value.isEmpty())
        return; // an empty value writes nothing; what was stored stays
    enterSections(*store, at.sections, true);
    const QString storedKey = matching(store->childKeys(), at.key);
    // The stored spelling of the key is reused, so a key spelled in a different case overwrites
    // the value instead of adding a second one.
    store->setValue(storedKey.isEmpty() ? at.key : storedKey, value);
    // sync writes at once, so a write failure shows in the status checked next.
    store->sync();
    throwOnStatus(*store, QStringLiteral("Could not set key value"));
}

} // namespace snv::app

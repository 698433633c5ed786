// The settings store: every preference of the program goes through GetSetting/SaveSetting.
// Layout: scope root \ SOFTWARE \ application name \ section, value name = key. Section and
// key names match without regard to letter case on every platform.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace snv::app {

// A failure of the settings store, numbered from the base 0x80040000 as the callers expect. The
// numbers are signed 32-bit values, as every error number is: the base reads as -2147221504.
class SettingsError : public std::runtime_error {
public:
    SettingsError(std::int32_t number, const QString &description, const QString &setupProblem = {});
    std::int32_t number() const { return m_number; }
    QString description() const { return m_description; }
    // Set when the settings file itself is the problem (a folder, read-only, damaged): what is
    // wrong with it in plain words.
    QString setupProblem() const { return m_setupProblem; }

    static constexpr std::int32_t Base = std::int32_t(0x80040000u);
    static constexpr std::int32_t AppNameEmpty = Base + 1000;
    static constexpr std::int32_t SectionEmpty = Base + 1001;
    static constexpr std::int32_t KeyEmpty = Base + 1002;
    static constexpr std::int32_t StoreFailure = Base + 2000;

private:
    std::int32_t m_number;
    QString m_description;
    QString m_setupProblem;
};

enum class SettingScope { User, Machine };

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue = {},
                   SettingScope scope = SettingScope::User);
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value,
                 SettingScope scope = SettingScope::User);

} // namespace snv::app

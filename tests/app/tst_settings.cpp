// The settings store: defaults, empty writes, name checks, letter case, scopes and deep sections.
#include "app/errorreport.h"
#include "app/settings.h"
#include "testenvironment.h"

#include <QTest>

using namespace snv;

// Qt Test calls init before and cleanup after every test function, so each test runs inside a
// TestEnvironment of its own that is built fresh and destroyed when the test ends. The tests reach
// the store only through app::GetSetting and app::SaveSetting.
class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The second read proves that writing a sibling key in the same section does not create or
    // change the key that was never written, so the caller's default still comes back.
    void neverWrittenKeyGivesDefault()
    {
        QCOMPARE(app::GetSetting("Snapvale", "General\\Data Set", "Data Path", "fallback"), QString("fallback"));
        app::SaveSetting("Snapvale", "General\\Data Set", "Other", "x");
        QCOMPARE(app::GetSetting("Snapvale", "General\\Data Set", "Data Path", "fallback"), QString("fallback"));
    }

    // These reads pass no default, so they can only succeed from stored data. A comma inside a
    // path must not split the value into a list, and the blanks at both ends of the padded value
    // must survive the write without being trimmed.
    void valueRoundTripsExactly()
    {
        app::SaveSetting("Snapvale", "General\\Data Set", "Data Path", "/home/ann/Photos, old/");
        app::SaveSetting("Snapvale", "General\\cdl", "pcfPath", "  padded  ");
        QCOMPARE(app::GetSetting("Snapvale", "General\\Data Set", "Data Path"), QString("/home/ann/Photos, old/"));
        QCOMPARE(app::GetSetting("Snapvale", "General\\cdl", "pcfPath"), QString("  padded  "));
    }

    // Each row holds one value that a text-based settings file could treat specially: separators,
    // a comment sign, escapes, a leading at sign, quotes, a list or a line break. The test
    // function below runs once per row.
    void specialCharactersRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("equals and semicolon") << "uid=ann;pwd=x=y;";
        QTest::newRow("hash") << "#not a comment";
        QTest::newRow("backslashes") << "C:\\Photos\\2001\\";
        QTest::newRow("unicode") << QString::fromUtf8("Zo\u00eb \u00e5\u00f8 \u20ac \u65e5\u672c");
        QTest::newRow("leading at") << "@Variant(x)";
        QTest::newRow("quotes") << "\"quoted\" 'and' single";
        QTest::newRow("list-like") << "a,b,c";
        QTest::newRow("newline") << "line one\nline two";
    }

    // The same value goes through both scopes under different keys, so each store must hand it
    // back exactly. The machine-scope read passes {} because the default argument comes before the
    // scope argument.
    void specialCharactersRoundTrip()
    {
        QFETCH(QString, value);
        app::SaveSetting("Snapvale", "General", "Value", value);
        QCOMPARE(app::GetSetting("Snapvale", "General", "Value"), value);
        app::SaveSetting("Snapvale", "General", "Machine", value, app::SettingScope::Machine);
        QCOMPARE(app::GetSetting("Snapvale", "General", "Machine", {}, app::SettingScope::Machine), value);
    }

    // Saving an empty text over an existing value is not a write. The earlier "1" stays, so the
    // default "0" must not appear.
    void emptyWriteKeepsValue()
    {
        app::SaveSetting("Snapvale", "General\\Loaded", "Album", "1");
        app::SaveSetting("Snapvale", "General\\Loaded", "Album", "");
        QCOMPARE(app::GetSetting("Snapvale", "General\\Loaded", "Album", "0"), QString("1"));
    }

    // The same rule applies to a key that was never written: the empty write creates nothing, so
    // the default "none" comes back.
    void emptyWriteOfNewKeyStoresNothing()
    {
        app::SaveSetting("Snapvale", "PhotoCard", "AddedRemotely", "");
        QCOMPARE(app::GetSetting("Snapvale", "PhotoCard", "AddedRemotely", "none"), QString("none"));
    }

    // Each row gives names that the blank check must refuse, with the error number and description
    // expected. Blanks and tabs count as empty, so names are trimmed before the check. The rows
    // whose names are all blank fix the order of checks as app, then section, then key, so the
    // first blank name decides the error. The section and key numbers sit one and two above the
    // app name's number.
    void blankNamesAreRefused_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // Signed 32-bit numbers: 0x800403E8 is -2147220504.
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("app empty") << ""
                                   << "General"
                                   << "Key" << -2147220504 << "AppName may not be empty";
        QTest::newRow("app blanks") << "   "
                                    << "General"
                                    << "Key" << -2147220504 << "AppName may not be empty";
        QTest::newRow("app checked first") << " "
                                           << " "
                                           << " " << -2147220504 << "AppName may not be empty";
        QTest::newRow("section blanks") << "Snapvale"
                                        << "  "
                                        << "Key" << -2147220503 << "Section may not be empty";
        QTest::newRow("section before key") << "Snapvale"
                                            << ""
                                            << "" << -2147220503 << "Section may not be empty";
        QTest::newRow("key blanks") << "Snapvale"
                                    << "General"
                                    << "\t " << -2147220502 << "Key may not be empty";
    }

    // Each row runs twice, reading first and then saving, and both calls must throw SettingsError
    // with the same number and description. QFAIL is reached only if the call returns normally.
    void blankNamesAreRefused()
    {
        QFETCH(QString, app);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(qint32, number);
        QFETCH(QString, description);
        for (bool save : {false, true}) {
            try {
                if (save)
                    app::SaveSetting(app, section, key, "value");
                else
                    app::GetSetting(app, section, key, "default");
                QFAIL("no error raised");
            } catch (const app::SettingsError &error) {
                QCOMPARE(error.number(), number);
                QCOMPARE(error.description(), description);
                // As the error report shows it.
                QCOMPARE(
                    app::errorReportText("Snapvale Data Set", error.number(), error.description()).split("\r\n").at(1),
                    QStringLiteral("Number: %1").arg(number));
            }
        }
    }

    // Each row writes with one spelling and reads with another that differs only in letter case.
    // The rows cover the key alone, a one-level section with its key, and a two-level section with
    // its key.
    void namesMatchWithoutLetterCase_data()
    {
        QTest::addColumn<QString>("writeSection");
        QTest::addColumn<QString>("writeKey");
        QTest::addColumn<QString>("readSection");
        QTest::addColumn<QString>("readKey");
        QTest::newRow("key") << "General\\Loaded"
                             << "Printpreview"
                             << "General\\Loaded"
                             << "PrintPreview";
        QTest::newRow("section") << "General\\Loaded"
                                 << "QRN"
                                 << "general\\LOADED"
                                 << "qrn";
        QTest::newRow("deep section") << "Dialog\\D20"
                                      << "Left"
                                      << "DIALOG\\d20"
                                      << "LEFT";
    }

    // The check runs both ways: a value written with the first spelling is read with the second,
    // then overwritten with the second and read with the first. Reading "2" back shows that there
    // is still a single stored value.
    void namesMatchWithoutLetterCase()
    {
        QFETCH(QString, writeSection);
        QFETCH(QString, writeKey);
        QFETCH(QString, readSection);
        QFETCH(QString, readKey);
        app::SaveSetting("Snapvale", writeSection, writeKey, "1");
        QCOMPARE(app::GetSetting("Snapvale", readSection, readKey, "0"), QString("1"));
        // Writing through the other spelling changes the same value instead of adding a second.
        app::SaveSetting("Snapvale", readSection, readKey, "2");
        QCOMPARE(app::GetSetting("Snapvale", writeSection, writeKey, "0"), QString("2"));
    }

    // Blanks around the application name are stripped on save, so the plain name finds the value.
    void appNameIsTrimmed()
    {
        app::SaveSetting(" Snapvale ", "PhotoCard", "AddedRemotely", "7");
        QCOMPARE(app::GetSetting("Snapvale", "PhotoCard", "AddedRemotely"), QString("7"));
    }

    // Machine and user scopes are separate stores. The machine write is not visible to a read
    // without a scope argument, which gets "none", and the later write without a scope leaves the
    // machine value unchanged.
    void machineScopeIsSeparate()
    {
        app::SaveSetting("Snapvale", "General", "AppPath", "/opt/snapvale/", app::SettingScope::Machine);
        QCOMPARE(app::GetSetting("Snapvale", "General", "AppPath", "none"), QString("none"));
        app::SaveSetting("Snapvale", "General", "AppPath", "/home/ann/snapvale/");
        QCOMPARE(app::GetSetting("Snapvale", "General", "AppPath", "", app::SettingScope::Machine),
                 QString("/opt/snapvale/"));
        QCOMPARE(app::GetSetting("Snapvale", "General", "AppPath"), QString("/home/ann/snapvale/"));
    }

    // A backslash in a section name marks a level, so Dialog, Dialog\D20 and Dialog\D21 each keep
    // their own Left. D22 was never written, so it gets the default rather than its parent's 9.
    void deeperSectionsAreSeparateLevels()
    {
        app::SaveSetting("Snapvale", "Dialog\\D20", "Left", "120");
        app::SaveSetting("Snapvale", "Dialog\\D21", "Left", "340.5");
        app::SaveSetting("Snapvale", "Dialog", "Left", "9");
        QCOMPARE(app::GetSetting("Snapvale", "Dialog\\D20", "Left"), QString("120"));
        QCOMPARE(app::GetSetting("Snapvale", "Dialog\\D21", "Left"), QString("340.5"));
        QCOMPARE(app::GetSetting("Snapvale", "Dialog", "Left"), QString("9"));
        QCOMPARE(app::GetSetting("Snapvale", "Dialog\\D22", "Left", "none"), QString("none"));
    }

    // The same section and key under another application name are a different setting, so the
    // default comes back.
    void applicationNamesAreSeparate()
    {
        app::SaveSetting("Snapvale", "General", "Key", "a");
        QCOMPARE(app::GetSetting("Other", "General", "Key", "none"), QString("none"));
    }
};

// QTEST_GUILESS_MAIN builds main() around a QCoreApplication with no GUI. The .moc include is
// needed because a Q_OBJECT class is declared inside this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

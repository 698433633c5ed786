// The settings store: defaults, empty writes, name checks, letter case, scopes and deep sections.
#include "app/errorreport.h"
#include "app/settings.h"
#include "testenvironment.h"

#include <QTest>

using namespace snv;

class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<test::TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void neverWrittenKeyGivesDefault()
    {
        QCOMPARE(GetSetting("Snapvale", "General\\Data Set", "Data Path", "fallback"), QString("fallback"));
        SaveSetting("Snapvale", "General\\Data Set", "Other", "x");
        QCOMPARE(GetSetting("Snapvale", "General\\Data Set", "Data Path", "fallback"), QString("fallback"));
    }

    void valueRoundTripsExactly()
    {
        SaveSetting("Snapvale", "General\\Data Set", "Data Path", "/home/ann/Photos, old/");
        SaveSetting("Snapvale", "General\\cdl", "pcfPath", "  padded  ");
        QCOMPARE(GetSetting("Snapvale", "General\\Data Set", "Data Path"), QString("/home/ann/Photos, old/"));
        QCOMPARE(GetSetting("Snapvale", "General\\cdl", "pcfPath"), QString("  padded  "));
    }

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

    void specialCharactersRoundTrip()
    {
        QFETCH(QString, value);
        SaveSetting("Snapvale", "General", "Value", value);
        QCOMPARE(GetSetting("Snapvale", "General", "Value"), value);
        SaveSetting("Snapvale", "General", "Machine", value, SettingScope::Machine);
        QCOMPARE(GetSetting("Snapvale", "General", "Machine", {}, SettingScope::Machine), value);
    }

    void emptyWriteKeepsValue()
    {
        SaveSetting("Snapvale", "General\\Loaded", "Album", "1");
        SaveSetting("Snapvale", "General\\Loaded", "Album", "");
        QCOMPARE(GetSetting("Snapvale", "General\\Loaded", "Album", "0"), QString("1"));
    }

    void emptyWriteOfNewKeyStoresNothing()
    {
        SaveSetting("Snapvale", "PhotoCard", "AddedRemotely", "");
        QCOMPARE(GetSetting("Snapvale", "PhotoCard", "AddedRemotely", "none"), QString("none"));
    }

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
                    SaveSetting(app, section, key, "value");
                else
                    GetSetting(app, section, key, "default");
                QFAIL("no error raised");
            } catch (const SettingsError &error) {
                QCOMPARE(error.number(), number);
                QCOMPARE(error.description(), description);
                // As the error report shows it.
                QCOMPARE(errorReportText("Snapvale Data Set", error.number(), error.description()).split("\r\n").at(1),
                         QStringLiteral("Number: %1").arg(number));
            }
        }
    }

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

    void namesMatchWithoutLetterCase()
    {
        QFETCH(QString, writeSection);
        QFETCH(QString, writeKey);
        QFETCH(QString, readSection);
        QFETCH(QString, readKey);
        SaveSetting("Snapvale", writeSection, writeKey, "1");
        QCOMPARE(GetSetting("Snapvale", readSection, readKey, "0"), QString("1"));
        // Writing through the other spelling changes the same value instead of adding a second.
        SaveSetting("Snapvale", readSection, readKey, "2");
        QCOMPARE(GetSetting("Snapvale", writeSection, writeKey, "0"), QString("2"));
    }

    void appNameIsTrimmed()
    {
        SaveSetting(" Snapvale ", "PhotoCard", "AddedRemotely", "7");
        QCOMPARE(GetSetting("Snapvale", "PhotoCard", "AddedRemotely"), QString("7"));
    }

    void machineScopeIsSeparate()
    {
        SaveSetting("Snapvale", "General", "AppPath", "/opt/snapvale/", SettingScope::Machine);
        QCOMPARE(GetSetting("Snapvale", "General", "AppPath", "none"), QString("none"));
        SaveSetting("Snapvale", "General", "AppPath", "/home/ann/snapvale/");
        QCOMPARE(GetSetting("Snapvale", "General", "AppPath", "", SettingScope::Machine), QString("/opt/snapvale/"));
        QCOMPARE(GetSetting("Snapvale", "General", "AppPath"), QString("/home/ann/snapvale/"));
    }

    void deeperSectionsAreSeparateLevels()
    {
        SaveSetting("Snapvale", "Dialog\\D20", "Left", "120");
        SaveSetting("Snapvale", "Dialog\\D21", "Left", "340.5");
        SaveSetting("Snapvale", "Dialog", "Left", "9");
        QCOMPARE(GetSetting("Snapvale", "Dialog\\D20", "Left"), QString("120"));
        QCOMPARE(GetSetting("Snapvale", "Dialog\\D21", "Left"), QString("340.5"));
        QCOMPARE(GetSetting("Snapvale", "Dialog", "Left"), QString("9"));
        QCOMPARE(GetSetting("Snapvale", "Dialog\\D22", "Left", "none"), QString("none"));
    }

    void applicationNamesAreSeparate()
    {
        SaveSetting("Snapvale", "General", "Key", "a");
        QCOMPARE(GetSetting("Other", "General", "Key", "none"), QString("none"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

// The window's stored settings and their bridge to the settings that travel with the account.
#include "app/shell/AccountPreferenceBridge.h"
#include "app/shell/WindowSettings.h"
#include "preferences/BrisvaneBackgroundModel.h"
#include "preferences/YearCountModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

// Exercises both directions of the bridge between the device's settings and one
// CalendarPortablePreferences value: read() gathers that value from the window settings, year
// count and background models, and apply() writes one back or returns an error. init() rebuilds
// those objects over a new settings file before each test and each data row, so no case sees
// another's writes. The apply tests start from incoming(), whose week start, Gregorian dates,
// weather, hue and icon all differ from a fresh device. Refusals are checked by comparing the
// device() text before and after.
class PortablePreferencesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The three objects below are all built on this one store, so a value written here by key is
    // visible to read().
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<WindowSettings> m_settings;
    std::unique_ptr<YearCountModel> m_year;
    std::unique_ptr<BrisvaneBackgroundModel> m_sky;

    CalendarPortablePreferences read() const { return portablePreferences(*m_settings, *m_year, *m_sky); }
    // An empty result means the settings were applied; a value is the reason they were refused.
    // Hence the tests write !apply(p) for success.
    std::optional<CalendarPreferencesError> apply(const CalendarPortablePreferences &p)
    {
        return applyPortablePreferences(p, *m_settings, *m_year, *m_sky);
    }
    // What the device holds, as one comparable text.
    QString device() const
    {
        // Uses the raw hue and the device's own icon word, not the account's. Booleans come out as
        // 1 or 0, so the text after applying incoming() begins sunday|1|0|golden|plain.
        return QStringList({m_settings->weekStart(), QString::number(m_settings->showGregorianDates()),
                            QString::number(m_settings->showWeather()), m_settings->fullMoonHueRaw(),
                            m_settings->iconAppearance(), m_year->selectedID(), QString::number(m_sky->contrast())})
            .join(QLatin1Char('|'));
    }
    CalendarPortablePreferences incoming() const
    {
        // Starting from read() fills in the optional year and sky, which are dereferenced below.
        // It must therefore be called while the device's year count is one the account accepts.
        CalendarPortablePreferences p = read();
        p.weekStart = QStringLiteral("sunday");
        p.showGregorianDates = true;
        p.showWeatherInCalendar = false;
        p.fullMoonHue = QStringLiteral("golden");
        p.appIconAppearance = QStringLiteral("plain");
        // Takes the second preset, so at least two must exist.
        p.year->selectedID = YearCountModel::presets().at(1).id;
        p.sky->contrast = 0.25;
        return p;
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the previous QTemporaryDir also deletes its folder, so the settings file
        // starts out absent.
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("standard.json")));
        m_settings = std::make_unique<WindowSettings>(*m_defaults);
        m_year = std::make_unique<YearCountModel>(*m_defaults);
        m_sky = std::make_unique<BrisvaneBackgroundModel>(*m_defaults);
    }

    void freshInstallation()
    {
        QVERIFY(m_settings->showWeather());
        QVERIFY(!m_settings->showGregorianDates());
        QVERIFY(m_settings->showGregorianButton());
        const CalendarPortablePreferences p = read();
        QCOMPARE(p.weekStart, QStringLiteral("monday"));
        QCOMPARE(p.showGregorianDates, false);
        QCOMPARE(p.showRunes, false);
        QCOMPARE(p.showWeatherInCalendar, true);
        // This is the account's word; the device stores the same choice as aurora, as
        // applyTakesEverything shows.
        QCOMPARE(p.appIconAppearance, QStringLiteral("northernLights"));
        QCOMPARE(p.fullMoonHue, QStringLiteral("default"));
        QCOMPARE(p.year, m_year->accountPreferences());
        QCOMPARE(p.sky, m_sky->accountPreferences());
        // validate() returns an error or nothing, so the negation means the account would accept
        // the value.
        QVERIFY(!p.validate());
    }

    // Stored texts as they are read and sent. A value the account would refuse is sent as its
    // default, so it cannot hold back the rest; the stored text itself is never rewritten.
    void storedSettingsAsSent_data()
    {
        // The first two columns are the input. The other four are the whole expected result, so
        // each row also shows that the settings it does not touch keep their defaults.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<QString>("hue");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("weather");
        QTest::newRow("sunday") << "mac.weekStart" << QVariant("sunday") << "sunday"
                                << "default"
                                << "northernLights" << true;
        QTest::newRow("friday") << "mac.weekStart" << QVariant("friday") << "monday"
                                << "default"
                                << "northernLights" << true;
        // Words are matched with their case: the capitalised form is not recognised, and monday
        // here is the fallback.
        QTest::newRow("Monday") << "mac.weekStart" << QVariant("Monday") << "monday"
                                << "default"
                                << "northernLights" << true;
        QTest::newRow("silver") << "fullMoonHue" << QVariant("silver") << "monday"
                                << "silver"
                                << "northernLights" << true;
        // The accepted word is golden, so gold falls back to default.
        QTest::newRow("gold") << "fullMoonHue" << QVariant("gold") << "monday"
                              << "default"
                              << "northernLights" << true;
        QTest::newRow("plain icon") << "mac.iconAppearance" << QVariant("plain") << "monday"
                                    << "default"
                                    << "plain" << true;
        // An unknown icon word is sent as plain, whereas a device with no stored icon sends
        // northernLights.
        QTest::newRow("odd icon") << "mac.iconAppearance" << QVariant("neon") << "monday"
                                  << "default"
                                  << "plain" << true;
        QTest::newRow("weather off") << "mac.showWeather" << QVariant(false) << "monday"
                                     << "default"
                                     << "northernLights" << false;
        // Text where a boolean belongs reads as true, the same as the default.
        QTest::newRow("weather mistyped") << "mac.showWeather" << QVariant("no") << "monday"
                                          << "default"
                                          << "northernLights" << true;
    }

    void storedSettingsAsSent()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, weekStart);
        QFETCH(QString, hue);
        QFETCH(QString, icon);
        QFETCH(bool, weather);
        // Writes by key, past the setters of WindowSettings, so words that no setter was asked to
        // store can be tested. The objects already exist at this point, so read() has to pick up
        // the later change.
        QVERIFY(m_defaults->setValue(key, stored));
        const CalendarPortablePreferences p = read();
        QCOMPARE(p.weekStart, weekStart);
        QCOMPARE(p.fullMoonHue, hue);
        QCOMPARE(p.appIconAppearance, icon);
        QCOMPARE(p.showWeatherInCalendar, weather);
        QVERIFY(!p.validate());
        QCOMPARE(m_defaults->value(key), stored);
    }

    // A year count the account would refuse (an era starting on 30 February) is left out of
    // what is sent rather than holding back every other setting.
    void aYearCountTheAccountWouldRefuseIsLeftOut()
    {
        YearCountEra bad;
        bad.id = QStringLiteral("custom-bad");
        bad.label = QStringLiteral("Bad");
        bad.startYear = 1990;
        bad.startMonth = 2;
        bad.startDay = 30;
        // The model takes the impossible date as given; it is when the preferences are read that
        // the year part is dropped.
        m_year->setCustomEras({bad});
        m_settings->setWeekStart(QStringLiteral("sunday"));
        const CalendarPortablePreferences p = read();
        QVERIFY(!p.year);
        // Each optional part is judged by itself: the sky is still sent although the year is not.
        QVERIFY(p.sky);
        QCOMPARE(p.weekStart, QStringLiteral("sunday"));
        QVERIFY(!p.validate());
    }

    void storedTextReadsWithFallbacks()
    {
        m_settings->setWeekStart(QStringLiteral("friday"));
        m_settings->setFullMoonHueRaw(QStringLiteral("gold"));
        // Each setting has two readers: the parsed one falls back to a known value, and the raw
        // one returns the text exactly as set.
        QCOMPARE(m_settings->parsedWeekStart(), LunarWeekStart::monday);
        QCOMPARE(m_settings->fullMoonHue(), BrisvaneFullMoonHue::defaultHue);
        QCOMPARE(m_settings->weekStart(), QStringLiteral("friday"));
        QCOMPARE(m_settings->fullMoonHueRaw(), QStringLiteral("gold"));
    }

    void applyTakesEverything()
    {
        QVERIFY(!apply(incoming()));
        // Fields follow the order in device(): week start, Gregorian dates on, weather off, hue,
        // icon, year and contrast.
        QCOMPARE(device(), QStringLiteral("sunday|1|0|golden|plain|%1|0.25").arg(YearCountModel::presets().at(1).id));
        CalendarPortablePreferences aurora = incoming();
        aurora.appIconAppearance = QStringLiteral("northernLights");
        QVERIFY(!apply(aurora));
        // The account's northernLights is translated to the device's word on the way in, while
        // plain is the same on both sides.
        QCOMPARE(m_settings->iconAppearance(), QStringLiteral("aurora"));
    }

    void runesAreNeverTaken()
    {
        CalendarPortablePreferences p = incoming();
        p.showRunes = true;
        // A true value for runes is no reason to refuse: the other settings are taken, and the
        // flag still reads back as false.
        QVERIFY(!apply(p));
        QCOMPARE(m_settings->weekStart(), QStringLiteral("sunday"));
        QCOMPARE(read().showRunes, false);
    }

    void withoutYearAndSkyOnlyTheStoredSettingsChange()
    {
        const QString yearBefore = m_year->selectedID();
        const double contrastBefore = m_sky->contrast();
        CalendarPortablePreferences p = incoming();
        // An absent year or sky means leave it alone, not reset it, so both must equal the values
        // noted before the call.
        p.year.reset();
        p.sky.reset();
        QVERIFY(!apply(p));
        QCOMPARE(m_settings->weekStart(), QStringLiteral("sunday"));
        QCOMPARE(m_year->selectedID(), yearBefore);
        QCOMPARE(m_sky->contrast(), contrastBefore);
    }

    void refusedAsAWhole_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // True where the error is expected to hold a CalendarIdentityError, false where it holds
        // another kind.
        QTest::addColumn<bool>("accountError");
        // Incoming values are held to a stricter rule than stored ones: the same word that falls
        // back to monday when read from the device is refused here.
        QTest::newRow("capitalised week start") << "weekStart"
                                                << "Monday" << true;
        QTest::newRow("tint gold") << "fullMoonHue"
                                   << "gold" << true;
        // Only the account's own word, northernLights, is accepted from outside; the device's word
        // for it is not.
        QTest::newRow("device icon word") << "appIconAppearance"
                                          << "aurora" << true;
        QTest::newRow("year naming no era") << "year"
                                            << "no-such-era" << false;
    }

    void refusedAsAWhole()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, accountError);
        const QString before = device();
        // Every other field still carries its new value, so settings written before the bad one
        // was found would show up in device().
        CalendarPortablePreferences p = incoming();
        if (field == QLatin1String("weekStart"))
            p.weekStart = value;
        else if (field == QLatin1String("fullMoonHue"))
            p.fullMoonHue = value;
        else if (field == QLatin1String("appIconAppearance"))
            p.appIconAppearance = value;
        else
            p.year->selectedID = value;
        const auto error = apply(p);
        QVERIFY(error);
        QCOMPARE(std::holds_alternative<CalendarIdentityError>(*error), accountError);
        QCOMPARE(device(), before);
        if (accountError)
            QCOMPARE(message(std::get<CalendarIdentityError>(*error)),
                     QStringLiteral("These account settings could not be applied. Device settings are unchanged."));
    }

    // Two windows' settings on the same store see each other's writes at once.
    void sharedBetweenWindows()
    {
        // A second store object opened on the same file, not a second reference to m_defaults, so
        // the writes have to pass from one store to the other.
        UserDefaults otherStore(m_defaults->filePath());
        WindowSettings other(otherStore);
        QSignalSpy weekChanged(&other, &WindowSettings::weekStartChanged);
        QSignalSpy weatherChanged(&other, &WindowSettings::showWeatherChanged);
        m_settings->setWeekStart(QStringLiteral("sunday"));
        m_settings->setShowWeather(false);
        // No event loop runs between the writes and these counts, so the signals must arrive
        // during the setter calls. A count of one also shows that the weather write does not
        // announce the week start again.
        QCOMPARE(weekChanged.count(), 1);
        QCOMPARE(weatherChanged.count(), 1);
        QCOMPARE(other.parsedWeekStart(), LunarWeekStart::sunday);
        QVERIFY(!other.showWeather());
    }
};

QTEST_GUILESS_MAIN(PortablePreferencesTest)
#include "tst_portable_preferences.moc"

/*
 * Checks how a weather record and a few presentation preferences are kept in key-value stores
 * backed by JSON files. Records are written, read back and inspected as raw bytes, including ones
 * that cannot be encoded or decoded, and a migration is run from one store to another. Apart from
 * the test of the default store, tests that need a store open it on a new file in a shared
 * temporary directory, so they do not see each other's values.
 */
#include "preferences/BrisvaneSharedStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
namespace Store = brisvane::BrisvaneSharedStore;

class TestSharedStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    // The counter is raised before use, giving s1.json, s2.json and so on, so two stores opened
    // within one test are distinct as well.
    QString freshPath() { return m_dir.filePath(QStringLiteral("s%1.json").arg(++m_count)); }

    // Covers a non-ASCII emoji, a negative temperature and a fractional time. -3.25 and 3660.5 are
    // exact in binary, so equality after a round trip is a fair demand.
    static BrisvaneWidgetWeather sample()
    {
        return {QStringLiteral("🌧️"), -3.25, instantFromReferenceSeconds(60), instantFromReferenceSeconds(3660.5)};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must happen before the default store is first used, or the test would work in the user's
        // own configuration directory. Qt Test runs initTestCase ahead of the tests.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void theApplicationGroupStoreIsItsOwnFile()
    {
        QCOMPARE(Store::defaults().filePath(),
                 m_dir.filePath(QStringLiteral("config/Brisvane/group.com.fenwarden.brisvane.json")));
        // The no-argument forms work on that store.
        Store::storeWidgetWeather(sample());
        QCOMPARE(Store::widgetWeather(), std::optional(sample()));
        // Storing no record removes the key, which also leaves the default store without the
        // sample.
        Store::storeWidgetWeather(std::nullopt);
        QVERIFY(!Store::defaults().contains(Store::weatherKey));
    }

    void recordRoundTripsAsDataWithReferenceSeconds()
    {
        UserDefaults store(freshPath());
        Store::storeWidgetWeather(sample(), store);
        QCOMPARE(Store::widgetWeather(store), std::optional(sample()));

        // Reads beneath the record functions to pin the stored format: JSON bytes with times as
        // plain numbers of seconds, and no more than four keys.
        const auto bytes = store.data(Store::weatherKey);
        QVERIFY2(bytes, "stored as a data value, not a string");
        const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
        QCOMPARE(object.value(QStringLiteral("updatedAt")), QJsonValue(60));
        QCOMPARE(object.value(QStringLiteral("expiresAt")), QJsonValue(3660.5));
        QCOMPARE(object.keys().size(), 4);

        Store::storeWidgetWeather(std::nullopt, store);
        QVERIFY(!store.contains(Store::weatherKey));
        QCOMPARE(Store::widgetWeather(store), std::nullopt);
    }

    void unencodableRecordRemovesTheOldOne()
    {
        UserDefaults store(freshPath());
        Store::storeWidgetWeather(sample(), store);
        auto broken = sample();
        // JSON has no way to write NaN, so encoding fails. The earlier record must then go, or
        // readers would take old weather for the latest.
        broken.temperature = std::numeric_limits<double>::quiet_NaN();
        Store::storeWidgetWeather(broken, store);
        QVERIFY(!store.contains(Store::weatherKey));
    }

    void unreadableRecordsReadAsNoneAndStay_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("not json") << QVariant(QByteArray("weather"));
        QTest::newRow("no expiresAt") << QVariant(QByteArray(R"({"emoji":"☀️","temperature":1,"updatedAt":0})"));
        QTest::newRow("temperature as text")
            << QVariant(QByteArray(R"({"emoji":"☀️","temperature":"1","updatedAt":0,"expiresAt":1})"));
        QTest::newRow("null emoji") << QVariant(QByteArray(R"({"emoji":null,"temperature":1,"updatedAt":0,"expiresAt":1})"));
        QTest::newRow("a json array") << QVariant(QByteArray("[]"));
        // This text would be a complete, valid record if held as bytes, so its stored type is the
        // sole reason to reject it.
        QTest::newRow("a string, not data") << QVariant(
            QStringLiteral(R"({"emoji":"☀️","temperature":1,"updatedAt":0,"expiresAt":1})"));
    }

    void unreadableRecordsReadAsNoneAndStay()
    {
        QFETCH(QVariant, stored);
        UserDefaults store(freshPath());
        store.setValue(Store::weatherKey, stored);
        QCOMPARE(Store::widgetWeather(store), std::nullopt);
        // Reading must not delete or rewrite a value it cannot decode.
        QCOMPARE(store.value(Store::weatherKey), stored);
    }

    void extraKeysAreIgnored()
    {
        const auto weather = readWidgetWeather(R"({"emoji":"x","temperature":2,"updatedAt":1,"expiresAt":2,"more":true})");
        QVERIFY(weather.ok());
        QCOMPARE(weather.value().temperature, 2.0);
    }

    // The expiry moment itself counts as stale: the sample is fresh at 3660.499 seconds and stale
    // at 3660.5.
    void staleFromExpiryOn()
    {
        const auto weather = sample();
        QVERIFY(weather.isStale(weather.expiresAt));
        QVERIFY(!weather.isStale(weather.expiresAt - Seconds(0.001)));
        QVERIFY(weather.isStale(weather.expiresAt + Seconds(1)));
    }

    // The hue exists in both stores, and the target's golden must survive the source's silver.
    // Runes end up false in the target although the source says true, and the source keeps its own
    // value.
    void migrationCopiesOnlyWhatTheTargetLacksAndTurnsRunesOff()
    {
        UserDefaults standard(freshPath());
        UserDefaults group(freshPath());
        standard.setString(Store::fullMoonHueKey, QStringLiteral("silver"));
        standard.setBool(Store::showRunesKey, true);
        standard.setBool(Store::showGregorianDatesKey, true);
        standard.setStringList(Store::weekStartKey, {QStringLiteral("sunday")}); // any kind is copied as it is
        standard.setString(Store::calendarAppearanceKey, QStringLiteral("dark"));
        group.setString(Store::fullMoonHueKey, QStringLiteral("golden"));

        Store::migratePresentationPreferencesFromStandard(standard, group);

        QCOMPARE(group.string(Store::fullMoonHueKey), std::optional<QString>(QStringLiteral("golden")));
        QCOMPARE(group.boolean(Store::showRunesKey), std::optional<bool>(false));
        QCOMPARE(group.boolean(Store::showGregorianDatesKey), std::optional<bool>(true));
        QCOMPARE(group.stringList(Store::weekStartKey), std::optional<QStringList>(QStringList{QStringLiteral("sunday")}));
        QVERIFY2(!group.contains(Store::appIconAppearanceKey), "absent from both stores");
        QVERIFY2(!group.contains(Store::calendarAppearanceKey), "takes no part in the migration");
        QCOMPARE(standard.boolean(Store::showRunesKey), std::optional<bool>(true));
    }

    void migrationIntoTheStandardStoreItselfOnlyTurnsRunesOff()
    {
        UserDefaults standard(freshPath());
        standard.setBool(Store::showRunesKey, true);
        // With one store as both source and target there is nothing to copy, yet the runes setting
        // must still be changed, and absent keys must not be created.
        Store::migratePresentationPreferencesFromStandard(standard, standard);
        QCOMPARE(standard.boolean(Store::showRunesKey), std::optional<bool>(false));
        QVERIFY(!standard.contains(Store::fullMoonHueKey));
    }
};

// Nothing here draws, so an application object without GUI support is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestSharedStore)
#include "tst_sharedstore.moc"

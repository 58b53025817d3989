/*
 * Runs the weather keychain against an in-memory secret store, so each step can be checked both
 * through the keychain and in the bytes the store holds. Saving validates the document before it
 * touches the stored item, and loading validates what it finds, so an unusable item reads as
 * nothing. Documents are filed by account subject, one item for each. The keychain's operations
 * are tasks, which runTask carries through to their result.
 */
#include "credentials/CalendarWeatherKeychain.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "support/TaskRunner.h"

#include <QTest>

using namespace brisvane;
using brisvane::testing::runTask;

namespace {

CalendarWeatherCredential document(qint64 revision, std::optional<CalendarWeatherAccess> access = std::nullopt)
{
    return CalendarWeatherCredential{.schema = QString::fromLatin1(CalendarWeatherCredential::kSchema),
                                     .revision = revision,
                                     .credential = std::move(access),
                                     .updatedAt = std::nullopt};
}

// The endpoint is fixed, so the password is what tells one saved access from another. An empty
// password makes an access that save() refuses.
CalendarWeatherAccess access(const char *password)
{
    return CalendarWeatherAccess{.endpoint = QStringLiteral("https://w.example.net/"), .password = QString::fromUtf8(password)};
}

} // namespace

class WeatherKeychainTest : public QObject
{
    Q_OBJECT

private slots:
    void addressNamesTheSubjectVerbatim()
    {
        const QString subject = QStringLiteral(" a:b/ü@x ");
        const SecretAddress address = CalendarWeatherKeychain::address(subject);
        QCOMPARE(address.service, QStringLiteral("BrisvaneCalendar.WeatherAccess"));
        // The space after "account:" is the subject's own first character; nothing is trimmed or
        // escaped at either end.
        QCOMPARE(address.account, QStringLiteral("account: a:b/ü@x "));
    }

    void savesAndLoadsPerSubject()
    {
        InMemorySecretStore store;
        CalendarWeatherKeychain keychain(store);
        QCOMPARE(runTask(keychain.load(QStringLiteral("alice"))).has_value(), false);

        // save() returns an optional error, so nullopt means the document was stored.
        QCOMPARE(runTask(keychain.save(document(1, access("a")), QStringLiteral("alice"))), std::nullopt);
        QCOMPARE(runTask(keychain.save(document(4), QStringLiteral("bob"))), std::nullopt);
        QCOMPARE(runTask(keychain.save(document(2, access("a2")), QStringLiteral("alice"))), std::nullopt);
        // Three saves leave two items, because the second save for alice replaced her first.
        QCOMPARE(store.size(), 2);

        const auto alice = runTask(keychain.load(QStringLiteral("alice")));
        QVERIFY(alice);
        QCOMPARE(alice->revision, 2);
        QCOMPARE(alice->credential, access("a2"));
        const auto bob = runTask(keychain.load(QStringLiteral("bob")));
        QVERIFY(bob);
        QCOMPARE(bob->revision, 4);
        QVERIFY(!bob->credential);
    }

    void refusedDocumentLeavesTheItem()
    {
        InMemorySecretStore store;
        CalendarWeatherKeychain keychain(store);
        QCOMPARE(runTask(keychain.save(document(1, access("a")), QStringLiteral("alice"))), std::nullopt);
        // The raw bytes, taken before the failing calls, so that even a rewrite with an equal
        // meaning would be noticed.
        const QByteArray before = *store.peek(CalendarWeatherKeychain::address(QStringLiteral("alice")));

        // A document that fails validation gives the settings error; a store that refuses, further
        // down, gives the storage error.
        QCOMPARE(runTask(keychain.save(document(-1), QStringLiteral("alice"))), std::optional(CalendarIdentityError::settings));
        QCOMPARE(runTask(keychain.save(document(2, access("")), QStringLiteral("alice"))),
                 std::optional(CalendarIdentityError::settings));
        QCOMPARE(*store.peek(CalendarWeatherKeychain::address(QStringLiteral("alice"))), before);

        store.setRefusing(true);
        QCOMPARE(runTask(keychain.save(document(3), QStringLiteral("alice"))), std::optional(CalendarIdentityError::storage));
        QCOMPARE(runTask(keychain.remove(QStringLiteral("alice"))), std::optional(CalendarIdentityError::storage));
        // load() has no error to return: a refusing store looks the same as a missing item.
        QVERIFY(!runTask(keychain.load(QStringLiteral("alice"))));
        store.setRefusing(false);
        // The store has to accept calls again first, so that the comparison is with what it really
        // kept.
        QCOMPARE(*store.peek(CalendarWeatherKeychain::address(QStringLiteral("alice"))), before);
    }

    void unusableItemLoadsAsNothingAndStays_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("not json") << QByteArray("not json");
        QTest::newRow("other schema") << QByteArray(R"({"schema":"quorlen.zazivizazir-credential.v0","revision":1})");
        QTest::newRow("negative revision") << QByteArray(R"({"schema":"quorlen.zazivizazir-credential.v1","revision":-2})");
        // The JSON and its types are fine here; the query in the endpoint is what makes the access
        // unusable.
        QTest::newRow("unusable access") << QByteArray(
            "{\"schema\":\"quorlen.zazivizazir-credential.v1\",\"revision\":1,"
            "\"credential\":{\"endpoint\":\"https://w.example.net/?q\",\"password\":\"p\"}}");
    }

    void unusableItemLoadsAsNothingAndStays()
    {
        QFETCH(QByteArray, stored);
        InMemorySecretStore store;
        CalendarWeatherKeychain keychain(store);
        const SecretAddress address = CalendarWeatherKeychain::address(QStringLiteral("alice"));
        // Puts the bytes in directly, since save() would refuse them.
        store.put(address, stored);
        QVERIFY(!runTask(keychain.load(QStringLiteral("alice"))));
        // Loading neither deletes nor repairs an item it cannot use.
        QCOMPARE(store.peek(address), std::optional(stored));
    }

    void removingAMissingItemSucceeds()
    {
        InMemorySecretStore store;
        CalendarWeatherKeychain keychain(store);
        QCOMPARE(runTask(keychain.save(document(1), QStringLiteral("alice"))), std::nullopt);
        QCOMPARE(runTask(keychain.remove(QStringLiteral("alice"))), std::nullopt);
        // The item is already gone, and removing it still reports success, so a caller may repeat
        // a removal.
        QCOMPARE(runTask(keychain.remove(QStringLiteral("alice"))), std::nullopt);
        QCOMPARE(store.size(), 0);
        QVERIFY(!runTask(keychain.load(QStringLiteral("alice"))));
    }
};

// No window is needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(WeatherKeychainTest)
#include "tst_weather_keychain.moc"

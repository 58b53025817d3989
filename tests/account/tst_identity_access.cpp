/*
 * Checks how calendar account sessions are kept in a secret store, with an in-memory store
 * standing behind CalendarIdentityAccess. Each storage test builds its own store and access
 * object, runs the asynchronous calls to their end through runTask(), and then looks at the raw
 * bytes with peek(). A save or remove that works yields an empty optional, and a load that finds
 * nothing usable yields no session.
 */
#include "account/CalendarIdentityAccess.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "support/TaskRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;
using brisvane::testing::runTask;

namespace {

CalendarOIDC::Session session(const char *access, std::optional<QString> email = std::nullopt)
{
    return CalendarOIDC::Session{
        .accessToken = QString::fromLatin1(access),
        .refreshToken = QStringLiteral("refresh"),
        .expiresAt = QDateTime(QDate(2026, 12, 17), QTime(5, 0, 0, 250), Qt::UTC),
        .user = CalendarOIDC::User{.sub = QStringLiteral("subject-1"), .email = std::move(email), .name = std::nullopt},
    };
}

// The address is built on the first call and kept until the program ends, so the returned
// reference stays valid in every test.
const SecretAddress &builtInAddress()
{
    static const SecretAddress address = CalendarIdentityAccess::address(CalendarAccountService::builtIn());
    return address;
}

} // namespace

class IdentityAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void addressNamesIssuerAndClient()
    {
        QCOMPARE(builtInAddress().service, QStringLiteral("com.fenwarden.brisvane.calendar.account"));
        // The account is the issuer, a slash and the client ID, so two services with the same
        // client still get different items.
        QCOMPARE(builtInAddress().account, QStringLiteral("https://accounts.quorlen.com/o/gvqqrfka-fermeniz-wmeya"));
        // Another issuer keeps its own item.
        const auto local = CalendarAccountService::local(QUrl(QStringLiteral("http://127.0.0.1:8123")));
        QCOMPARE(CalendarIdentityAccess::address(local).account,
                 QStringLiteral("http://127.0.0.1:8123/o/gvqqrfka-fermeniz-wmeya"));
    }

    void savesLoadsAndRemovesOneItem()
    {
        InMemorySecretStore store;
        CalendarIdentityAccess access(store, CalendarAccountService::builtIn());
        QVERIFY(!runTask(access.load()));
        // Removing an item that was never saved counts as success, so callers need not load first.
        QCOMPARE(runTask(access.remove()), std::nullopt);

        QCOMPARE(runTask(access.save(session("first"))), std::nullopt);
        QCOMPARE(runTask(access.save(session("second", QStringLiteral("a@b.c")))), std::nullopt);
        // The second save went to the same address and replaced the first, so one item is left.
        QCOMPARE(store.size(), 1);
        const auto loaded = runTask(access.load());
        QVERIFY(loaded);
        QVERIFY(*loaded == session("second", QStringLiteral("a@b.c")));

        // Stored as the session's JSON, expiry in seconds since 2001.
        const QJsonObject stored = QJsonDocument::fromJson(*store.peek(builtInAddress())).object();
        // 2026-12-17 05:00:00.250 UTC is 1797483600.25 in Unix time; less 978307200, the Unix time
        // of 2001-01-01, that gives 819176400.25. The quarter second shows that milliseconds
        // survive.
        QCOMPARE(stored.value(QStringLiteral("expiresAt")).toDouble(), 819176400.25);

        QCOMPARE(runTask(access.remove()), std::nullopt);
        QCOMPARE(store.size(), 0);
        QVERIFY(!runTask(access.load()));
    }

    void userWithoutEmailOrNameLoadsBackEqual()
    {
        InMemorySecretStore store;
        CalendarIdentityAccess access(store, CalendarAccountService::builtIn());
        QCOMPARE(runTask(access.save(session("a"))), std::nullopt);
        const QJsonObject user =
            QJsonDocument::fromJson(*store.peek(builtInAddress())).object().value(QStringLiteral("user")).toObject();
        // Absent optionals leave their keys out instead of being written as null.
        QCOMPARE(user.keys(), QStringList{QStringLiteral("sub")});
        const auto loaded = runTask(access.load());
        QVERIFY(loaded && *loaded == session("a"));
    }

    void unreadableItemLoadsAsNoSession_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("not json") << QByteArray("not json");
        QTest::newRow("missing key") << QByteArray(R"({"accessToken":"a","refreshToken":"r","user":{"sub":"s"}})");
        QTest::newRow("expiry as text") << QByteArray(
            R"({"accessToken":"a","refreshToken":"r","expiresAt":"1","user":{"sub":"s"}})");
    }

    void unreadableItemLoadsAsNoSession()
    {
        QFETCH(QByteArray, stored);
        InMemorySecretStore store;
        CalendarIdentityAccess access(store, CalendarAccountService::builtIn());
        store.put(builtInAddress(), stored);
        QVERIFY(!runTask(access.load()));
        // A load that cannot read the item leaves its bytes alone.
        QCOMPARE(store.peek(builtInAddress()), std::optional(stored));

        // The next save replaces it.
        QCOMPARE(runTask(access.save(session("a"))), std::nullopt);
        QVERIFY(runTask(access.load()));
    }

    void refusingStore()
    {
        InMemorySecretStore store;
        CalendarIdentityAccess access(store, CalendarAccountService::builtIn());
        QCOMPARE(runTask(access.save(session("kept"))), std::nullopt);
        const QByteArray before = *store.peek(builtInAddress());

        store.setRefusing(true);
        // A refused load looks the same as an empty store, while save and remove report the
        // storage error.
        QVERIFY(!runTask(access.load()));
        QCOMPARE(runTask(access.save(session("new"))), std::optional(CalendarIdentityError::storage));
        QCOMPARE(runTask(access.remove()), std::optional(CalendarIdentityError::storage));
        store.setRefusing(false);
        // Neither the refused save nor the refused remove changed the item, compared byte for byte
        // with the copy taken earlier.
        QCOMPARE(*store.peek(builtInAddress()), before);
    }
};

QTEST_GUILESS_MAIN(IdentityAccessTest)
#include "tst_identity_access.moc"

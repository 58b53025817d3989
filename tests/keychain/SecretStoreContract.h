#pragma once

#include "platform/keychain/SecretStore.h"
#include "support/TaskRunner.h"

#include <QTest>

namespace brisvane::testing {

// What every secret store must do, run against the in-memory store and the Secret Service.
inline void checkSecretStoreContract(SecretStore &store, const QString &service)
{
    const SecretAddress alice{service, QStringLiteral("account:alice")};
    const SecretAddress bob{service, QStringLiteral("account:bob")};
    const SecretAddress otherService{service + QStringLiteral(".other"), alice.account};
    // Bytes that a text round trip would damage: a NUL, non-ASCII, a line break.
    const QByteArray secret = QByteArray("{\"password\":\"p\xc3\xa4ss\0word\"}\n", 27);

    const auto missing = runTask(store.read(alice));
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error(), SecretError::notFound);

    QCOMPARE(runTask(store.write(alice, secret)), std::nullopt);
    QCOMPARE(runTask(store.write(bob, "bob's")), std::nullopt);
    auto read = runTask(store.read(alice));
    QVERIFY(read.ok());
    QCOMPARE(*read, secret);

    // A second write replaces the first and leaves the neighbours alone.
    QCOMPARE(runTask(store.write(alice, "second")), std::nullopt);
    read = runTask(store.read(alice));
    QVERIFY(read.ok());
    QCOMPARE(*read, QByteArray("second"));
    QCOMPARE(*runTask(store.read(bob)), QByteArray("bob's"));
    QCOMPARE(runTask(store.read(otherService)).error(), SecretError::notFound);

    QCOMPARE(runTask(store.remove(alice)), std::nullopt);
    QCOMPARE(runTask(store.read(alice)).error(), SecretError::notFound);
    QCOMPARE(runTask(store.remove(alice)), std::nullopt);
    QCOMPARE(*runTask(store.read(bob)), QByteArray("bob's"));
    QCOMPARE(runTask(store.remove(bob)), std::nullopt);
}

} // namespace brisvane::testing

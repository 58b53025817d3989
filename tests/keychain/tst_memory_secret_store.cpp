/*
 * Puts the in-memory secret store through the shared store contract, then checks that a store set
 * to refuse reports a failure for each operation and keeps what it held.
 */
#include "SecretStoreContract.h"
#include "platform/keychain/InMemorySecretStore.h"

using namespace brisvane;
using brisvane::testing::runTask;

class MemorySecretStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsSecretsByServiceAndAccount()
    {
        InMemorySecretStore store;
        testing::checkSecretStoreContract(store, QStringLiteral("BrisvaneTest.Memory"));
        // The contract removes both entries it wrote, so anything left here was not really erased.
        QCOMPARE(store.size(), 0);
    }

    void refusingStoreFailsAndChangesNothing()
    {
        InMemorySecretStore store;
        const SecretAddress address{QStringLiteral("s"), QStringLiteral("a")};
        store.put(address, "kept");
        store.setRefusing(true);
        QCOMPARE(runTask(store.read(address)).error(), SecretError::failure);
        QCOMPARE(runTask(store.write(address, "new")), std::optional(SecretError::failure));
        QCOMPARE(runTask(store.remove(address)), std::optional(SecretError::failure));
        // Peeked, since read() is still refusing.
        QCOMPARE(store.peek(address), std::optional(QByteArray("kept")));
    }
};

QTEST_GUILESS_MAIN(MemorySecretStoreTest)
#include "tst_memory_secret_store.moc"

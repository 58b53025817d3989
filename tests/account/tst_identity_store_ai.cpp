/*
 * Checks how the identity store switches, reads and configures AI access for an account, with a
 * fake account service answering its requests. A test builds a StoreFixture, makes a store from it
 * and runs the store's tasks, either to their end with runTask or left under way in a Started
 * while the test acts. Results are read from two sides: the requests the fake recorded for a path,
 * and the state the store reports. Delays and scripted answers have to be set on the fake before
 * the request they are meant for.
 */
#include "StoreFixture.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

class IdentityStoreAITest : public QObject
{
    Q_OBJECT

private slots:
    void switchingOnStoresTheAnswer()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray path = f.fake.service().aiURL.path().toUtf8();

        runTask(store.setAIEnabled(true));
        const auto requests = f.fake.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("PATCH"));
        QCOMPARE(requests[0].body, QByteArray(R"({"enabled":true})"));
        QVERIFY(store.aiEnabled());
        QVERIFY(!store.aiBusy());
        QVERIFY(!store.aiAccessError());
    }

    void oneRequestAtATime()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray path = f.fake.service().aiURL.path().toUtf8();
        // The delay holds the first PATCH open, so the second call below meets a store that is
        // still busy.
        f.fake.delay(path, 50);

        Started<void> first(store.setAIEnabled(true));
        QVERIFY(store.aiBusy());
        Started<void> second(store.setAIEnabled(false));
        // A call made while another one runs ends at once: done is already true here, with no turn
        // of the event loop in between.
        QVERIFY(second.done);
        QTRY_VERIFY(first.done);
        QCOMPARE(f.fake.requestsTo(path).size(), 1);
        // The second call asked for false, so true shows that the first answer stands.
        QVERIFY(store.aiEnabled());
    }

    void duringASignInOnlyReadsRun()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray path = f.fake.service().aiURL.path().toUtf8();
        Started<void> signIn(store.signIn(true));
        QVERIFY(store.busy());

        runTask(store.setAIEnabled(true));
        QCOMPARE(f.fake.requestsTo(path).size(), 0);
        runTask(store.refreshAIAccess());
        QCOMPARE(f.fake.requestsTo(path).size(), 1);
        QVERIFY(store.aiAccessLoaded());

        // Ends the pending sign-in, so that its task is finished before the fixture goes out of
        // scope.
        f.browser->cancel();
        QTRY_VERIFY(signIn.done);
    }

    void keyChangesAreReadBack()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray keyPath = f.fake.service().openRouterURL.path().toUtf8();
        const QByteArray aiPath = f.fake.service().aiURL.path().toUtf8();

        runTask(store.saveOpenRouterKey(QStringLiteral("sk-or-1")));
        // value(0) gives a default request when the list is empty, so a request that was never
        // sent fails the comparison instead of reading out of range.
        QCOMPARE(f.fake.requestsTo(keyPath).value(0).method, QByteArray("PUT"));
        QCOMPARE(f.fake.requestsTo(aiPath).value(0).method, QByteArray("GET"));
        QVERIFY(store.aiConfigured());

        runTask(store.removeOpenRouterKey());
        QCOMPARE(f.fake.requestsTo(keyPath).value(1).method, QByteArray("DELETE"));
        // One GET after the save and one after the removal make two reads.
        QCOMPARE(f.fake.requestsTo(aiPath).size(), 2);
        QVERIFY(!store.aiConfigured());
    }

    void blankKeyIsRefusedUnsent()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        runTask(store.saveOpenRouterKey(QStringLiteral("   ")));
        QCOMPARE(store.aiAccessErrorText(), CalendarIdentityError::settings.message());
        QCOMPARE(f.fake.requests().size(), 0);
    }

    void failuresKeepTheLastAnswer_data()
    {
        // A 401 is expected to be tried once more, so that row scripts two answers and counts two
        // requests. The 409 and 500 rows are expected to end after one.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        QTest::newRow("401 twice") << QList<int>{401, 401} << "Quorlen could not complete this request (HTTP 401)." << 2;
        QTest::newRow("409") << QList<int>{409} << "Account settings are changing elsewhere. Synchronization will retry." << 1;
        QTest::newRow("500") << QList<int>{500} << "Quorlen could not complete this request (HTTP 500)." << 1;
    }

    void failuresKeepTheLastAnswer()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QString, text);
        QFETCH(int, requests);
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray path = f.fake.service().aiURL.path().toUtf8();
        // A read that succeeds comes first, so that there is an earlier answer to keep.
        runTask(store.refreshAIAccess());
        QVERIFY(store.aiAccessLoaded());

        QList<FakeAccountService::Response> answers;
        for (int status : statuses)
            answers.append(FakeAccountService::status(status));
        f.fake.script(path, answers);
        runTask(store.setAIEnabled(true));
        QCOMPARE(store.aiAccessErrorText(), text);
        QVERIFY(store.aiAccessLoaded());
        QVERIFY(!store.aiEnabled());
        // The 1 is the read at the start: with 401 twice the total is 1 + 2 = 3, with 409 or 500
        // it is 2.
        QCOMPARE(f.fake.requestsTo(path).size(), 1 + requests);

        // The next request clears the old text as it starts.
        runTask(store.refreshAIAccess());
        QVERIFY(!store.aiAccessError());
    }

    void signOutDropsALateAnswer()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make(f.session());
        const QByteArray path = f.fake.service().aiURL.path().toUtf8();
        f.fake.delay(path, 100);

        Started<void> refresh(store.refreshAIAccess());
        // Waiting until the fake has the request places the sign-out between the request and its
        // answer.
        QTRY_COMPARE(f.fake.requestsTo(path).size(), 1);
        runTask(store.signOut());
        QVERIFY(!store.aiBusy());
        QTRY_VERIFY(refresh.done);
        QVERIFY(!store.aiAccessLoaded());
        QVERIFY(!store.aiAccessError());
        QVERIFY(!store.aiBusy());
    }

    void signedOutDoesNothing()
    {
        StoreFixture f;
        CalendarIdentityStore &store = f.make();
        runTask(store.refreshAIAccess());
        QCOMPARE(f.fake.requests().size(), 0);
        QVERIFY(!store.aiAccessError());
    }
};

QTEST_GUILESS_MAIN(IdentityStoreAITest)
#include "tst_identity_store_ai.moc"

// The callback's way into the running app: a client in another thread or a second brisvane
// process writes it to the app's local socket. The URL carries a made-up secret that must
// never show in what the second process prints.

#include "platform/webauth/CallbackDelivery.h"
#include "platform/webauth/CallbackHandoff.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <memory>
#include <optional>

using namespace brisvane;
using namespace std::chrono_literals;

namespace {

const QString scheme = QStringLiteral("org.brisvane.calendar.macos");
const QByteArray secret = "c0de-7hat-must-not-show";
const QUrl
    callback(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=%1&state=s1").arg(QString::fromLatin1(secret)));

// Runs the blocking client off the main thread, so the server here can answer it.
std::optional<CallbackDelivery> deliverFromThread(const QUrl &url, const QString &name)
{
    std::optional<CallbackDelivery> outcome;
    std::unique_ptr<QThread> client(QThread::create([&] { outcome = deliverCallback(url, name); }));
    client->start();
    if (!QTest::qWaitFor([&] { return client->isFinished(); }, 10000))
        client->wait();
    return outcome;
}

struct SecondProcess
{
    int exitCode = -1;
    QByteArray output;
};

SecondProcess runBrisvane(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // The server answers from this thread's event loop while the process runs.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
        process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

} // namespace

class CallbackHandoffTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The runtime folder of this test alone, so the default name is ours and the second
        // process (which inherits the environment) finds it.
        const QString runtime = QStringLiteral(BRISVANE_BUILD_DIR "/test-home/" BRISVANE_TEST_NAME "/runtime");
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        QVERIFY(CallbackHandoff::defaultServerName().startsWith(runtime + QLatin1Char('/')));
    }

    void deliversOneUrlInProcess()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toUrl(), callback);
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 2); // the session, not the socket, drops a second one
    }

    void noServerMeansNoInstance()
    {
        QCOMPARE(deliverCallback(callback, CallbackHandoff::defaultServerName(), 1000ms), CallbackDelivery::noInstance);
    }

    void overlongOrSilentSendersAreCutOff()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        handoff.setReadTimeout(200ms);
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);

        QLocalSocket flood;
        flood.connectToServer(handoff.serverName());
        QVERIFY(flood.waitForConnected(1000));
        flood.write(QByteArray(20 * 1024, 'a'));
        QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);

        QLocalSocket silent;
        silent.connectToServer(handoff.serverName());
        QVERIFY(silent.waitForConnected(1000));
        silent.write("org.brisvane.calendar.macos:/oauth/callback?code=");
        QTRY_COMPARE(silent.state(), QLocalSocket::UnconnectedState);

        QLocalSocket garbage;
        garbage.connectToServer(handoff.serverName());
        QVERIFY(garbage.waitForConnected(1000));
        garbage.write("not a url at all %%\n");
        QTRY_COMPARE(garbage.state(), QLocalSocket::UnconnectedState);

        const QUrl tooLong(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=") +
                           QString(16 * 1024, QLatin1Char('a')));
        QCOMPARE(deliverCallback(tooLong, handoff.serverName()), CallbackDelivery::failed);
        QCOMPARE(received.size(), 0);
    }

    void oneServerPerName()
    {
        const QString name = CallbackHandoff::defaultServerName();
        {
            // A socket file left by a process that died is taken over.
            QFile stale(name);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        CallbackHandoff first(name);
        QVERIFY(first.listen());
        QCOMPARE(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
        CallbackHandoff second(name);
        QVERIFY(!second.listen());
        QSignalSpy received(&first, &CallbackHandoff::callbackReceived);
        QCOMPARE(deliverFromThread(callback, name), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 1);
    }

    void callbackArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("taken");
        const QString url = callback.toString(QUrl::FullyEncoded);
        QTest::newRow("one callback") << QStringList{QStringLiteral("brisvane"), url} << true;
        QTest::newRow("no argument") << QStringList{QStringLiteral("brisvane")} << false;
        QTest::newRow("an option") << QStringList{QStringLiteral("brisvane"), QStringLiteral("--surface=day")} << false;
        QTest::newRow("two arguments") << QStringList{QStringLiteral("brisvane"), url, url} << false;
        QTest::newRow("other scheme") << QStringList{QStringLiteral("brisvane"),
                                                     QStringLiteral("https://example.org/oauth/callback")}
                                      << false;
        QTest::newRow("too long") << QStringList{QStringLiteral("brisvane"), url + QString(16 * 1024, QLatin1Char('a'))} << false;
    }

    void callbackArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, taken);
        const std::optional<QUrl> found = brisvane::callbackArgument(arguments, scheme);
        QCOMPARE(found.has_value(), taken);
        if (taken)
            QCOMPARE(*found, callback);
    }

    void secondProcessDeliversAndExits()
    {
        if (!BRISVANE_APP_BUILT)
            QSKIP("This build has no application executable (views are off).");
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);
        const SecondProcess run = runBrisvane({callback.toString(QUrl::FullyEncoded)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.output.contains(secret));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toUrl(), callback);
    }

    void secondProcessWithoutAppFails()
    {
        if (!BRISVANE_APP_BUILT)
            QSKIP("This build has no application executable (views are off).");
        const SecondProcess run = runBrisvane({callback.toString(QUrl::FullyEncoded)});
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.output.contains("not running"));
        QVERIFY(!run.output.contains(secret));
    }
};

QTEST_GUILESS_MAIN(CallbackHandoffTest)
#include "tst_callback_handoff.moc"

// The qtkeychain store against a real Secret Service: a D-Bus session and a GNOME Keyring of
// this test's own, so it neither needs nor touches the desktop's keyring.

#include "SecretStoreContract.h"
#include "platform/keychain/QtKeychainSecretStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace brisvane;
using brisvane::testing::runTask;

class SecretServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString keyringDaemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (keyringDaemon.isEmpty())
            QSKIP("gnome-keyring-daemon is not installed (Debian package gnome-keyring)");
        const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!busDaemon.isEmpty(), "dbus-daemon is missing (Debian package dbus)");
        QVERIFY(m_runtime.isValid());

        // A bus of our own: qtkeychain talks to the session bus named in the environment,
        // which must be set before anything in this process connects to it.
        m_bus.setProgram(busDaemon);
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                            QStringLiteral("--print-address=1")});
        m_bus.start();
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        // --unlock reads the login keyring's password from standard input and creates that
        // keyring, in this test's own data folder, as the default collection. An empty
        // password creates nothing, so the throwaway keyring gets a fixed one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_keyring.setProcessEnvironment(environment);
        m_keyring.setProgram(keyringDaemon);
        m_keyring.setArguments(
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start();
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("brisvane-test-keyring");
        m_keyring.closeWriteChannel();

        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty(),
                 "dbus-send is missing (Debian package dbus)");
        QTRY_VERIFY_WITH_TIMEOUT(defaultCollectionReady(), 20000);
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_keyring, &m_bus}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    void keepsSecretsByServiceAndAccount()
    {
        QtKeychainSecretStore store;
        testing::checkSecretStoreContract(store, QStringLiteral("BrisvaneTest.SecretService"));
    }

private:
    // Asked with dbus-send, so this process opens no D-Bus connection of its own beside the
    // Secret Service client's. Only the bus itself is asked whether the name has an owner:
    // a call to the name would start the system's keyring through bus activation.
    static QByteArray busReply(const QStringList &arguments)
    {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments);
        if (!ask.waitForFinished(5000) || ask.exitCode() != 0)
            return {};
        return ask.readAllStandardOutput();
    }

    static bool defaultCollectionReady()
    {
        const QByteArray owned =
            busReply({QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets")});
        if (!owned.contains("boolean true"))
            return false;
        return busReply({QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                         QStringLiteral("org.freedesktop.Secret.Service.ReadAlias"), QStringLiteral("string:default")})
            .contains("/org/freedesktop/secrets/collection/");
    }

    QTemporaryDir m_runtime;
    QProcess m_bus;
    QProcess m_keyring;
};

QTEST_GUILESS_MAIN(SecretServiceTest)
#include "tst_secret_service.moc"

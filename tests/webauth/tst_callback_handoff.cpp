// The callback's way into the running app: a client in another thread or a second brisvane
// process writes it to the app's local socket. The URL carries a made-up secret that must
// never show in what the second process prints, nor on its command line once it is read.
// Neither end goes on without a runtime folder of this user's alone or with another user's
// process at the other end, and a flood of connections does not close the server.

#include "platform/webauth/CallbackDelivery.h"
#include "platform/webauth/CallbackHandoff.h"
#include "platform/webauth/PeerCredentials.h"
#include "platform/webauth/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace brisvane;
using namespace std::chrono_literals;

namespace {

const QString scheme = QStringLiteral("org.brisvane.calendar.macos");
const QByteArray secret = "c0de-7hat-must-not-show";
const QUrl
    callback(QStringLiteral("org.brisvane.calendar.macos:/oauth/callback?code=%1&state=s1").arg(QString::fromLatin1(secret)));

// Runs the blocking client off the main thread, so the server here can answer it.
std::optional<CallbackDelivery> deliverFromThread(const QUrl &url, const QString &name, uid_t serverUid = ::geteuid())
{
    std::optional<CallbackDelivery> outcome;
    std::unique_ptr<QThread> client(QThread::create([&] { outcome = deliverCallback(url, name, 3000ms, serverUid); }));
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

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride
{
public:
    void set(const char *name, const QByteArray &value)
    {
        keep(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        keep(name);
        qunsetenv(name);
    }
    ~EnvironmentOverride()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void keep(const char *name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_saved.emplace_back(name, qgetenv(name));
        else
            m_saved.emplace_back(name, std::nullopt);
    }
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

// Lowers this process's descriptor limit for one test, to leave only this many free.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        // New descriptors take the lowest free numbers below the limit.
        int free = 0;
        int number = 0;
        for (; free < spare; ++number) {
            if (::fcntl(number, F_GETFD) < 0)
                ++free;
        }
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(number);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool set() const { return m_set; }

private:
    rlimit m_saved = {};
    bool m_set = false;
};

sockaddr_un addressOf(const QString &name)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::memcpy(address.sun_path, path.constData(), std::min(std::size_t(path.size()), sizeof address.sun_path - 1));
    return address;
}

// A connection that never sends; -1 with errno when it could not be made.
int connectTo(const QString &name)
{
    const sockaddr_un address = addressOf(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// A child process of this user's that, on go(), opens a few hundred silent connections, then
// hands the URL over on one more and says whether "ok" came back; it holds the silent ones
// until end(). Its descriptors are its own, as a real flood's would be. After fork() the child
// makes only system calls.
class FloodProcess
{
public:
    FloodProcess(const QString &name, const QByteArray &line)
    {
        const sockaddr_un address = addressOf(name);
        if (::pipe2(m_toChild, O_CLOEXEC) != 0 || ::pipe2(m_fromChild, O_CLOEXEC) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0)
            run(address, line);
        ::close(m_toChild[0]);
        ::close(m_fromChild[1]);
    }
    ~FloodProcess()
    {
        end();
        ::close(m_fromChild[0]);
    }
    bool started() const { return m_child > 0; }
    bool go() { return tell('g'); }
    bool answered()
    {
        pollfd state{.fd = m_fromChild[0], .events = POLLIN, .revents = 0};
        return ::poll(&state, 1, 0) == 1;
    }
    char answer()
    {
        char byte = 0;
        return ::read(m_fromChild[0], &byte, 1) == 1 ? byte : 0;
    }
    void end()
    {
        if (m_child <= 0)
            return;
        tell('e');
        ::close(m_toChild[1]);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    bool tell(char byte) { return ::write(m_toChild[1], &byte, 1) == 1; }

    [[noreturn]] void run(const sockaddr_un &address, const QByteArray &line)
    {
        // The parent's descriptors, its listening socket among them, are not the flood's.
        for (int fd = 3; fd < 4096; ++fd) {
            if (fd != m_toChild[0] && fd != m_fromChild[1])
                ::close(fd);
        }
        char byte = 0;
        if (::read(m_toChild[0], &byte, 1) != 1)
            ::_exit(1);
        const auto connected = [&address] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const timeval wait{.tv_sec = 10, .tv_usec = 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        };
        for (int i = 0; i < 300; ++i)
            connected(); // kept open until the child ends
        char reply = 'n';
        if (const int fd = connected(); fd >= 0 && ::write(fd, line.constData(), std::size_t(line.size())) == line.size()) {
            char answer[3] = {};
            std::size_t got = 0;
            while (got < sizeof answer) {
                const ssize_t read = ::read(fd, answer + got, sizeof answer - got);
                if (read <= 0)
                    break;
                got += std::size_t(read);
            }
            if (got == sizeof answer && std::memcmp(answer, "ok\n", 3) == 0)
                reply = 'y';
        }
        if (::write(m_fromChild[1], &reply, 1) != 1)
            ::_exit(1);
        const bool ended = ::read(m_toChild[0], &byte, 1) >= 0;
        ::_exit(ended ? 0 : 1);
    }

    int m_toChild[2] = {-1, -1};
    int m_fromChild[2] = {-1, -1};
    pid_t m_child = -1;
};

// The connections of a flood the server has not hung up on.
qsizetype stillHeld(const std::vector<int> &flood)
{
    qsizetype held = 0;
    for (const int fd : flood) {
        pollfd state{.fd = fd, .events = POLLIN, .revents = 0};
        if (::poll(&state, 1, 0) == 0)
            ++held;
    }
    return held;
}

} // namespace

class CallbackHandoffTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/brisvane-run-XXXXXX")};

private slots:
    void initTestCase()
    {
        // The runtime folder of this test alone, so the default name is ours and the second
        // process (which inherits the environment) finds it. Short, as a real one is: a socket's
        // path must fit in 108 bytes, and a build folder can be deep.
        QVERIFY(m_runtime.isValid());
        const QString runtime = m_runtime.path();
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

    void runtimeFolderRules_data()
    {
        // What the folder is: a folder of this mode, or "missing", "file", "relative", "empty".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<int>("fault");
        const QString folder = QStringLiteral("folder");
        QTest::newRow("own, 0700") << folder << 0700 << false << int(RuntimeFolderFault::none);
        QTest::newRow("0755") << folder << 0755 << false << int(RuntimeFolderFault::openToOthers);
        QTest::newRow("0710") << folder << 0710 << false << int(RuntimeFolderFault::openToOthers);
        QTest::newRow("0701") << folder << 0701 << false << int(RuntimeFolderFault::openToOthers);
        QTest::newRow("another user's") << folder << 0700 << true << int(RuntimeFolderFault::foreignOwner);
        QTest::newRow("missing") << QStringLiteral("missing") << 0 << false << int(RuntimeFolderFault::missing);
        QTest::newRow("a file") << QStringLiteral("file") << 0 << false << int(RuntimeFolderFault::notFolder);
        QTest::newRow("relative") << QStringLiteral("relative") << 0 << false << int(RuntimeFolderFault::relative);
        QTest::newRow("empty") << QStringLiteral("empty") << 0 << false << int(RuntimeFolderFault::unset);
    }

    void runtimeFolderRules()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, otherUser);
        QFETCH(int, fault);
        QTemporaryDir made;
        QVERIFY(made.isValid());
        QString path = made.path();
        if (kind == QLatin1String("folder")) {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        } else if (kind == QLatin1String("missing")) {
            path = made.filePath(kind);
        } else if (kind == QLatin1String("file")) {
            path = made.filePath(kind);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("relative")) {
            path = QStringLiteral("relative/run");
        } else {
            path.clear();
        }
        // An injected user id stands for another user's folder.
        const uid_t uid = otherUser ? ::geteuid() + 1 : ::geteuid();
        QCOMPARE(int(runtimeFolderFault(path, uid)), fault);
        if (!path.isEmpty())
            QCOMPARE(int(socketFolderFault(path + QStringLiteral("/brisvane-callback-1"), uid)), fault);
    }

    // Without a runtime folder of this user's alone, nothing listens and nothing is handed
    // off: another user could serve the name first and take the callback's code.
    void refusesWithoutPrivateFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("open to others") << QStringLiteral("open");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("relative") << QStringLiteral("relative");
        // Qt's own runtime folder is then $TMPDIR/runtime-<user>; when that cannot be ours
        // (here a file holds its name; for real, another user made it first) Qt gives none.
        QTest::newRow("unset, Qt finds none") << QStringLiteral("unset");
    }

    void refusesWithoutPrivateFolder()
    {
        QFETCH(QString, folder);
        QTemporaryDir temporary; // the shared temporary folder, where the name once landed
        QVERIFY(temporary.isValid());
        EnvironmentOverride environment;
        environment.set("TMPDIR", QFile::encodeName(temporary.path()));
        const QString open = temporary.filePath(QStringLiteral("open"));
        if (folder == QLatin1String("open")) {
            QVERIFY(QDir().mkpath(open));
            QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0755), 0);
            environment.set("XDG_RUNTIME_DIR", QFile::encodeName(open));
        } else if (folder == QLatin1String("missing")) {
            environment.set("XDG_RUNTIME_DIR", QFile::encodeName(temporary.filePath(QStringLiteral("missing"))));
        } else if (folder == QLatin1String("relative")) {
            environment.set("XDG_RUNTIME_DIR", "runtime");
        } else {
            environment.unset("XDG_RUNTIME_DIR");
            const passwd *user = ::getpwuid(::geteuid());
            QVERIFY(user);
            QFile taken(temporary.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }

        const QRegularExpression refusal(QStringLiteral("^Sign-in cannot return to Brisvane: .*XDG_RUNTIME_DIR"));
        QTest::ignoreMessage(QtWarningMsg, refusal);
        QTest::failOnWarning(refusal); // told once, however often it is asked
        const QString name = CallbackHandoff::defaultServerName();
        CallbackHandoff handoff(name);
        QVERIFY(!handoff.listen());
        QVERIFY(!handoff.listen());
        QVERIFY(!handoff.isListening());
        QVERIFY(handoff.folderFault() != RuntimeFolderFault::none);
        QCOMPARE(deliverCallback(callback, name, 1000ms), CallbackDelivery::unsafeFolder);
        const QStringList sockets{QStringLiteral("brisvane-callback-*")};
        QCOMPARE(QDir(temporary.path()).entryList(sockets, QDir::AllEntries | QDir::System), QStringList());
        QCOMPARE(QDir(open).entryList(sockets, QDir::AllEntries | QDir::System), QStringList());

        if (!BRISVANE_APP_BUILT)
            return;
        const SecondProcess run = runBrisvane({callback.toString(QUrl::FullyEncoded)});
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.output.contains("Sign-in cannot return to Brisvane"));
        QVERIFY(!run.output.contains(secret));
    }

    void peerUidOfALocalSocket()
    {
        int pair[2] = {-1, -1};
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        QCOMPARE(socketPeerUid(pair[0]), std::optional<uid_t>(::geteuid()));
        QVERIFY(peerIsUser(pair[0], ::geteuid()));
        QVERIFY(!peerIsUser(pair[0], ::geteuid() + 1));
        ::close(pair[0]);
        ::close(pair[1]);

        int pipeEnds[2] = {-1, -1};
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        QVERIFY(!socketPeerUid(pipeEnds[0]));
        QVERIFY(!peerIsUser(pipeEnds[0], ::geteuid()));
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        QVERIFY(!peerIsUser(-1, ::geteuid()));
    }

    void serverClosesAnotherUsersConnectionUnread()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        handoff.setPeerUid(::geteuid() + 1); // as if the hand-off came from another user
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::failed);
        QCOMPARE(received.size(), 0);
    }

    void clientSendsNothingToAnotherUsersServer()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);
        // The client expects another user's server: this one must get nothing.
        QCOMPARE(deliverFromThread(callback, handoff.serverName(), ::geteuid() + 1), CallbackDelivery::failed);
        QCOMPARE(received.size(), 0);
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 1);
    }

    // Silent connections push the oldest waiting ones out: the server holds only a few.
    void silentConnectionsAreBounded()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        handoff.setReadTimeout(10min); // only the bound may push them out
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);
        std::vector<int> silent;
        while (silent.size() < 300) {
            const int fd = connectTo(handoff.serverName());
            QVERIFY(fd >= 0 || errno == EAGAIN); // a full backlog waits for the server
            if (fd >= 0)
                silent.push_back(fd);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(stillHeld(silent) <= CallbackHandoff::maxWaitingConnections);
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 1);
        for (const int fd : silent)
            ::close(fd);
    }

    // Another process of this user's floods the server while it has no descriptor to spare:
    // the server stays, and a hand-off made during the flood still lands.
    void floodAtTheDescriptorLimit()
    {
        CallbackHandoff handoff(CallbackHandoff::defaultServerName());
        handoff.setReadTimeout(10min);
        QVERIFY(handoff.listen());
        QSignalSpy received(&handoff, &CallbackHandoff::callbackReceived);

        FloodProcess flood(handoff.serverName(), callback.toEncoded() + '\n');
        QVERIFY(flood.started());
        {
            // Four descriptors for the server: fewer than the connections that stay silent.
            DescriptorLimit limit(4);
            QVERIFY(limit.set());
            QVERIFY(flood.go());
            QTRY_VERIFY_WITH_TIMEOUT(flood.answered(), 30000);
            QCOMPARE(flood.answer(), 'y');
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.at(0).at(0).toUrl(), callback);
            QVERIFY(handoff.isListening());
            flood.end();
        }
        QCOMPARE(deliverFromThread(callback, handoff.serverName()), CallbackDelivery::delivered);
        QTRY_COMPARE(received.size(), 2);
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

    void secondProcessBlanksTheAddressOnItsCommandLine()
    {
        if (!BRISVANE_APP_BUILT)
            QSKIP("This build has no application executable (views are off).");
        // A server that holds back its answer while the second process's command line is read.
        const QString name = CallbackHandoff::defaultServerName();
        QLocalServer::removeServer(name);
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(server.listen(name));
        QProcess second;
        second.setProgram(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"));
        second.setArguments({callback.toString(QUrl::FullyEncoded)});
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start();
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 20000);
        QLocalSocket *handedOff = server.nextPendingConnection();
        QTRY_VERIFY(handedOff->canReadLine());
        QCOMPARE(QUrl::fromEncoded(handedOff->readLine().trimmed()), callback);

        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(second.processId()));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        const QByteArray shown = commandLine.readAll();
        QVERIFY(shown.contains("brisvane"));
        QVERIFY(!shown.contains(secret));

        handedOff->write("ok\n");
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);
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

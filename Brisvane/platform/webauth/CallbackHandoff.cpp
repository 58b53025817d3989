/*
 * Serves a local socket on which a second process hands over a callback URL. listen checks the
 * folder, probes for a live server and binds; the notifier then drives acceptPending, which passes
 * each descriptor through take to read, and read emits callbackReceived. Connections not yet
 * answered sit in m_waiting, oldest first. When accepting fails for good or for want of resources,
 * m_pause holds the work back and resume either wakes the notifier or makes the socket again.
 */
#include "platform/webauth/CallbackHandoff.h"

#include "platform/webauth/PeerCredentials.h"
#include "platform/webauth/WebAuthAttempt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brisvane {

namespace {

constexpr int listenBacklog = 50;
// Accepts per wake-up: a flood must not hold the event loop; the notifier wakes us again.
constexpr int acceptsPerTurn = 64;
constexpr std::chrono::milliseconds pauseAfterFailure{200};

} // namespace

CallbackHandoff::CallbackHandoff(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
    , m_peerUid(::geteuid())
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseAfterFailure);
    connect(&m_pause, &QTimer::timeout, this, &CallbackHandoff::resume);
}

CallbackHandoff::~CallbackHandoff()
{
    close();
    // The list is detached first: each deletion fires the destroyed handler set in take, which
    // would otherwise edit the list being walked.
    const QList<QLocalSocket *> waiting = std::exchange(m_waiting, {});
    qDeleteAll(waiting);
}

QString CallbackHandoff::defaultServerName()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("brisvane-callback-%1").arg(::getuid()));
}

CallbackHandoff &CallbackHandoff::forApp()
{
    // The application object owns the receiver; the QPointer turns null when it is deleted, and
    // the next call makes a new one.
    static QPointer<CallbackHandoff> receiver;
    if (!receiver)
        receiver = new CallbackHandoff(defaultServerName(), QCoreApplication::instance());
    return *receiver;
}

RuntimeFolderFault CallbackHandoff::folderFault() const { return socketFolderFault(m_serverName, ::geteuid()); }

bool CallbackHandoff::listen()
{
    if (isListening())
        return true;
    if (const RuntimeFolderFault fault = folderFault(); fault != RuntimeFolderFault::none) {
        reportSocketFolderFault(fault, m_serverName);
        return false;
    }
    if (servedElsewhere())
        return false;
    return bind();
}

bool CallbackHandoff::servedElsewhere() const
{
    // The socket is made aside and renamed onto the name, replacing whatever is there: ask
    // first whether another process still answers on it. If none does, the file is one left
    // by a process that died.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    // Blocks for up to 500 ms, and does so again when resume calls it.
    return probe.waitForConnected(500);
}

bool CallbackHandoff::bind()
{
    const QByteArray path = QFile::encodeName(m_serverName);
    // The process id keeps two starting instances off each other's temporary name, and staying in
    // the same folder lets rename replace the old socket in one step.
    const QByteArray aside = path + '.' + QByteArray::number(::getpid());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the copy needs one more byte for the closing zero.
    if (std::size_t(aside.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, aside.constData(), std::size_t(aside.size()) + 1);

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    ::unlink(aside.constData());
    struct stat made = {};
    // The order matters: permissions are narrowed and listening begins before the rename, so a
    // client that finds the new socket under its final name meets one that is ready and limited to
    // its owner. The stat then identifies the file for close.
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(aside.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, listenBacklog) != 0 ||
        ::rename(aside.constData(), path.constData()) != 0 || ::stat(path.constData(), &made) != 0) {
        ::unlink(aside.constData());
        ::close(listener);
        return false;
    }
    m_listener = listener;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    m_notifier = new QSocketNotifier(qintptr(listener), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CallbackHandoff::acceptPending);
    return true;
}

void CallbackHandoff::close()
{
    if (m_listener < 0)
        return;
    // Called from the notifier's own signal when the socket broke.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    const QByteArray path = QFile::encodeName(m_serverName);
    struct stat current = {};
    // Another instance may have renamed its own socket onto this name since; device and inode tell
    // whether the file is still the one made in bind.
    if (::stat(path.constData(), &current) == 0 && current.st_dev == m_device && current.st_ino == m_inode)
        ::unlink(path.constData());
    ::close(m_listener);
    m_listener = -1;
}

void CallbackHandoff::acceptPending()
{
    // take can emit callbackReceived before it returns, so each turn asks again whether the server
    // still listens.
    for (int turn = 0; turn < acceptsPerTurn && isListening(); ++turn) {
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            take(descriptor);
            continue;
        }
        switch (errno) {
        case EAGAIN: return;
        // These spoil one attempt and not the listener, so the loop goes on, at the cost of a
        // turn.
        case EINTR:
        case ECONNABORTED:
        case EPROTO: continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Out of descriptors: the oldest waiting connection gives its own up. With none
            // waiting, accepting pauses rather than spin on the connection still pending.
            if (dropOldest())
                continue;
            m_notifier->setEnabled(false);
            m_pause.start();
            return;
        default:
            // The listening socket itself failed: it is made again.
            close();
            m_pause.start();
            return;
        }
    }
}

// If the server still listens, resources had run out and the notifier is switched back on.
// Otherwise the socket was closed: a failed bind tries again after another pause, while a folder
// fault or another live server ends the retries.
void CallbackHandoff::resume()
{
    if (isListening()) {
        m_notifier->setEnabled(true);
        return;
    }
    if (folderFault() != RuntimeFolderFault::none || servedElsewhere())
        return;
    if (!bind())
        m_pause.start();
}

void CallbackHandoff::take(int descriptor)
{
    // Another user's connection is closed before a byte of it is read.
    if (!peerIsUser(descriptor, m_peerUid)) {
        ::close(descriptor);
        return;
    }
    auto *socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_waiting.append(socket);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Covers sockets that end by timeout or disconnection; without it m_waiting would keep a
    // dangling pointer.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_waiting.removeOne(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    QTimer::singleShot(m_readTimeout, socket, [socket] { socket->abort(); });
    while (m_waiting.size() > maxWaitingConnections)
        dropOldest();
    // Bytes may have arrived before readyRead was connected, so they are looked for now.
    read(socket);
}

bool CallbackHandoff::dropOldest()
{
    if (m_waiting.isEmpty())
        return false;
    QLocalSocket *oldest = m_waiting.takeFirst();
    oldest->abort();
    oldest->deleteLater();
    return true;
}

void CallbackHandoff::read(QLocalSocket *socket)
{
    if (socket->property("taken").toBool())
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxCallbackBytes)
            socket->abort();
        return;
    }
    // A line over this length comes back without its newline and is refused below.
    QByteArray line = socket->readLine(maxCallbackBytes + 2);
    if (!line.endsWith('\n')) {
        socket->abort();
        return;
    }
    line.chop(1);
    const QUrl callback = QUrl::fromEncoded(line, QUrl::StrictMode);
    if (!callback.isValid() || callback.scheme().isEmpty()) {
        socket->abort();
        return;
    }
    // Marked before the reply so that later readyRead signals cannot deliver a second callback
    // from this connection.
    socket->setProperty("taken", true);
    m_waiting.removeOne(socket);
    socket->write("ok\n");
    // Pending bytes are still written before the socket closes, so the reply is not cut off.
    socket->disconnectFromServer();
    emit callbackReceived(callback);
}

bool startCallbackHandoff() { return CallbackHandoff::forApp().listen(); }

} // namespace brisvane

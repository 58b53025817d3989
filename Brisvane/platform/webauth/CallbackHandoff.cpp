#include "platform/webauth/CallbackHandoff.h"

#include "platform/webauth/WebAuthAttempt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace brisvane {

CallbackHandoff::CallbackHandoff(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

CallbackHandoff::~CallbackHandoff() = default;

QString CallbackHandoff::defaultServerName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("brisvane-callback-%1").arg(::getuid()));
}

CallbackHandoff &CallbackHandoff::forApp()
{
    static QPointer<CallbackHandoff> receiver;
    if (!receiver)
        receiver = new CallbackHandoff(defaultServerName(), QCoreApplication::instance());
    return *receiver;
}

bool CallbackHandoff::listen()
{
    if (isListening())
        return true;
    // A private socket is made aside and renamed onto the name, replacing whatever is there:
    // ask first whether another process still answers on it. If none does, the file is
    // one left by a process that died.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &CallbackHandoff::accept);
    return true;
}

bool CallbackHandoff::isListening() const { return m_server && m_server->isListening(); }

void CallbackHandoff::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(m_readTimeout, socket, [socket] { socket->abort(); });
        read(socket);
    }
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
    socket->setProperty("taken", true);
    socket->write("ok\n");
    socket->disconnectFromServer();
    emit callbackReceived(callback);
}

bool startCallbackHandoff() { return CallbackHandoff::forApp().listen(); }

} // namespace brisvane

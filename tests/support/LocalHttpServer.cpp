/*
 * Accepts connections on the loopback interface, gathers the bytes of each until a whole request
 * is there, records it and asks the handler for a response. The response then goes out after its
 * delay: at once, in timed chunks, or as a bare disconnect. Everything runs on signals and timers,
 * so the thread that owns the server must run an event loop.
 */
#include "support/LocalHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace brisvane::testing {

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

// Port 0 lets the system pick a free port, so baseUrl() is useful only after this has succeeded.
bool LocalHttpServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QUrl LocalHttpServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// `sent` counts the bytes of `body` written so far.
void sendChunks(QPointer<QTcpSocket> socket, QByteArray body, std::shared_ptr<qsizetype> sent, int chunkSize, int intervalMs)
{
    if (!socket)
        return;
    // mid() clips the last chunk, so the count lands exactly on the size: 10 bytes in chunks of 4
    // give 4, 8, 10. An empty body disconnects on the first call.
    if (*sent == body.size()) {
        socket->disconnectFromHost();
        return;
    }
    const QByteArray chunk = body.mid(*sent, chunkSize);
    socket->write(chunk);
    *sent += chunk.size();
    // The socket is the timer's context, so a deleted socket cancels the next chunk.
    QTimer::singleShot(intervalMs, socket,
                       [socket, body, sent, chunkSize, intervalMs] { sendChunks(socket, body, sent, chunkSize, intervalMs); });
}

} // namespace

void LocalHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            // A request can arrive in pieces; the shared buffer keeps them until the next
            // readyRead.
            if (headerEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and length 20, 124 bytes
            // are needed.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // Recorded before the handler runs, so hanging and dropped requests are listed as
            // well.
            m_requests.append(request);

            const Response response = m_handler ? m_handler(request) : Response::reply(404, "not found");
            if (response.hang)
                return;
            // The client may leave during the delay, and the socket is then deleted.
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(response.delayMs, socket, [this, guarded, response] {
                if (guarded)
                    answer(guarded, response);
            });
        });
    }
}

void LocalHttpServer::answer(QTcpSocket *socket, const Response &response)
{
    if (response.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (!response.omitLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (response.chunkSize > 0) {
        socket->write(head);
        auto sent = std::make_shared<qsizetype>(0);
        const qsizetype whole = response.body.size();
        // Connected before the first chunk. A normal finish disconnects with sent equal to whole
        // and is not counted.
        connect(socket, &QTcpSocket::disconnected, this, [this, sent, whole] {
            if (*sent < whole)
                ++m_answersCutShort;
        });
        sendChunks(socket, response.body, sent, response.chunkSize, response.chunkIntervalMs);
        return;
    }
    socket->write(head + response.body);
    // Closes only after the pending bytes are written, unlike abort() above.
    socket->disconnectFromHost();
}

} // namespace brisvane::testing

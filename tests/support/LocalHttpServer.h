#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

namespace brisvane::testing {

// A small HTTP/1.1 server on 127.0.0.1 for tests: each request is answered by a handler
// that the test sets, and every request is recorded.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        QUrl url() const { return QUrl(QString::fromLatin1(target)); }
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Close the connection without answering at all.
        bool dropConnection = false;
        // Never answer (for timeouts).
        bool hang = false;
        // Send the body in chunks of this size with a pause between them (0: at once).
        int chunkSize = 0;
        int chunkIntervalMs = 5;
        // Leave the Content-Length header out (the body ends when the connection closes).
        bool omitLength = false;
        // Answer only after this many milliseconds.
        int delayMs = 0;

        static Response reply(int status, QByteArray body = {})
        {
            Response r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Response dropped()
        {
            Response r;
            r.dropConnection = true;
            return r;
        }
        static Response hanging()
        {
            Response r;
            r.hang = true;
            return r;
        }
        // Headers at once, then the body one byte per interval.
        static Response trickle(QByteArray body, int intervalMs)
        {
            Response r = reply(200, std::move(body));
            r.chunkSize = 1;
            r.chunkIntervalMs = intervalMs;
            return r;
        }
    };

    using Handler = std::function<Response(const Request &)>;

    explicit LocalHttpServer(QObject *parent = nullptr);
    bool listen();
    QUrl baseUrl() const; // http://127.0.0.1:<port>
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Answers sent in chunks whose connection closed before their whole body was sent: the
    // client gave up reading.
    int answersCutShort() const { return m_answersCutShort; }

private:
    void onNewConnection();
    void answer(class QTcpSocket *socket, const Response &response);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    int m_answersCutShort = 0;
};

} // namespace brisvane::testing

#pragma once

#include "core/Instant.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace brisvane::testing {

// The maker's shared weather cache on 127.0.0.1: "/api/weather/" answers a forecast query
// (lat, lon) or a sun or moon query (product, lat, lon, date, offset) with the service's
// envelope around a MET Norway document, by default the fixtures in tests/fixtures/weather/.
// Answers can be scripted ahead (statuses, a dropped connection, a slow answer) and every
// request is kept with its query exactly as sent.
class FakeWeatherService : public QObject
{
    Q_OBJECT

public:
    using Response = LocalHttpServer::Response;

    // The envelope's facts about the service's copy; absent dates are left out.
    struct Copy
    {
        std::optional<QString> fetchedAt = QStringLiteral("2026-06-01T09:50:00Z");
        std::optional<QString> expiresAt = QStringLiteral("2026-06-01T10:20:00Z");
        std::optional<QString> revalidateAfter = QStringLiteral("2026-06-01T10:05:00Z");
        bool stale = false;
        std::optional<QString> notice;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query; // percent-encoded, as sent
        QHash<QByteArray, QByteArray> headers; // lower-case names
        // The value of one query item, decoded ("+02:00" for "%2B02:00").
        QString item(const QString &key) const;
        QString product() const; // "forecast", "sun" or "moon"
    };

    explicit FakeWeatherService(QObject *parent = nullptr);
    bool listen();
    // Scheme, host and port: what BRISVANE_WEATHER_SERVICE_URL takes.
    QUrl baseUrl() const { return m_server.baseUrl(); }

    // MET Norway documents served inside the envelope; fixture file names or bytes.
    void setForecastDocument(QByteArray document) { m_forecast = std::move(document); }
    void setSunDocument(QByteArray document) { m_sun = std::move(document); }
    void setMoonDocument(QByteArray document) { m_moon = std::move(document); }
    void setCopy(Copy copy) { m_copy = std::move(copy); }
    static QByteArray fixture(const QString &name);
    // The compact forecast fixture moved so that its first hour is the hour of `now`: the
    // client reads a forecast against the real clock.
    static QByteArray forecastFromThisHour(Instant now);
    static QByteArray envelope(const QByteArray &document, const Copy &copy);

    // The next requests get these answers, one each, before the documents are served again.
    void script(QList<Response> responses) { m_script += std::move(responses); }
    static Response status(int code) { return Response::reply(code, "{}"); }
    // The connection closes in the middle of the body. (Qt quietly sends a request again
    // when the connection closes before any byte of the answer, which would hide the fault.)
    static Response closed();
    static Response slow(Response response, int delayMs);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    Response answer(const LocalHttpServer::Request &raw);

    LocalHttpServer m_server;
    QByteArray m_forecast;
    QByteArray m_sun;
    QByteArray m_moon;
    Copy m_copy;
    QList<Response> m_script;
    QList<Request> m_requests;
};

} // namespace brisvane::testing

#pragma once

#include "core/Result.h"
#include "credentials/CalendarWeatherCredential.h"
#include "weather/model/CalendarWeatherEnvelope.h"
#include "weather/model/WeatherHttpExchange.h"
#include "weather/model/WeatherServiceFailure.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace brisvane {

// The client of the alternative forecast service at an account's shared access. Its session
// is its own and kept only in memory (no disk cache, cookies only for its own life), with a
// 30-second time-out; a 401 to the forecast leads to one login with the access password and
// one more try. Nothing in the application creates one yet.
class CalendarWeatherGateway : public QObject
{
    Q_OBJECT

public:
    explicit CalendarWeatherGateway(CalendarWeatherAccess access, QObject *parent = nullptr);

    // invalidURL for an unusable access, httpStatus for an answer other than 200 (0 when not
    // HTTP), and transport and decoding failures as they come.
    QCoro::Task<Result<CalendarWeatherEnvelope, WeatherServiceFailure>> load(double latitude, double longitude,
                                                                             std::stop_token stop = {});

    // "<access>/.netlify/functions/forecast?lat=…&lon=…" and "<access>/__login".
    static QUrl forecastAddress(const QUrl &access, double latitude, double longitude);
    static QUrl loginAddress(const QUrl &access);
    // "password=" and the password with everything outside the query's safe characters
    // encoded, "+&=;?#" included.
    static QByteArray loginBody(const QString &password);
    // Shortest text that reads back as the same double, with ".0" on whole numbers.
    static QString decimalText(double value);

    // Tests: send every request to http://127.0.0.1:<port> instead of the access's host,
    // keeping paths, queries and headers.
    void routeToLoopbackForTesting(quint16 port) { m_loopbackPort = port; }
    // Bounds each request from start to last byte; kWeatherDownloadDeadline unless a test
    // needs a quicker give-up.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

private:
    QUrl wire(QUrl url) const;

    CalendarWeatherAccess m_access;
    QNetworkAccessManager *m_session;
    std::optional<quint16> m_loopbackPort;
    std::chrono::milliseconds m_deadline = kWeatherDownloadDeadline;
};

} // namespace brisvane

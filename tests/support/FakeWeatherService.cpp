/*
 * Answers weather requests over a local HTTP server from documents held in memory, wrapped in an
 * envelope. Each request is split and recorded first, then takes the next scripted response if one
 * is queued; otherwise its method, path and query keys choose the document or an error status. The
 * fixtures load in the constructor, and the handler set there leads every request into answer().
 * Scripted responses are used up in order, after which the documents are served again.
 */
#include "support/FakeWeatherService.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace brisvane::testing {

namespace {

// Compared as whole lists, so order counts and a repeated or extra key makes a query match neither
// list.
const QStringList kCelestialKeys{QStringLiteral("product"), QStringLiteral("lat"), QStringLiteral("lon"), QStringLiteral("date"),
                                 QStringLiteral("offset")};
const QStringList kForecastKeys{QStringLiteral("lat"), QStringLiteral("lon")};

QStringList keysOf(const QUrlQuery &query)
{
    QStringList keys;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        keys.append(key);
    return keys;
}

} // namespace

QString FakeWeatherService::Request::item(const QString &key) const
{
    return QUrlQuery(QString::fromLatin1(query)).queryItemValue(key, QUrl::FullyDecoded);
}

QString FakeWeatherService::Request::product() const
{
    // A forecast query carries no product item, so an absent or empty value counts as a forecast.
    const QString named = item(QStringLiteral("product"));
    return named.isEmpty() ? QStringLiteral("forecast") : named;
}

FakeWeatherService::FakeWeatherService(QObject *parent)
    : QObject(parent)
    , m_forecast(fixture(QStringLiteral("forecast-compact.json")))
    , m_sun(fixture(QStringLiteral("sun-day.json")))
    , m_moon(fixture(QStringLiteral("moon-day.json")))
{
    m_server.setHandler([this](const LocalHttpServer::Request &raw) { return answer(raw); });
}

bool FakeWeatherService::listen() { return m_server.listen(); }

QByteArray FakeWeatherService::fixture(const QString &name)
{
    QFile file(QStringLiteral(BRISVANE_TEST_FIXTURES "/weather/") + name);
    // A missing fixture ends the test program here, rather than letting an empty document surface
    // later as a puzzling failure.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing weather fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray FakeWeatherService::forecastFromThisHour(Instant now)
{
    QJsonObject document = QJsonDocument::fromJson(fixture(QStringLiteral("forecast-compact.json"))).object();
    QJsonObject properties = document.value(QStringLiteral("properties")).toObject();
    QJsonArray series = properties.value(QStringLiteral("timeseries")).toArray();
    const auto timeOf = [](const QJsonObject &entry) {
        return fromDateTime(QDateTime::fromString(entry.value(QStringLiteral("time")).toString(), Qt::ISODate));
    };
    // Read before the loop, which overwrites entry 0; every shift is measured from this original
    // time.
    const Instant first = timeOf(series.at(0).toObject());
    // Rounds down to a whole hour: 7500 seconds gives floor(2.08) * 3600 = 7200.
    const Instant hour = instantFromReferenceSeconds(std::floor(referenceSeconds(now) / 3600.0) * 3600.0);
    for (qsizetype i = 0; i < series.size(); ++i) {
        QJsonObject entry = series.at(i).toObject();
        // Entries keep their spacing: one three hours after the first lands three hours after the
        // current hour.
        entry.insert(QStringLiteral("time"), toDateTime(timeOf(entry) - first + hour).toString(Qt::ISODate));
        series.replace(i, entry);
    }
    // Qt's JSON objects and arrays are values, so the changed series must be put back into its
    // parent, and that into the document.
    properties.insert(QStringLiteral("timeseries"), series);
    document.insert(QStringLiteral("properties"), properties);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

QByteArray FakeWeatherService::envelope(const QByteArray &document, const Copy &copy)
{
    // Bytes that don't parse to a JSON object give an empty "raw" object, not an error.
    QJsonObject met{{QStringLiteral("raw"), QJsonDocument::fromJson(document).object()}, {QStringLiteral("stale"), copy.stale}};
    const auto putDate = [&met](const char *key, const std::optional<QString> &value) {
        if (value)
            met.insert(QLatin1String(key), *value);
    };
    putDate("fetchedAt", copy.fetchedAt);
    putDate("expiresAt", copy.expiresAt);
    putDate("revalidateAfter", copy.revalidateAfter);
    // Unlike the dates, an absent notice is still sent, as an explicit null.
    met.insert(QStringLiteral("notice"), copy.notice ? QJsonValue(*copy.notice) : QJsonValue(QJsonValue::Null));
    return QJsonDocument(QJsonObject{{QStringLiteral("met"), met}}).toJson(QJsonDocument::Compact);
}

FakeWeatherService::Response FakeWeatherService::closed()
{
    Response response = Response::reply(200, R"({"met":{"raw":)");
    response.omitLength = true;
    // Promises 4096 bytes while the body has only 14, so the client sees the answer break off.
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", "4096"));
    return response;
}

FakeWeatherService::Response FakeWeatherService::slow(Response response, int delayMs)
{
    response.delayMs = delayMs;
    return response;
}

FakeWeatherService::Response FakeWeatherService::answer(const LocalHttpServer::Request &raw)
{
    Request request;
    request.method = raw.method;
    // "/api/weather/?lat=1&lon=2" splits into the path "/api/weather/" and the query
    // "lat=1&lon=2"; without a question mark the query is empty.
    const qsizetype mark = raw.target.indexOf('?');
    request.path = mark < 0 ? raw.target : raw.target.left(mark);
    request.query = mark < 0 ? QByteArray() : raw.target.mid(mark + 1);
    request.headers = raw.headers;
    // Recorded before any answer is chosen, so scripted and refused requests are kept too.
    m_requests.append(request);

    // Comes before the method and path checks, so any request at all uses up a scripted response.
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    if (request.method != "GET" || request.path != "/api/weather/")
        return Response::reply(404, "{}");

    // The keys, in the order the service's clients send them, and nothing else.
    const QStringList keys = keysOf(QUrlQuery(QString::fromLatin1(request.query)));
    Response ok = Response::reply(200);
    ok.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    const QString product = request.item(QStringLiteral("product"));
    if (keys == kForecastKeys) {
        ok.body = envelope(m_forecast, m_copy);
    } else if (keys == kCelestialKeys && product == QLatin1String("sun")) {
        // Sun and moon answers use the default copy facts; setCopy() changes the forecast's
        // envelope alone.
        ok.body = envelope(m_sun, Copy{});
    } else if (keys == kCelestialKeys && product == QLatin1String("moon")) {
        ok.body = envelope(m_moon, Copy{});
    } else {
        // Also reached when the keys are right but out of order, such as lon before lat, or when
        // the product is neither sun nor moon.
        return Response::reply(400, "{}");
    }
    return ok;
}

} // namespace brisvane::testing

// A window with weather turned on, against the local weather service: the position is asked
// once, the forecast and the day's sun and moon times arrive, and the month grid and the day
// schedule draw stamps with the temperatures and sky icons of that forecast.
#include "WindowFixture.h"

#include "app/shell/LocalWeather.h"
#include "support/FakeLocationProvider.h"
#include "support/FakeWeatherService.h"
#include "weather/model/WeatherServiceFetches.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

// Feeds the app a forecast, a position and a clock that all agree on the harness's present hour,
// then checks what gets drawn and what was asked for. The fake service starts once for the run and
// its address goes into the environment. Before each test a new harness gets the shifted forecast,
// the setting that turns weather on and a factory for the weather object, all set before the
// window opens. The test then reads the stamps out of the visual tree and the requests out of the
// service's own record.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The fixture forecast moved to start at a given hour.
QByteArray forecastFromNow(QDateTime first)
{
    const QDateTime fixtureStart(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);
    // The shift is negative when the wanted hour lies before the fixture's start: for
    // 2025-06-02T10:00Z it is -364 days, so a stamp of 2026-06-01T11:00:00Z becomes
    // 2025-06-02T11:00:00Z.
    const qint64 shift = fixtureStart.secsTo(first);
    QString text = QString::fromUtf8(FakeWeatherService::fixture(QStringLiteral("forecast-compact.json")));
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
    QString out;
    qsizetype last = 0;
    // The result is built in a second string, so the match offsets into the untouched text stay
    // valid; `last` marks the end of what has been copied.
    for (auto it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDateTime at = QDateTime::fromString(m.captured(), Qt::ISODate).addSecs(shift);
        out += text.mid(last, m.capturedStart() - last) + at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        last = m.capturedEnd();
    }
    return (out + text.mid(last)).toUtf8();
}

} // namespace

class WeatherStampsTest : public QObject
{
    Q_OBJECT

    FakeWeatherService m_service;
    std::unique_ptr<WindowHarness> m_w;
    // Not owned: set when the makeWeather factory runs, and usable only while the weather object
    // that took the provider lives.
    FakeLocationProvider *m_location = nullptr;

    // The drawn items of a name, found through the visual tree (stamps are delegates).
    QList<QQuickItem *> visibleNamed(const QString &name) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // Stops at the whole subtree: children of an item with zero opacity are not drawn,
            // though their own opacity may be 1.
            if (!item->isVisible() || item->opacity() == 0)
                return;
            if (item->objectName() == name && item->width() > 0)
                found << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(m_w->window().contentItem());
        return found;
    }
    // Every drawn stamp shows a whole temperature.
    bool showsForecastTemperatures() const
    {
        const QList<QQuickItem *> texts = visibleNamed(QStringLiteral("temperature"));
        // The empty check is needed because all_of is true for an empty list. "--°" ends in the
        // degree sign too, so it is ruled out by name; "12°" passes.
        return !texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [](QQuickItem *t) {
            const QString text = t->property("text").toString();
            return text.endsWith(QChar(0xB0)) && text != QStringLiteral("--°");
        });
    }
    qsizetype skyIcons() const { return visibleNamed(QStringLiteral("skyIcon")).size(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        qputenv("BRISVANE_WEATHER_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
    }

    void init()
    {
        m_service.clearRequests();
        m_w = std::make_unique<WindowHarness>();
        // The harness's day, the hour the forecast starts with.
        const QDateTime hour = toDateTime(m_w->h.now);
        m_service.setForecastDocument(forecastFromNow(hour));
        const auto iso = [](const QDateTime &at) { return at.toString(Qt::ISODate); };
        // Seen from the harness's clock the copy is fresh: fetched at 10:00, say, it is due for
        // revalidation at 10:30 and expires at 11:00.
        m_service.setCopy({.fetchedAt = iso(hour),
                           .expiresAt = iso(hour.addSecs(3600)),
                           .revalidateAfter = iso(hour.addSecs(1800)),
                           .stale = false,
                           .notice = std::nullopt});
        m_w->h.defaults().setBool(BrisvaneAmbientModel::enabledKey, true);
        m_w->h.makeWeather = [this](UserDefaults &defaults) -> std::unique_ptr<AmbientWeather> {
            LocalWeather::Parts parts;
            auto location = std::make_unique<FakeLocationProvider>();
            location->setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 59.91394, .longitude = 10.75225}));
            // Taken before the move below, which leaves `location` null.
            m_location = location.get();
            parts.location = std::move(location);
            // Reads the harness's time at each call, so a test that moves `now` moves the
            // weather's clock with it. It must be set before the fetches, which are built from it.
            parts.clock = [this] { return m_w->h.now; };
            parts.fetches = std::make_unique<WeatherServiceFetches>(parts.clock);
            parts.widgetStore = &m_w->h.group();
            return std::make_unique<LocalWeather>(defaults, std::move(parts));
        };
    }
    void cleanup() { m_w.reset(); }

    void monthGridAndScheduleShowTheForecast()
    {
        QVERIFY(m_w->open());
        QVERIFY(m_w->click(QStringLiteral("surface-Month")));
        QTRY_VERIFY_WITH_TIMEOUT(showsForecastTemperatures(), 10000);
        QVERIFY(skyIcons() > 0);
        QCOMPARE(m_location->locationRequests(), 1);

        QStringList products;
        // A request without a date leaves a trailing space, hence "forecast " below, against "sun
        // 2025-06-02" for one with a date.
        for (const auto &request : m_service.requests())
            products << request.product() + QLatin1Char(' ') + request.item(QStringLiteral("date"));
        QVERIFY2(products.contains(QStringLiteral("forecast ")), qPrintable(products.join(u',')));
        const QDate today = toDateTime(m_w->h.now).toLocalTime().date();
        QVERIFY(products.contains(QStringLiteral("sun ") + today.toString(Qt::ISODate)));
        QVERIFY(products.contains(QStringLiteral("moon ") + today.addDays(1).toString(Qt::ISODate)));
        // The position goes out rounded to four decimals.
        QCOMPARE(m_service.requests().first().item(QStringLiteral("lat")), QStringLiteral("59.9139"));

        QVERIFY(m_w->click(QStringLiteral("surface-Day")));
        QTRY_VERIFY(showsForecastTemperatures());
        QVERIFY(skyIcons() > 0);
    }
};

QTEST_MAIN(WeatherStampsTest)
#include "tst_weather_stamps.moc"

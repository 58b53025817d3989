/*
 * Turns the weather and calendar models into display rows and texts for the Weather tab, and runs
 * its location question. Model signals arrive through watch() and setCalendar() and split into
 * changed(), for status and cache texts, and hoursChanged(), for the hour rows. A new forecast
 * also goes through forecastChanged(), which asks the weather model for sun and moon contexts;
 * their arrival raises hoursChanged() again and the rows are rebuilt. A refresh request either
 * runs at once or first opens the question, which allowLocation() or declineLocation() closes.
 */
#include "settings/views/WeatherTabModel.h"

#include "calendars/BrisvaneModel.h"
#include "core/DayKeys.h"
#include "platform/location/PositioningLocationProvider.h"
#include "settings/WeatherTabRules.h"
#include "weather/HourlyWeatherArt.h"

#include <QLocale>

namespace brisvane {

WeatherTabModel::WeatherTabModel(QObject *parent)
    : QObject(parent)
{
}

WeatherTabModel::~WeatherTabModel() = default;

void WeatherTabModel::setWeather(BrisvaneAmbientModel *model)
{
    if (model == m_weather)
        return;
    if (m_weather)
        disconnect(m_weather, nullptr, this, nullptr);
    m_weather = model;
    // The connections are made before the forecast is handled, so contexts answered during the
    // ensureCelestialContexts() call are still heard.
    watch();
    emit weatherChanged();
    emit changed();
    forecastChanged();
}

void WeatherTabModel::setCalendar(BrisvaneModel *calendar)
{
    if (calendar == m_calendar)
        return;
    if (m_calendar)
        disconnect(m_calendar, nullptr, this, nullptr);
    m_calendar = calendar;
    // The calendar supplies the moon and its milestones for the hour rows, so a new projection
    // needs hoursChanged() alone.
    if (m_calendar)
        connect(m_calendar, &BrisvaneModel::projectionChanged, this, &WeatherTabModel::hoursChanged);
    emit calendarChanged();
    emit hoursChanged();
}

void WeatherTabModel::watch()
{
    if (!m_weather)
        return;
    for (auto signal : {&BrisvaneAmbientModel::statusChanged, &BrisvaneAmbientModel::snapshotChanged,
                        &BrisvaneAmbientModel::isEnabledChanged, &BrisvaneAmbientModel::lastErrorChanged,
                        &BrisvaneAmbientModel::locationStateChanged, &BrisvaneAmbientModel::cacheExpiresAtChanged})
        connect(m_weather, signal, this, &WeatherTabModel::changed);
    connect(m_weather, &BrisvaneAmbientModel::forecastChanged, this, &WeatherTabModel::forecastChanged);
    connect(m_weather, &BrisvaneAmbientModel::celestialContextsChanged, this, &WeatherTabModel::hoursChanged);
    // An answer to the location question given elsewhere closes it here.
    connect(&m_weather->location(), &LocationProvider::authorizationChanged, this, [this] {
        // Closes the question but never opens it. m_weather is tested again because it may have
        // become null since the connection was made.
        if (m_weather && !weatherTab::asksForLocationConsent(m_weather->location().authorization()))
            setAskingConsent(false);
    });
}

// Sun and moon times are asked for the hours shown, once for each new list of hours.
void WeatherTabModel::forecastChanged()
{
    // Emitted before any early return: temperatures or conditions can change while the hours stay
    // the same.
    emit hoursChanged();
    if (!m_weather)
        return;
    const QList<BrisvaneWeatherForecastPoint> forecast = m_weather->forecast();
    QList<double> times;
    for (const BrisvaneWeatherForecastPoint &point : forecast)
        times.append(referenceSeconds(point.time));
    // Compares the times of the whole forecast, not just the hours shown. A refresh with the same
    // hours but new temperatures stops here, while one that moves on by an hour asks again.
    if (times == m_requestedTimes)
        return;
    // Stored before the empty test, so an empty forecast clears the memory and the same hours
    // coming back later are asked for again.
    m_requestedTimes = times;
    if (forecast.isEmpty())
        return;
    QList<Instant> shown;
    for (qsizetype i = 0; i < weatherTab::shownHourCount(forecast.size()); ++i)
        shown.append(forecast.at(i).time);
    m_weather->ensureCelestialContexts(shown);
}

bool WeatherTabModel::hasSnapshot() const { return m_weather && m_weather->hasSnapshot(); }

QString WeatherTabModel::conditionMark() const
{
    return hasSnapshot() ? conditionEmoji(m_weather->snapshot()->condition) : QString();
}

QString WeatherTabModel::statusSummary() const { return m_weather ? m_weather->statusSummary() : QString(); }

QString WeatherTabModel::cacheLine() const { return weatherTab::cacheLine(hasSnapshot(), cacheStale()); }

bool WeatherTabModel::cacheStale() const { return m_weather && m_weather->isCacheStale(); }

bool WeatherTabModel::enabled() const { return m_weather && m_weather->isEnabled(); }

QString WeatherTabModel::refreshTitle() const { return weatherTab::refreshButtonText(enabled()); }

QVariantList WeatherTabModel::hours() const
{
    QVariantList rows;
    if (!m_weather)
        return rows;
    const QList<BrisvaneWeatherForecastPoint> forecast = m_weather->forecast();
    const CivilCalendar calendar = CivilCalendar::current();
    const QLocale locale;
    // The same count bounds the request in forecastChanged(), so the rows and the requested
    // contexts cover the same hours.
    for (qsizetype i = 0; i < weatherTab::shownHourCount(forecast.size()); ++i) {
        const BrisvaneWeatherForecastPoint &hour = forecast.at(i);
        HourlyWeatherArt art;
        art.hour = hour;
        art.celestialContext = m_weather->celestialContext(hour.time);
        art.calendar = calendar;
        art.automaticallyMarksSunEvents = true;
        art.observesScrollVisibility = true;
        if (m_calendar) {
            // The moon of the hour's UTC day, as the projection keys its days.
            art.moon = m_calendar->moonSample(dayString(hour.time));
            // The projection may be null though the calendar is set; art.milestone then keeps its
            // default.
            if (m_calendar->projection())
                art.milestone = weatherTab::moonMilestone(m_calendar->projection()->events(), hour.time);
        }
        const QDateTime at = toDateTime(hour.time);
        // timeText is in local time, while the moon above was looked up by the UTC day: at UTC+2,
        // an hour shown as 01:00 on the 5th takes the moon of the 4th.
        rows.append(QVariantMap{
            {QStringLiteral("time"), at},
            {QStringLiteral("timeText"), locale.toString(at.toLocalTime().time(), QLocale::ShortFormat)},
            {QStringLiteral("art"), QVariant::fromValue(art)},
            {QStringLiteral("title"), conditionTitle(hour.condition)},
            {QStringLiteral("temperatureText"), weatherTab::temperatureText(hour.temperature)},
        });
    }
    return rows;
}

QString WeatherTabModel::consentQuestion() const { return weatherTab::consentQuestion; }
QString WeatherTabModel::consentAllow() const { return weatherTab::consentAllow; }
QString WeatherTabModel::consentDecline() const { return weatherTab::consentDecline; }
QString WeatherTabModel::privacyText() const { return weatherTab::privacyText; }

QVariantList WeatherTabModel::sourceLinks() const
{
    QVariantList rows;
    for (const weatherTab::SourceLink &link : weatherTab::sourceLinks())
        rows.append(QVariantMap{{QStringLiteral("title"), link.title}, {QStringLiteral("url"), link.url}});
    return rows;
}

void WeatherTabModel::useOrRefresh()
{
    if (!m_weather)
        return;
    // No refresh is made from here while the question is needed; allowLocation() makes it once the
    // answer is yes.
    if (weatherTab::asksForLocationConsent(m_weather->location().authorization())) {
        setAskingConsent(true);
        return;
    }
    m_weather->refresh();
}

void WeatherTabModel::allowLocation()
{
    setAskingConsent(false);
    if (!m_weather)
        return;
    // A yes given after a no is recorded here; an open question is answered by the request
    // that refresh() makes.
    if (auto *positioning = qobject_cast<PositioningLocationProvider *>(&m_weather->location());
        positioning && positioning->authorization() == LocationAuthorization::denied)
        positioning->setConsent(true);
    // Runs for other kinds of provider too: a failed cast skips just the recording of consent.
    m_weather->refresh();
}

void WeatherTabModel::declineLocation()
{
    setAskingConsent(false);
    if (!m_weather)
        return;
    // Recorded whatever the current authorization is, unlike the yes in allowLocation(), and no
    // refresh follows.
    if (auto *positioning = qobject_cast<PositioningLocationProvider *>(&m_weather->location()))
        positioning->setConsent(false);
}

void WeatherTabModel::clearCache()
{
    if (m_weather)
        m_weather->clearCache();
}

void WeatherTabModel::turnOff()
{
    if (m_weather)
        m_weather->disableAndClear();
}

void WeatherTabModel::setAskingConsent(bool asking)
{
    // Both answers call this even when the question is already closed; no signal is sent then.
    if (asking == m_askingConsent)
        return;
    m_askingConsent = asking;
    emit askingConsentChanged();
}

} // namespace brisvane

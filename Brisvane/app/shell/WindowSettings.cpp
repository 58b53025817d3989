/*
 * Gives typed access to the settings kept in the user defaults, with a fallback for each value not
 * yet stored. The setters only write to the defaults and emit nothing themselves; the defaults'
 * valueChanged signal leads to storedValueChanged, which picks the matching signal. A value
 * written elsewhere through the same defaults object is therefore announced in the same way.
 */
#include "app/shell/WindowSettings.h"

#include "preferences/BrisvaneSharedStore.h"

namespace brisvane {

namespace {
const QString kGregorianDatesKey = QString(BrisvaneSharedStore::showGregorianDatesKey);
const QString kFullMoonHueKey = QString(BrisvaneSharedStore::fullMoonHueKey);
} // namespace

WindowSettings::WindowSettings(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    connect(&defaults, &UserDefaults::valueChanged, this, &WindowSettings::storedValueChanged);
}

void WindowSettings::storedValueChanged(const QString &key)
{
    // Keys that match none of these belong to other settings and are passed over.
    if (key == kGregorianDatesKey)
        Q_EMIT showGregorianDatesChanged();
    else if (key == showWeatherKey)
        Q_EMIT showWeatherChanged();
    else if (key == showGregorianButtonKey)
        Q_EMIT showGregorianButtonChanged();
    else if (key == weekStartKey)
        Q_EMIT weekStartChanged();
    else if (key == kFullMoonHueKey)
        Q_EMIT fullMoonHueRawChanged();
    else if (key == iconAppearanceKey)
        Q_EMIT iconAppearanceChanged();
}

// The fallback applies only while nothing is stored, so a stored false stays false even where the
// fallback is true, as for the weather.
bool WindowSettings::showGregorianDates() const { return m_defaults->boolean(kGregorianDatesKey).value_or(false); }
void WindowSettings::setShowGregorianDates(bool on) { m_defaults->setBool(kGregorianDatesKey, on); }
bool WindowSettings::showWeather() const { return m_defaults->boolean(showWeatherKey).value_or(true); }
void WindowSettings::setShowWeather(bool on) { m_defaults->setBool(showWeatherKey, on); }
bool WindowSettings::showGregorianButton() const { return m_defaults->boolean(showGregorianButtonKey).value_or(true); }
void WindowSettings::setShowGregorianButton(bool on) { m_defaults->setBool(showGregorianButtonKey, on); }

QString WindowSettings::weekStart() const
{
    // Returns the stored text as it is, even when it names no weekday choice.
    return m_defaults->string(weekStartKey).value_or(lunarWeekStart::toString(LunarWeekStart::monday));
}
void WindowSettings::setWeekStart(const QString &raw) { m_defaults->setString(weekStartKey, raw); }

QString WindowSettings::fullMoonHueRaw() const
{
    return m_defaults->string(kFullMoonHueKey).value_or(brisvane::fullMoonHue::toString(BrisvaneFullMoonHue::defaultHue));
}
void WindowSettings::setFullMoonHueRaw(const QString &raw) { m_defaults->setString(kFullMoonHueKey, raw); }

QString WindowSettings::iconAppearance() const
{
    return m_defaults->string(iconAppearanceKey).value_or(QStringLiteral("aurora"));
}
void WindowSettings::setIconAppearance(const QString &raw) { m_defaults->setString(iconAppearanceKey, raw); }

LunarWeekStart WindowSettings::parsedWeekStart() const
{
    // Monday is reached in two ways: nothing stored, where weekStart() already supplies its text,
    // and stored text that does not parse.
    return lunarWeekStart::fromString(weekStart()).value_or(LunarWeekStart::monday);
}

BrisvaneFullMoonHue WindowSettings::fullMoonHue() const
{
    return brisvane::fullMoonHue::fromString(fullMoonHueRaw()).value_or(BrisvaneFullMoonHue::defaultHue);
}

} // namespace brisvane

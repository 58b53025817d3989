/*
 * Exposes a window's settings as typed properties over a key-value store, with no cached copies:
 * getters read the store and setters write to it. Change signals come from the store's own
 * notification, so a write made elsewhere through the same store object reaches this window as
 * well. The store has to outlive this object.
 */
#include "app/shell/MacWindowSettings.h"

#include "preferences/BrisvaneSharedStore.h"

namespace brisvane {

namespace {
const QString kGregorianDatesKey = QString(BrisvaneSharedStore::showGregorianDatesKey);
const QString kFullMoonHueKey = QString(BrisvaneSharedStore::fullMoonHueKey);
} // namespace

MacWindowSettings::MacWindowSettings(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    connect(&defaults, &UserDefaults::valueChanged, this, &MacWindowSettings::storedValueChanged);
}

void MacWindowSettings::storedValueChanged(const QString &key)
{
    // Keys that match none of these are ignored, as the store holds other values too.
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

// The fallback applies only while nothing is stored: Gregorian dates start off, while weather and
// the Gregorian button start on.
bool MacWindowSettings::showGregorianDates() const { return m_defaults->boolean(kGregorianDatesKey).value_or(false); }
// Emits nothing itself; the signal follows when the store reports the key.
void MacWindowSettings::setShowGregorianDates(bool on) { m_defaults->setBool(kGregorianDatesKey, on); }
bool MacWindowSettings::showWeather() const { return m_defaults->boolean(showWeatherKey).value_or(true); }
void MacWindowSettings::setShowWeather(bool on) { m_defaults->setBool(showWeatherKey, on); }
bool MacWindowSettings::showGregorianButton() const { return m_defaults->boolean(showGregorianButtonKey).value_or(true); }
void MacWindowSettings::setShowGregorianButton(bool on) { m_defaults->setBool(showGregorianButtonKey, on); }

QString MacWindowSettings::weekStart() const
{
    // Returns stored text unchecked, so an unknown word comes back as it is; parsedWeekStart()
    // turns such a word into Monday.
    return m_defaults->string(weekStartKey).value_or(lunarWeekStart::rawValue(LunarWeekStart::monday));
}
void MacWindowSettings::setWeekStart(const QString &raw) { m_defaults->setString(weekStartKey, raw); }

QString MacWindowSettings::fullMoonHueRaw() const
{
    return m_defaults->string(kFullMoonHueKey).value_or(brisvane::fullMoonHue::rawValue(BrisvaneFullMoonHue::defaultHue));
}
void MacWindowSettings::setFullMoonHueRaw(const QString &raw) { m_defaults->setString(kFullMoonHueKey, raw); }

QString MacWindowSettings::iconAppearance() const
{
    return m_defaults->string(iconAppearanceKey).value_or(QStringLiteral("aurora"));
}
void MacWindowSettings::setIconAppearance(const QString &raw) { m_defaults->setString(iconAppearanceKey, raw); }

LunarWeekStart MacWindowSettings::parsedWeekStart() const
{
    return lunarWeekStart::fromRawValue(weekStart()).value_or(LunarWeekStart::monday);
}

BrisvaneFullMoonHue MacWindowSettings::fullMoonHue() const
{
    // Two fallbacks meet here: a missing value is replaced in fullMoonHueRaw(), an unreadable one
    // by value_or.
    return brisvane::fullMoonHue::fromRawValue(fullMoonHueRaw()).value_or(BrisvaneFullMoonHue::defaultHue);
}

} // namespace brisvane

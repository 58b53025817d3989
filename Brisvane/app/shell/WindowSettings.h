#pragma once

#include "core/BrisvaneAppearance.h"
#include "core/LunarWeek.h"
#include "platform/defaults/UserDefaults.h"

#include <QObject>
#include <QPointer>

namespace brisvane {

// The six settings a main window keeps in the standard defaults. A missing or mistyped value
// reads as its default; reading never rewrites what is stored, and a write is stored at once.
// Every window reads the same store, so a change made in one is announced in all.
class WindowSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showGregorianDates READ showGregorianDates WRITE setShowGregorianDates NOTIFY showGregorianDatesChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY showWeatherChanged)
    Q_PROPERTY(bool showGregorianButton READ showGregorianButton WRITE setShowGregorianButton NOTIFY showGregorianButtonChanged)
    Q_PROPERTY(QString weekStart READ weekStart WRITE setWeekStart NOTIFY weekStartChanged)
    Q_PROPERTY(QString fullMoonHueRaw READ fullMoonHueRaw WRITE setFullMoonHueRaw NOTIFY fullMoonHueRawChanged)
    Q_PROPERTY(QString iconAppearance READ iconAppearance WRITE setIconAppearance NOTIFY iconAppearanceChanged)
    // "monday" or "sunday": the stored week start as the views take it.
    Q_PROPERTY(QString parsedWeekStart READ parsedWeekStartRaw NOTIFY weekStartChanged)

public:
    static constexpr QLatin1StringView showWeatherKey{"mac.showWeather"};
    static constexpr QLatin1StringView showGregorianButtonKey{"mac.showGregorianButton"};
    static constexpr QLatin1StringView weekStartKey{"mac.weekStart"};
    static constexpr QLatin1StringView iconAppearanceKey{"mac.iconAppearance"};

    explicit WindowSettings(UserDefaults &defaults, QObject *parent = nullptr);

    bool showGregorianDates() const;
    void setShowGregorianDates(bool on);
    bool showWeather() const;
    void setShowWeather(bool on);
    bool showGregorianButton() const;
    void setShowGregorianButton(bool on);
    QString weekStart() const;
    void setWeekStart(const QString &raw);
    QString fullMoonHueRaw() const;
    void setFullMoonHueRaw(const QString &raw);
    QString iconAppearance() const;
    void setIconAppearance(const QString &raw);

    // An unrecognised week start counts as Monday, an unrecognised tint as the default one.
    LunarWeekStart parsedWeekStart() const;
    QString parsedWeekStartRaw() const { return lunarWeekStart::toString(parsedWeekStart()); }
    BrisvaneFullMoonHue fullMoonHue() const;

    UserDefaults &defaults() const { return *m_defaults; }

Q_SIGNALS:
    void showGregorianDatesChanged();
    void showWeatherChanged();
    void showGregorianButtonChanged();
    void weekStartChanged();
    void fullMoonHueRawChanged();
    void iconAppearanceChanged();

private:
    void storedValueChanged(const QString &key);

    QPointer<UserDefaults> m_defaults;
};

} // namespace brisvane

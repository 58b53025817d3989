#pragma once

#include "weather/model/BrisvaneAmbientModel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

class BrisvaneModel;

// What the Weather tab draws, read from the window's weather and calendar models, and its
// actions. Keeps nothing of the weather's own; only whether the location question is open.
class WeatherTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneAmbientModel *weather READ weather WRITE setWeather NOTIFY weatherChanged)
    Q_PROPERTY(brisvane::BrisvaneModel *calendar READ calendar WRITE setCalendar NOTIFY calendarChanged)

    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed)
    // The condition's emoji; empty without a snapshot (the view draws the location mark).
    Q_PROPERTY(QString conditionMark READ conditionMark NOTIFY changed)
    Q_PROPERTY(QString statusSummary READ statusSummary NOTIFY changed)
    Q_PROPERTY(QString cacheLine READ cacheLine NOTIFY changed)
    Q_PROPERTY(bool cacheStale READ cacheStale NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString refreshTitle READ refreshTitle NOTIFY changed)
    // Rows of {time, timeText, art, title, temperatureText}, at most eight.
    Q_PROPERTY(QVariantList hours READ hours NOTIFY hoursChanged)
    Q_PROPERTY(bool askingConsent READ askingConsent NOTIFY askingConsentChanged)
    Q_PROPERTY(QString consentQuestion READ consentQuestion CONSTANT)
    Q_PROPERTY(QString consentAllow READ consentAllow CONSTANT)
    Q_PROPERTY(QString consentDecline READ consentDecline CONSTANT)
    Q_PROPERTY(QString privacyText READ privacyText CONSTANT)
    // Rows of {title, url}.
    Q_PROPERTY(QVariantList sourceLinks READ sourceLinks CONSTANT)

public:
    explicit WeatherTabModel(QObject *parent = nullptr);
    ~WeatherTabModel() override;

    BrisvaneAmbientModel *weather() const { return m_weather; }
    void setWeather(BrisvaneAmbientModel *weather);
    BrisvaneModel *calendar() const { return m_calendar; }
    void setCalendar(BrisvaneModel *calendar);

    bool hasSnapshot() const;
    QString conditionMark() const;
    QString statusSummary() const;
    QString cacheLine() const;
    bool cacheStale() const;
    bool enabled() const;
    QString refreshTitle() const;
    QVariantList hours() const;
    bool askingConsent() const { return m_askingConsent; }
    QString consentQuestion() const;
    QString consentAllow() const;
    QString consentDecline() const;
    QString privacyText() const;
    QVariantList sourceLinks() const;

    // "Use local atmosphere" / "Refresh local atmosphere": asks for location first where the
    // user has not said yes to it.
    Q_INVOKABLE void useOrRefresh();
    Q_INVOKABLE void allowLocation();
    Q_INVOKABLE void declineLocation();
    Q_INVOKABLE void clearCache();
    Q_INVOKABLE void turnOff();

signals:
    void weatherChanged();
    void calendarChanged();
    void changed();
    void hoursChanged();
    void askingConsentChanged();

private:
    void watch();
    void forecastChanged();
    void setAskingConsent(bool asking);

    QPointer<BrisvaneAmbientModel> m_weather;
    QPointer<BrisvaneModel> m_calendar;
    QList<double> m_requestedTimes;
    bool m_askingConsent = false;
};

} // namespace brisvane

#pragma once

#include "calendars/BrisvaneModel.h"
#include "core/ViewTasks.h"
#include "core/views/RowsModel.h"
#include "month/MonthGridConstants.h"
#include "month/MonthGridHeader.h"
#include "month/MonthGridValues.h"
#include "stories/CalendarLoreOpener.h"
#include "weather/AmbientWeatherSource.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The month surface over the window's calendar model: builds the grid's values for the
// lunation around the selected day at the grid's size whenever the model or a setting
// changes (a burst of changes redraws once) and offers them to the views as list models of
// ready frames and texts. Clicks, story requests and hovers come back here.
class MonthGridModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool showGregorianDates READ showGregorianDates WRITE setShowGregorianDates NOTIFY settingsChanged)
    Q_PROPERTY(bool showRunes READ showRunes WRITE setShowRunes NOTIFY settingsChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY settingsChanged)
    Q_PROPERTY(QString weekStart READ weekStart WRITE setWeekStart NOTIFY settingsChanged)
    Q_PROPERTY(QString fullMoonHue READ fullMoonHue WRITE setFullMoonHue NOTIFY settingsChanged)
    Q_PROPERTY(QSizeF gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(bool hasCycle READ hasCycle NOTIFY valuesChanged)
    Q_PROPERTY(QString unavailableTitle READ unavailableTitle NOTIFY valuesChanged)
    Q_PROPERTY(QString unavailableDescription READ unavailableDescription NOTIFY valuesChanged)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY valuesChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY valuesChanged)
    Q_PROPERTY(int laneCount READ laneCount NOTIFY valuesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY valuesChanged)
    Q_PROPERTY(QColor todayColor READ todayColor CONSTANT)
    Q_PROPERTY(int hoveredWeekday READ hoveredWeekday NOTIFY hoveredWeekdayChanged)
    Q_PROPERTY(RowsModel *cells READ cells CONSTANT)
    Q_PROPERTY(RowsModel *chips READ chips CONSTANT)
    Q_PROPERTY(RowsModel *bars READ bars CONSTANT)
    Q_PROPERTY(RowsModel *captions READ captions CONSTANT)
    Q_PROPERTY(RowsModel *stamps READ stamps CONSTANT)
    Q_PROPERTY(RowsModel *headers READ headers CONSTANT)
    Q_PROPERTY(RowsModel *fullMoonDiscs READ fullMoonDiscs CONSTANT)
    Q_PROPERTY(RowsModel *newMoonDiscs READ newMoonDiscs CONSTANT)

public:
    explicit MonthGridModel(QObject *parent = nullptr);
    ~MonthGridModel() override;

    brisvane::BrisvaneModel *model() const { return m_model; }
    void setModel(brisvane::BrisvaneModel *model);
    bool showGregorianDates() const { return m_showGregorianDates; }
    void setShowGregorianDates(bool v);
    bool showRunes() const { return m_showRunes; }
    void setShowRunes(bool v);
    bool showWeather() const { return m_showWeather; }
    void setShowWeather(bool v);
    QString weekStart() const;
    void setWeekStart(const QString &raw);
    QString fullMoonHue() const;
    void setFullMoonHue(const QString &raw);
    QSizeF gridSize() const { return m_gridSize; }
    void setGridSize(const QSizeF &size);

    // The weather that feeds the stamps (none: no weather) and where story requests go
    // (none: nowhere). Neither is owned; each must outlive this model or be replaced first.
    void setWeatherSource(brisvane::AmbientWeatherSource *weather);
    void setLoreOpener(brisvane::CalendarLoreOpener *opener);

    bool hasCycle() const { return m_hasCycle; }
    QString unavailableTitle() const { return m_unavailable.title; }
    QString unavailableDescription() const { return m_unavailable.description; }
    bool showsSpinner() const { return m_unavailable.showsSpinner; }
    int rowCount() const { return m_values.rows; }
    int laneCount() const { return m_values.laneCount; }
    int revision() const { return m_revision; }
    QColor todayColor() const { return brisvane::currentTimeRed(); }
    int hoveredWeekday() const { return m_hoveredWeekday ? brisvane::lunarWeekday::number(*m_hoveredWeekday) : -1; }
    const brisvane::MonthGridValues &values() const { return m_values; }
    // Values for the selection of that day are made ahead (see prepareNeighbours).
    bool isPrepared(brisvane::Instant selection) const;

    RowsModel *cells() { return &m_cells; }
    RowsModel *chips() { return &m_chips; }
    RowsModel *bars() { return &m_bars; }
    RowsModel *captions() { return &m_captions; }
    RowsModel *stamps() { return &m_stamps; }
    RowsModel *headers() { return &m_headers; }
    RowsModel *fullMoonDiscs() { return &m_fullMoonDiscs; }
    RowsModel *newMoonDiscs() { return &m_newMoonDiscs; }

    // A single click on a lunation cell (also its accessibility action): selects the day,
    // then asks to open it. A double click selects it and asks to add an event on it.
    Q_INVOKABLE void openDay(const QString &dayKey);
    Q_INVOKABLE void addEvent(const QString &dayKey);
    // The weekday headers (weekday 0 = Monday): a click opens the weekday's story; the
    // pointer entering or leaving a header moves the highlight; every hover phase is handed
    // on with the pointer's position in the window's root content.
    Q_INVOKABLE void openWeekdayLore(int weekday);
    Q_INVOKABLE void hoverWeekday(int weekday, bool inside);
    Q_INVOKABLE void hoverWeekdayLore(int weekday, bool active, QPointF position);
    // "Try again" in place of a missing lunation.
    Q_INVOKABLE void tryAgain();
    // Draws again on the next turn of the event loop, also when nothing the grid reads of the
    // calendar model has changed: after a change of the weather, which announces nothing of
    // its own yet, or of the day at midnight.
    Q_INVOKABLE void refresh();
    // The same at once.
    Q_INVOKABLE void rebuildNow();

Q_SIGNALS:
    void modelChanged();
    void settingsChanged();
    void gridSizeChanged();
    void valuesChanged();
    void hoveredWeekdayChanged();
    void openDayRequested(const QDateTime &date);
    void addEventRequested(const QDateTime &date);
    // The story id of the weekday topic; `active` false once the pointer has left.
    void weekdayLoreHovered(const QString &topicId, bool active, QPointF position);

private:
    // What a build reads. The model announces its state again after every selection, mostly
    // unchanged; lists still shared with the last build's copies are unchanged.
    struct Inputs
    {
        std::optional<brisvane::BrisvaneProjection> projection;
        brisvane::Instant selectedDate{};
        QString todayKey;
        bool isLoadingProjection = false;
        std::optional<QString> projectionError;
        QList<brisvane::CalendarEvent> allCalendarEvents;
        QHash<QString, QList<brisvane::CalendarEvent>> calendarEventsByDay;
        QHash<QString, QList<brisvane::CalendarReminder>> remindersByDay;
        QList<brisvane::BrisvaneWeatherForecastPoint> forecast;
        brisvane::MakerFeedCalendars makerFeeds;
        bool sameAs(const Inputs &other) const;
    };
    // The projection's events by their first day, as the model's per-day read gives them,
    // made once per document instead of a walk through every event for each day drawn.
    struct CanonicalIndex
    {
        QList<brisvane::BrisvaneEvent> source;
        QHash<QString, QList<brisvane::BrisvaneEvent>> byDay;
    };

    // At the next turn of the event loop, or one frame after the last rebuild when that was
    // more recent: the window draws each set of values before the next one is made, so a
    // lunation shows as soon as it is built and what the model publishes just after (its
    // reminders) follows in the next frame.
    void scheduleRebuild();
    void rebuild();
    Inputs currentInputs() const;
    brisvane::MonthGridValues build(const Inputs &inputs, const brisvane::BrisvaneCycle &cycle);
    // In quiet time after a rebuild, makes the values of the lunations either side ahead, one
    // a turn, from what the calendar model has read for them (see BrisvaneModel::readAhead and
    // readWindow): moving there then only swaps them in. A change of size, setting or weather
    // drops them.
    void prepareNeighbours();
    void dropPrepared();
    const CanonicalIndex &canonicalIndex(const brisvane::BrisvaneProjection &projection);
    const brisvane::MonthGridCell *cellFor(const QString &dayKey) const;
    void prepareWeather();

    QPointer<brisvane::BrisvaneModel> m_model;
    bool m_showGregorianDates = false;
    bool m_showRunes = false;
    bool m_showWeather = true;
    brisvane::LunarWeekStart m_weekStart = brisvane::LunarWeekStart::monday;
    brisvane::BrisvaneFullMoonHue m_fullMoonHue = brisvane::BrisvaneFullMoonHue::defaultHue;
    QSizeF m_gridSize;

    std::unique_ptr<brisvane::AmbientWeatherSource> m_noWeather;
    brisvane::AmbientWeatherSource *m_weather = nullptr;
    std::unique_ptr<brisvane::CalendarLoreOpener> m_noOpener;
    brisvane::CalendarLoreOpener *m_opener = nullptr;

    brisvane::MonthGridValues m_values;
    std::optional<Inputs> m_built; // none: the next build runs whatever it reads
    struct Prepared
    {
        Inputs inputs;
        brisvane::MonthGridValues values;
    };
    QList<Prepared> m_prepared;
    QTimer m_prepareTimer;
    // Quiet time after a rebuild before making values ahead: the frame comes first.
    static constexpr int kPrepareQuietMs = 150;
    CanonicalIndex m_canonical;
    bool m_hasCycle = false;
    brisvane::MonthUnavailableState m_unavailable;
    int m_revision = 0;
    std::optional<brisvane::LunarWeekday> m_hoveredWeekday;
    // The forecast hours the weather preparation last ran for (none: it has not run).
    std::optional<QList<brisvane::Instant>> m_preparedForecast;

    RowsModel m_cells;
    RowsModel m_chips;
    RowsModel m_bars;
    RowsModel m_captions;
    RowsModel m_stamps;
    RowsModel m_headers;
    RowsModel m_fullMoonDiscs;
    RowsModel m_newMoonDiscs;
    QTimer m_rebuildTimer;
    QElapsedTimer m_sinceRebuild;
    brisvane::ViewTasks m_tasks;
};

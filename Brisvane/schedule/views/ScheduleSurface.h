#pragma once

#include "calendars/BrisvaneModel.h"
#include "calendars/MakerFeedCopies.h"
#include "core/views/RowsModel.h"
#include "schedule/ScheduleClock.h"
#include "schedule/SchedulePager.h"
#include "schedule/surface/ScheduleAllDayCellValues.h"
#include "schedule/surface/ScheduleDayHeaderValues.h"
#include "schedule/surface/ScheduleTimeChange.h"
#include "schedule/views/ScheduleColumnModel.h"
#include "stories/CalendarLoreOpener.h"
#include "weather/AmbientWeatherSource.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>

Q_DECLARE_METATYPE(brisvane::CalendarEvent)
Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)
Q_DECLARE_METATYPE(brisvane::AmbientWeatherSource *)
Q_DECLARE_METATYPE(brisvane::CalendarLoreOpener *)

// The day surface over the window's calendar model: five laid-out days (three shown) with
// their headers, all-day cells and timeline columns as ready frames and texts, the paging of
// the day strip, and the time change of dragged events. A burst of model changes redraws
// once; a new selected day redraws at once, so the strip never shows a stale day.
class ScheduleSurface : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY settingsChanged)
    Q_PROPERTY(bool showGregorianDates READ showGregorianDates WRITE setShowGregorianDates NOTIFY settingsChanged)
    Q_PROPERTY(bool showRunes READ showRunes WRITE setShowRunes NOTIFY settingsChanged)
    Q_PROPERTY(QString weekStart READ weekStart WRITE setWeekStart NOTIFY settingsChanged)
    Q_PROPERTY(QVariant weatherSource READ weatherSourceValue WRITE setWeatherSourceValue NOTIFY settingsChanged)
    Q_PROPERTY(QVariant loreOpener READ loreOpenerValue WRITE setLoreOpenerValue NOTIFY settingsChanged)
    Q_PROPERTY(bool interactionEnabled READ interactionEnabled WRITE setInteractionEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool sceneActive READ sceneActive WRITE setSceneActive NOTIFY stateChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY stateChanged)
    Q_PROPERTY(double surfaceWidth READ surfaceWidth WRITE setSurfaceWidth NOTIFY geometryChanged)
    // Outputs.
    Q_PROPERTY(double dayWidth READ dayWidth NOTIFY geometryChanged)
    Q_PROPERTY(double stripX READ stripX NOTIFY offsetChanged)
    Q_PROPERTY(double hourHeight READ hourHeight CONSTANT)
    Q_PROPERTY(double timeGutter READ timeGutter CONSTANT)
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
    Q_PROPERTY(QVariantList headerCells READ headerCells NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList allDayCells READ allDayCells NOTIFY valuesChanged)
    Q_PROPERTY(QQmlListProperty<ScheduleColumnModel> columns READ columnList CONSTANT)
    Q_PROPERTY(QString draggedId READ draggedId NOTIFY timeChangeChanged)
    Q_PROPERTY(double currentTimeY READ currentTimeY NOTIFY currentTimeChanged)
    Q_PROPERTY(bool editingEnabled READ editingEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool pagingEnabled READ pagingEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool showingTimeChangeScope READ showingTimeChangeScope NOTIFY stateChanged)
    Q_PROPERTY(QString timeChangeError READ timeChangeError NOTIFY timeChangeChanged)
    Q_PROPERTY(bool hasTimeChangeError READ hasTimeChangeError NOTIFY timeChangeChanged)

public:
    static constexpr int columnCount = 5;
    // What an item of an all-day cell is: its "kind".
    enum class AllDayKind { Story, Event, Reminder };
    Q_ENUM(AllDayKind)

    explicit ScheduleSurface(QObject *parent = nullptr);
    ~ScheduleSurface() override;

    brisvane::BrisvaneModel *model() const { return m_model; }
    void setModel(brisvane::BrisvaneModel *model);
    brisvane::BrisvaneModel *calendarModel() const { return m_model; }
    bool showWeather() const { return m_showWeather; }
    void setShowWeather(bool v);
    bool showGregorianDates() const { return m_showGregorianDates; }
    void setShowGregorianDates(bool v);
    bool showRunes() const { return m_showRunes; }
    void setShowRunes(bool v);
    QString weekStart() const;
    void setWeekStart(const QString &raw);
    bool interactionEnabled() const { return m_interactionEnabled; }
    void setInteractionEnabled(bool v);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);
    bool sceneActive() const { return m_sceneActive; }
    void setSceneActive(bool v);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool v);
    double surfaceWidth() const { return m_surfaceWidth; }
    void setSurfaceWidth(double width);

    // The weather behind the stamps and where story requests go; neither is owned, and each
    // must outlive this surface or be replaced first. None: no weather, stories only signalled.
    void setWeatherSource(brisvane::AmbientWeatherSource *weather);
    // The weather source's hours or sun and moon times changed: read them again.
    void reloadWeather();
    void setLoreOpener(brisvane::CalendarLoreOpener *opener);
    QVariant weatherSourceValue() const { return QVariant::fromValue(m_weather); }
    void setWeatherSourceValue(const QVariant &value);
    QVariant loreOpenerValue() const { return QVariant::fromValue(m_opener); }
    void setLoreOpenerValue(const QVariant &value);
    // The calendars whose read-only events copy the lunar calendar (left out of the all-day row).
    void setMakerFeedCalendars(brisvane::MakerFeedCalendars calendars);
    // Tests drive their own clock and current time; the current-time line follows the
    // current time each second of the clock.
    void setClock(std::shared_ptr<brisvane::ScheduleClock> clock);
    const std::shared_ptr<brisvane::ScheduleClock> &clock() const { return m_clock; }
    void setNow(std::function<brisvane::Instant()> now);

    double dayWidth() const;
    double stripX() const;
    double hourHeight() const;
    double timeGutter() const;
    QStringList hourLabels() const;
    QVariantList headerCells() const { return m_headerRows; }
    QVariantList allDayCells() const { return m_allDayRows; }
    QList<ScheduleColumnModel *> columns() const { return {m_columns.begin(), m_columns.end()}; }
    // The columns as QML indexes them (a list type qmllint knows).
    QQmlListProperty<ScheduleColumnModel> columnList();
    QString draggedId() const;
    // The top of the current-time line in the three days of the frame; -1 when none is today.
    double currentTimeY() const { return m_currentTimeY.value_or(-1); }
    // Where the timeline scrolls to show the current-time line: `contentY` if it shows it.
    Q_INVOKABLE double timelineScroll(double contentY, double frameHeight) const;
    bool editingEnabled() const;
    bool pagingEnabled() const;
    bool showingTimeChangeScope() const { return m_timeChange.showingTimeChangeScope(); }
    QString timeChangeError() const { return m_timeChange.timeChangeError().value_or(QString()); }
    bool hasTimeChangeError() const { return m_timeChange.timeChangeError().has_value(); }

    const QList<brisvane::Instant> &bufferedDays() const { return m_bufferedDays; }
    const QList<brisvane::ScheduleDayHeaderValues> &dayHeaders() const { return m_dayHeaders; }
    const QList<brisvane::ScheduleAllDayCellValues> &allDayValues() const { return m_allDay; }
    ScheduleColumnModel *column(int index) const;
    brisvane::ScheduleTimeChange &timeChange() { return m_timeChange; }
    brisvane::SchedulePager &pager() { return *m_pager; }
    brisvane::CivilCalendar calendar() const;

    // Story titles of the header and all-day cells: a click opens the story, every hover
    // phase is handed on with the pointer's position in the window.
    Q_INVOKABLE void openWeekdayLore(int column);
    Q_INVOKABLE void openMoonLore(int column);
    Q_INVOKABLE void openStoryLore(int column, int story);
    Q_INVOKABLE void hoverWeekdayLore(int column, bool active, QPointF position);
    Q_INVOKABLE void hoverMoonLore(int column, bool active, QPointF position);
    Q_INVOKABLE void hoverStoryLore(int column, int story, bool active, QPointF position);
    // Events and reminders of the all-day row and the timeline.
    Q_INVOKABLE void openAllDayEvent(int column, int event);
    Q_INVOKABLE void openReminder(int column, const QString &reminderId);
    // A double click on empty time at `y` in the row of `hour`.
    Q_INVOKABLE void addEventAt(int column, int hour, double y);
    // The repeating-event question and the failure alert.
    Q_INVOKABLE void changeThisEventOnly();
    Q_INVOKABLE void changeThisAndFutureEvents();
    Q_INVOKABLE void cancelTimeChangeScope();
    Q_INVOKABLE void dismissTimeChangeError();
    Q_INVOKABLE void rebuildNow();

    // From the pointer views of event blocks (a click is also a block's accessibility action).
    Q_INVOKABLE void clickBlock(int column, const QString &id);
    void beginDrag(int column, const QString &id);
    void changeDrag(brisvane::ScheduleLayout::EventDrag kind, QSizeF translation);
    void endDrag();
    void cancelDrag(const QString &id);
    // From the scroll capture.
    void scrollDelta(double delta);
    void endScroll();

public Q_SLOTS:
    // The weather model's forecast changed: its stamps redraw and sun and moon facts are asked for.
    void weatherForecastChanged();

Q_SIGNALS:
    void modelChanged();
    void settingsChanged();
    void stateChanged();
    void geometryChanged();
    void offsetChanged();
    void valuesChanged();
    void timeChangeChanged();
    void currentTimeChanged();
    // An event to open in the editor (a CalendarEvent) and its occurrence key.
    void openEventRequested(const QVariant &event, const QString &occurrenceId);
    // A new event at this start.
    void addEventRequested(const QDateTime &start);
    // A story (a CalendarLoreTopic) and its id; hovers with `active` false once the pointer left.
    void loreRequested(const QVariant &topic, const QString &topicId);
    void loreHovered(const QVariant &topic, const QString &topicId, bool active, QPointF position);

private:
    void scheduleRebuild() { m_rebuildTimer.start(); }
    void rebuild();
    void selectedDayChanged();
    void updatePreview();
    void updateCurrentTime();
    void tickCurrentTime();
    void prepareWeather();
    void pagerChanged();
    void timeChangeUpdated();
    void openLore(const brisvane::CalendarLoreTopic &topic);
    void hoverLore(const brisvane::CalendarLoreTopic &topic, bool active, QPointF position);
    void openEvent(const brisvane::CalendarEvent &event);
    const brisvane::ScheduleTimeText &timeText(const brisvane::CivilCalendar &calendar);

    QPointer<brisvane::BrisvaneModel> m_model;
    bool m_showWeather = true;
    bool m_showGregorianDates = false;
    bool m_showRunes = false;
    brisvane::LunarWeekStart m_weekStart = brisvane::LunarWeekStart::monday;
    bool m_interactionEnabled = true;
    bool m_enabled = true;
    bool m_sceneActive = true;
    bool m_reduceMotion = false;
    double m_surfaceWidth = 0;
    brisvane::AmbientWeatherSource *m_weather = nullptr;
    brisvane::CalendarLoreOpener *m_opener = nullptr;
    brisvane::MakerFeedCalendars m_makerFeeds;
    std::function<brisvane::Instant()> m_now = brisvane::currentInstant;

    std::shared_ptr<brisvane::ScheduleClock> m_clock;
    std::unique_ptr<brisvane::SchedulePager> m_pager;
    brisvane::ScheduleTimeChange m_timeChange;

    QString m_selectedDayKey;
    QList<brisvane::Instant> m_bufferedDays;
    QList<brisvane::ScheduleDayHeaderValues> m_dayHeaders;
    QList<brisvane::ScheduleAllDayCellValues> m_allDay;
    QVariantList m_allDayRows;
    QVariantList m_headerRows;
    std::array<ScheduleColumnModel *, columnCount> m_columns{};
    std::optional<std::pair<brisvane::CivilCalendar, std::shared_ptr<brisvane::ScheduleTimeText>>> m_timeText;
    // The days the weather was last asked about (none: not yet, or weather off).
    std::optional<QList<brisvane::Instant>> m_preparedWeatherDays;

    QTimer m_rebuildTimer;
    QTimer m_slideTimer;
    brisvane::ScheduleClock::Token m_currentTimeTick = 0;
    std::optional<double> m_currentTimeY;
};

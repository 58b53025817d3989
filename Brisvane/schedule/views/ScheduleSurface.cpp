/*
 * Gathers the model's days, events, reminders and weather into ready values for a fixed set of day
 * columns and keeps them current. Most changes of data or settings ask for a rebuild, which
 * refills headers, all-day rows and columns and then places the drag preview and the current-time
 * line on them. Paging and dragging do not rebuild: the pager and the time change report through
 * callbacks that refresh only the offset or the preview. The clock drives both the pager and a
 * tick each second for the current-time line.
 */
#include "schedule/views/ScheduleSurface.h"

#include "core/CivilDays.h"
#include "core/DayKeys.h"
#include "schedule/ScheduleGeometry.h"
#include "schedule/ScheduleTimelineRules.h"

using namespace brisvane;
namespace geometry = ScheduleGeometry;

ScheduleSurface::ScheduleSurface(QObject *parent)
    : QObject(parent)
    , m_clock(std::make_shared<QtScheduleClock>())
{
    // The columns are made once and owned by the surface. Rebuilds only change their values, so
    // views can hold on to them.
    for (int i = 0; i < columnCount; ++i)
        m_columns[i] = new ScheduleColumnModel(i, this);
    // The clock is already in place; this call is for the rest of the work, starting the
    // current-time tick and building the pager.
    setClock(m_clock);
    m_timeChange.changed = [this] { timeChangeUpdated(); };

    m_rebuildTimer.setSingleShot(true);
    // A zero single shot fires once control is back in the event loop, so several starts in one
    // turn end in one rebuild.
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &ScheduleSurface::rebuild);
    // The slide of a settle is drawn frame by frame from the clock.
    m_slideTimer.setInterval(16);
    // The default coarse timer may be off by some percent of its interval, which would make the
    // frames uneven.
    m_slideTimer.setTimerType(Qt::PreciseTimer);
    // The timer moves nothing itself. It makes the views read stripX() again, which asks the pager
    // for its offset at that moment.
    connect(&m_slideTimer, &QTimer::timeout, this, &ScheduleSurface::offsetChanged);
}

// The pending tick captures this surface, and the clock is shared and may outlive it.
ScheduleSurface::~ScheduleSurface() { m_clock->cancel(m_currentTimeTick); }

void ScheduleSurface::setClock(std::shared_ptr<ScheduleClock> clock)
{
    // The tick's handle belongs to the old clock and must be cancelled there before the clock is
    // replaced; otherwise the old chain of ticks would go on beside the new one.
    if (m_clock)
        m_clock->cancel(m_currentTimeTick);
    m_clock = std::move(clock);
    tickCurrentTime();
    // The pager is tied to the clock it is built with, so a new clock needs a new pager and its
    // callbacks must be set again. They look at m_model when called, so the model can be set
    // later.
    m_pager = std::make_unique<SchedulePager>(m_clock);
    m_pager->selectedDayKey = [this] { return m_model ? m_model->selectedDayKey() : QString(); };
    m_pager->moveDays = [this](int step) {
        if (m_model)
            m_model->moveDays(step);
    };
    m_pager->changed = [this] { pagerChanged(); };
}

void ScheduleSurface::setNow(std::function<Instant()> now)
{
    m_now = std::move(now);
    // Moves the line at once instead of at the next tick.
    updateCurrentTime();
}

QQmlListProperty<ScheduleColumnModel> ScheduleSurface::columnList()
{
    // Only counting and reading are provided, so QML can walk the columns but not add, replace or
    // clear them.
    return {this, &m_columns, [](QQmlListProperty<ScheduleColumnModel> *list) -> qsizetype { return columnCount; },
            [](QQmlListProperty<ScheduleColumnModel> *list, qsizetype i) {
                return (*static_cast<decltype(m_columns) *>(list->data))[i];
            }};
}

void ScheduleSurface::setModel(BrisvaneModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Taken over now, so that selectedDayChanged() compares against this model's day and not the
    // former model's.
    m_selectedDayKey = model ? model->selectedDayKey() : QString();
    m_timeChange.setModel(model);
    if (m_model) {
        connect(m_model, &BrisvaneModel::selectedDateChanged, this, &ScheduleSurface::selectedDayChanged);
        // These only ask for a rebuild, whereas a change of the selected day, connected above,
        // rebuilds within the signal.
        for (auto signal : {&BrisvaneModel::projectionChanged, &BrisvaneModel::allCalendarEventsChanged,
                            &BrisvaneModel::calendarEventsByDayChanged, &BrisvaneModel::remindersByDayChanged,
                            &BrisvaneModel::calendarsChanged})
            connect(m_model, signal, this, &ScheduleSurface::scheduleRebuild);
    }
    emit modelChanged();
    // Done directly, so the values match the new model, or are emptied for none, by the time this
    // returns.
    rebuild();
}

void ScheduleSurface::setShowWeather(bool v)
{
    if (v == m_showWeather)
        return;
    m_showWeather = v;
    emit settingsChanged();
    scheduleRebuild();
}

void ScheduleSurface::setShowGregorianDates(bool v)
{
    if (v == m_showGregorianDates)
        return;
    m_showGregorianDates = v;
    emit settingsChanged();
    scheduleRebuild();
}

void ScheduleSurface::setShowRunes(bool v)
{
    if (v == m_showRunes)
        return;
    m_showRunes = v;
    emit settingsChanged();
    scheduleRebuild();
}

QString ScheduleSurface::weekStart() const { return lunarWeekStart::toString(m_weekStart); }

void ScheduleSurface::setWeekStart(const QString &raw)
{
    // Text that names no week start counts as monday, so it changes nothing when monday is already
    // set.
    const LunarWeekStart start = lunarWeekStart::fromString(raw).value_or(LunarWeekStart::monday);
    if (start == m_weekStart)
        return;
    m_weekStart = start;
    emit settingsChanged();
    scheduleRebuild();
}

void ScheduleSurface::setInteractionEnabled(bool v)
{
    if (v == m_interactionEnabled)
        return;
    m_interactionEnabled = v;
    // No rebuild is needed: editingEnabled() and pagingEnabled() are worked out from the flags
    // when read, and the signal makes their readers ask again.
    emit stateChanged();
}

void ScheduleSurface::setEnabled(bool v)
{
    if (v == m_enabled)
        return;
    m_enabled = v;
    emit stateChanged();
}

void ScheduleSurface::setSceneActive(bool v)
{
    if (v == m_sceneActive)
        return;
    m_sceneActive = v;
    emit stateChanged();
}

void ScheduleSurface::setReduceMotion(bool v)
{
    if (v == m_reduceMotion)
        return;
    m_reduceMotion = v;
    emit stateChanged();
}

void ScheduleSurface::setSurfaceWidth(double width)
{
    if (width == m_surfaceWidth)
        return;
    m_surfaceWidth = width;
    // The day width and strip position follow the new width at once, while the frames inside the
    // columns were computed for the old one and follow with the rebuild.
    emit geometryChanged();
    emit offsetChanged();
    scheduleRebuild();
}

void ScheduleSurface::setWeatherSource(AmbientWeatherSource *weather)
{
    if (weather == m_weather)
        return;
    m_weather = weather;
    // Forgetting the prepared days makes the next rebuild ask the new source, though the days
    // themselves are the same.
    m_preparedWeatherDays.reset();
    emit settingsChanged();
    scheduleRebuild();
}

void ScheduleSurface::reloadWeather()
{
    m_preparedWeatherDays.reset();
    scheduleRebuild();
}

void ScheduleSurface::setLoreOpener(CalendarLoreOpener *opener)
{
    if (opener == m_opener)
        return;
    m_opener = opener;
    emit settingsChanged();
}

// A variant that holds no such pointer converts to null, which takes the present source away.
void ScheduleSurface::setWeatherSourceValue(const QVariant &value) { setWeatherSource(value.value<AmbientWeatherSource *>()); }

void ScheduleSurface::setLoreOpenerValue(const QVariant &value) { setLoreOpener(value.value<CalendarLoreOpener *>()); }

void ScheduleSurface::setMakerFeedCalendars(MakerFeedCalendars calendars)
{
    if (calendars == m_makerFeeds)
        return;
    m_makerFeeds = std::move(calendars);
    scheduleRebuild();
}

double ScheduleSurface::dayWidth() const { return geometry::dayWidth(m_surfaceWidth); }

// The offset is asked for at each call, so during a slide two readings can differ without any
// property having been set.
double ScheduleSurface::stripX() const { return geometry::stripX(dayWidth(), m_pager->displayedOffset()); }

double ScheduleSurface::hourHeight() const { return geometry::hourHeight; }

double ScheduleSurface::timeGutter() const { return geometry::timeGutter; }

QStringList ScheduleSurface::hourLabels() const
{
    QStringList labels;
    // Always 24 labels, from 00:00 to 23:00; hour 9 is padded to 09:00.
    for (int hour = 0; hour < 24; ++hour)
        labels.append(QString::asprintf("%02d:00", hour));
    return labels;
}

QString ScheduleSurface::draggedId() const { return m_timeChange.dragPreview() ? m_timeChange.dragPreview()->id() : QString(); }

bool ScheduleSurface::editingEnabled() const
{
    // An open question about the scope of a change blocks further editing until it is answered or
    // cancelled.
    return m_interactionEnabled && m_enabled && m_sceneActive && !m_timeChange.showingTimeChangeScope();
}

// Paging needs all that editing needs and no drag preview besides, so a sideways scroll cannot
// move the days from under a dragged event.
bool ScheduleSurface::pagingEnabled() const { return editingEnabled() && !m_timeChange.dragPreview(); }

ScheduleColumnModel *ScheduleSurface::column(int index) const
{
    return index >= 0 && index < columnCount ? m_columns[index] : nullptr;
}

CivilCalendar ScheduleSurface::calendar() const { return m_model ? m_model->calendar() : CivilCalendar::current(); }

const ScheduleTimeText &ScheduleSurface::timeText(const CivilCalendar &calendar)
{
    // The text helper is kept together with the calendar it was made for and replaced only when
    // the calendar differs. The returned reference holds until that replacement.
    if (!m_timeText || !(m_timeText->first == calendar))
        m_timeText.emplace(calendar, std::make_shared<ScheduleTimeText>(calendar));
    return *m_timeText->second;
}

void ScheduleSurface::rebuildNow() { rebuild(); }

void ScheduleSurface::selectedDayChanged()
{
    // A new day: paging returns to rest and the days re-centre in the same turn.
    const QString key = m_model ? m_model->selectedDayKey() : QString();
    // The signal may come without a new key; the days are then rebuilt but paging in progress is
    // left alone.
    if (key != m_selectedDayKey) {
        m_selectedDayKey = key;
        m_pager->reset();
    }
    rebuild();
}

void ScheduleSurface::rebuild()
{
    // This run covers whatever a pending rebuild was asked for, so the timer need not fire again.
    m_rebuildTimer.stop();
    if (!m_model) {
        m_bufferedDays.clear();
        m_dayHeaders.clear();
        m_allDay.clear();
        m_allDayRows.clear();
        m_headerRows.clear();
        // The columns themselves stay and only lose their values.
        for (ScheduleColumnModel *c : m_columns)
            c->setValues({});
        emit valuesChanged();
        return;
    }
    const CivilCalendar cal = calendar();
    const auto &projection = m_model->projection();
    const QString selectedKey = m_model->selectedDayKey();
    // The position in this list is the column number used throughout: headers, all-day cells and
    // columns are all filled in its order.
    m_bufferedDays = CivilDays::days(m_model->selectedDate(), true);

    m_dayHeaders.clear();
    m_allDay.clear();
    const BrisvaneModel *model = m_model;
    for (const Instant day : m_bufferedDays) {
        m_dayHeaders.append(buildScheduleDayHeader({day, selectedKey, projection ? &*projection : nullptr,
                                                    [model](LunarWeekday d, bool runes) { return model->weekdayTitle(d, runes); },
                                                    m_showGregorianDates, m_showRunes, m_weekStart}));
        const QString key = dayString(day);
        m_allDay.append(buildScheduleAllDayCell({key, m_model->canonicalEvents(key), m_model->calendarEvents(key),
                                                 m_model->reminders(key), m_makerFeeds, m_showRunes, m_showGregorianDates}));
    }

    QVariantList headerRows;
    for (qsizetype i = 0; i < m_dayHeaders.size(); ++i) {
        const ScheduleDayHeaderValues &h = m_dayHeaders[i];
        headerRows.append(QVariantMap{{"dayKey", h.dayKey},
                                      {"weekdayTitle", h.weekdayTitle},
                                      {"moonText", h.moonText},
                                      {"hasMoonStory", h.moonTopic.has_value()},
                                      {"isSelected", h.isSelected},
                                      {"accessibleId", h.accessibilityIdentifier()}});
    }
    m_headerRows = std::move(headerRows);

    QVariantList allDayRows;
    for (const ScheduleAllDayCellValues &cell : m_allDay) {
        QVariantList items;
        // Stories and events are named by their position in their own lists, so the count starts
        // again: two stories and one event get the indexes 0, 1 and 0. Reminders go by id instead.
        for (qsizetype i = 0; i < cell.stories.size(); ++i)
            items.append(QVariantMap{{"kind", int(AllDayKind::Story)},
                                     {"index", i},
                                     {"title", cell.stories[i].title},
                                     {"subtitle", cell.stories[i].subtitle.value_or(QString())}});
        for (qsizetype i = 0; i < cell.events.size(); ++i)
            items.append(QVariantMap{{"kind", int(AllDayKind::Event)},
                                     {"index", i},
                                     {"title", cell.events[i].title},
                                     {"color", cell.events[i].color}});
        for (const CalendarReminder &r : cell.reminders)
            items.append(QVariantMap{{"kind", int(AllDayKind::Reminder)},
                                     {"id", r.id},
                                     {"title", QStringLiteral("\u25CB %1").arg(r.title)},
                                     {"color", r.calendarColor}});
        // Wrapped as one QVariant, because appending a list to a QVariantList would add its items
        // one by one and lose the division into days.
        allDayRows.append(QVariant(items));
    }
    m_allDayRows = std::move(allDayRows);

    // Sorted out once and lent to the columns by pointer, so they all read the same set of events.
    const ScheduleTimedEvents timed = ScheduleTimedEvents::from(m_model->allCalendarEvents());
    const ScheduleTimeText &text = timeText(cal);
    for (int i = 0; i < columnCount; ++i) {
        // With fewer days than columns, the remaining columns are emptied so that they do not keep
        // an earlier day.
        if (i >= m_bufferedDays.size()) {
            m_columns[i]->setValues({});
            continue;
        }
        const Instant day = m_bufferedDays[i];
        // Hidden weather is passed as a null source, the same as having none.
        m_columns[i]->setValues(
            buildScheduleColumn({day, dayWidth(), cal, &timed, m_model->reminders(dayString(day)),
                                 projection ? &*projection : nullptr, m_showWeather ? m_weather : nullptr, &text}));
    }
    // These come after the columns are filled, because the preview and the current-time line read
    // each column's new day. The signal goes last, when everything fits together.
    updatePreview();
    updateCurrentTime();
    prepareWeather();
    emit valuesChanged();
}

void ScheduleSurface::prepareWeather()
{
    if (!m_showWeather || !m_weather) {
        // Forgotten while weather is off, so that turning it on again prepares the days anew.
        m_preparedWeatherDays.reset();
        return;
    }
    // An empty optional never equals a list, which is how a reset forces the next preparation.
    if (m_preparedWeatherDays == m_bufferedDays)
        return;
    // Noted before the source is called, so a rebuild that the call sets off finds the days
    // already prepared and does not ask again.
    m_preparedWeatherDays = m_bufferedDays;
    const CivilCalendar cal = calendar();
    QList<Instant> civil;
    for (const Instant day : m_bufferedDays)
        civil.append(CivilDays::civilDay(day, cal));
    m_weather->ensureCelestialContexts(civil);
}

void ScheduleSurface::weatherForecastChanged()
{
    // The days have not changed, so without this reset the rebuild would not ask the source for
    // them again.
    m_preparedWeatherDays.reset();
    scheduleRebuild();
}

void ScheduleSurface::updatePreview()
{
    const auto &preview = m_timeChange.dragPreview();
    const CivilCalendar cal = calendar();
    // Each column is asked for its own frame, so the preview can show in more than one; a column
    // with no frame has its old preview cleared.
    for (ScheduleColumnModel *c : m_columns) {
        if (!preview || c->dayKey().isEmpty()) {
            c->setPreview(std::nullopt);
            continue;
        }
        const auto &values = c->values();
        const auto frame =
            schedulePreviewFrame(preview->id(), preview->interval, values.day, dayWidth(), values.weatherInset, cal);
        if (!frame) {
            c->setPreview(std::nullopt);
            continue;
        }
        // The time text gives the whole dragged interval, not just the part that falls on this
        // column's day.
        c->setPreview(ScheduleColumnModel::Preview{*frame, preview->event.title,
                                                   timeText(cal).range(preview->interval.start, preview->interval.end),
                                                   preview->event.location, preview->event.color});
    }
}

void ScheduleSurface::updateCurrentTime()
{
    const CivilCalendar cal = calendar();
    // Read once, so that all columns are placed by the same instant even when midnight passes
    // during the loop.
    const Instant now = m_now();
    for (ScheduleColumnModel *c : m_columns) {
        if (c->dayKey().isEmpty()) {
            c->setCurrentTimeY(std::nullopt);
            continue;
        }
        c->setCurrentTimeY(ScheduleTimelineRules::currentTimeY(c->values().civilDay, now, cal, geometry::hourHeight));
    }
    // The middle three columns are the frame; the outer two lie just outside it.
    std::optional<double> shown;
    // The first middle column with a line ends the search. The test is for at least 0, since a
    // missing line reads as -1 and 0 is the top of the day.
    for (int i = 1; i < columnCount - 1 && !shown; ++i)
        if (m_columns[i]->currentTimeY() >= 0)
            shown = m_columns[i]->currentTimeY();
    if (shown != m_currentTimeY) {
        m_currentTimeY = shown;
        emit currentTimeChanged();
    }
}

double ScheduleSurface::timelineScroll(double contentY, double frameHeight) const
{
    return geometry::scrollShowingLine(contentY, frameHeight, m_currentTimeY);
}

void ScheduleSurface::tickCurrentTime()
{
    // Each tick plans the next one after its update, so a single handle is pending and cancelling
    // it ends the chain.
    m_currentTimeTick = m_clock->after(std::chrono::seconds(1), [this] {
        updateCurrentTime();
        tickCurrentTime();
    });
}

void ScheduleSurface::pagerChanged()
{
    const bool settling = m_pager->isSettling();
    // Started only when idle: starting a running timer begins its interval again, and frequent
    // reports from the pager would hold back the next frame.
    if (settling && !m_slideTimer.isActive())
        m_slideTimer.start();
    else if (!settling)
        m_slideTimer.stop();
    // Also sent when the slide is over, so the resting position is drawn although the timer has
    // stopped.
    emit offsetChanged();
}

void ScheduleSurface::timeChangeUpdated()
{
    // The previews are set first, so listeners to the signals below find the columns up to date.
    updatePreview();
    emit timeChangeChanged();
    // Whether editing and paging are allowed depends on the drag and the scope question, so their
    // readers must ask again too.
    emit stateChanged();
}

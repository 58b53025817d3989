/*
 * Builds the values of a month grid from a calendar model, display settings and a weather source,
 * and hands them to one rows model per layer. Changes gather in scheduleRebuild, whose timer runs
 * rebuild; that takes a snapshot of the data as Inputs and stops early if it equals the last one.
 * After a quiet spell prepareNeighbours builds the lunations on either side, so a step can take
 * finished values from m_prepared. Display settings are not part of Inputs, so a change to one has
 * to call dropPrepared.
 */
#include "month/views/MonthGridModel.h"
#include "calendars/ModelBinding.h"

#include "core/DayKeys.h"
#include "month/views/MonthGridRows.h"

using namespace brisvane;

namespace {

// Story requests go nowhere until the stories arrive.
class NoLoreOpener final : public CalendarLoreOpener
{
public:
    void openLore(const CalendarLoreTopic &) override {}
    void hoverLore(const CalendarLoreTopic &, const CalendarLoreHoverPhase &) override {}
};

} // namespace

MonthGridModel::MonthGridModel(QObject *parent)
    : QObject(parent)
    , m_noWeather(std::make_unique<NoAmbientWeather>())
    , m_weather(m_noWeather.get())
    , m_noOpener(std::make_unique<NoLoreOpener>())
    , m_opener(m_noOpener.get())
    , m_cells(monthRows::cellRoles())
    , m_chips(monthRows::chipRoles())
    , m_bars(monthRows::barRoles())
    , m_captions(monthRows::captionRoles())
    , m_stamps(monthRows::stampRoles())
    , m_headers(monthRows::headerRoles())
    , m_fullMoonDiscs(monthRows::discRoles())
    , m_newMoonDiscs(monthRows::discRoles())
{
    // Delegates left over by a smaller lunation stay for the next larger one, drawn as
    // nothing: empty frames, no names, no clicks.
    const QVariantMap noFrame{{QStringLiteral("frameWidth"), 0.0}, {QStringLiteral("frameHeight"), 0.0}};
    const auto spare = [&](QVariantMap values) {
        values.insert(noFrame);
        return values;
    };
    m_cells.setSpareValues(spare({{QStringLiteral("dayKey"), QString()},
                                  {QStringLiteral("cellName"), QString()},
                                  {QStringLiteral("groundName"), QString()},
                                  {QStringLiteral("isOutsideCycle"), true},
                                  {QStringLiteral("isToday"), false},
                                  {QStringLiteral("hasBand"), false},
                                  {QStringLiteral("showsGregorianTab"), false},
                                  {QStringLiteral("accessibilityLabel"), QString()}}));
    m_chips.setSpareValues(spare({{QStringLiteral("hasChip"), false},
                                  {QStringLiteral("markerId"), QString()},
                                  {QStringLiteral("itemName"), QStringLiteral("emptyLane")},
                                  {QStringLiteral("dayKey"), QString()}}));
    m_bars.setSpareValues(spare({{QStringLiteral("barId"), QString()},
                                 {QStringLiteral("barOpacity"), 0.0},
                                 {QStringLiteral("title"), QString()},
                                 {QStringLiteral("showsTitle"), false}}));
    m_captions.setSpareValues(spare({{QStringLiteral("row"), -1}, {QStringLiteral("text"), QString()}}));
    m_stamps.setSpareValues(spare({{QStringLiteral("dayKey"), QString()},
                                   {QStringLiteral("identifier"), QString()},
                                   {QStringLiteral("temperatureText"), QString()},
                                   {QStringLiteral("accessibilityLabel"), QString()},
                                   {QStringLiteral("sky"), QVariant()}}));
    // A spare disc keeps its picture's size, which a new slice would have to draw again.
    for (RowsModel *discs : {&m_fullMoonDiscs, &m_newMoonDiscs})
        discs->setSpareValues(spare({{QStringLiteral("dayKey"), QString()}}));
    // Gives readers a state before the first rebuild, which scheduleRebuild holds back while the
    // grid has no size.
    m_unavailable = monthUnavailableState(false, false, std::nullopt);
    m_rebuildTimer.setSingleShot(true);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &MonthGridModel::rebuild);
    m_prepareTimer.setSingleShot(true);
    connect(&m_prepareTimer, &QTimer::timeout, this, &MonthGridModel::prepareNeighbours);
    scheduleRebuild();
}

MonthGridModel::~MonthGridModel() = default;

void MonthGridModel::setModel(brisvane::BrisvaneModel *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    dropPrepared();
    if (m_model) {
        // The signals in this list must share one member pointer type, or the loop would not
        // compile. They all lead to scheduleRebuild, so a burst of them costs a single pass.
        for (auto signal : {&BrisvaneModel::projectionChanged, &BrisvaneModel::selectedDateChanged,
                            &BrisvaneModel::isLoadingProjectionChanged, &BrisvaneModel::projectionErrorChanged,
                            &BrisvaneModel::allCalendarEventsChanged, &BrisvaneModel::calendarEventsByDayChanged,
                            &BrisvaneModel::remindersByDayChanged, &BrisvaneModel::calendarsChanged})
            connect(m_model, signal, this, &MonthGridModel::scheduleRebuild);
        connect(m_model, &BrisvaneModel::startupLoadedChanged, this, &MonthGridModel::scheduleRebuild);
        // Gives neighbours that were skipped for want of data another try. Starting the timer
        // again also cuts short a quiet wait that is still running.
        connect(m_model, &BrisvaneModel::windowsReadAhead, this, [this] { m_prepareTimer.start(0); });
    }
    scheduleRebuild();
    Q_EMIT modelChanged();
}

void MonthGridModel::setShowGregorianDates(bool v)
{
    if (m_showGregorianDates == v)
        return;
    m_showGregorianDates = v;
    // Without this, rebuild would find its inputs unchanged and return before the new setting was
    // drawn.
    dropPrepared();
    scheduleRebuild();
    Q_EMIT settingsChanged();
}

void MonthGridModel::setShowRunes(bool v)
{
    if (m_showRunes == v)
        return;
    m_showRunes = v;
    dropPrepared();
    scheduleRebuild();
    Q_EMIT settingsChanged();
}

void MonthGridModel::setShowWeather(bool v)
{
    if (m_showWeather == v)
        return;
    m_showWeather = v;
    dropPrepared();
    scheduleRebuild();
    Q_EMIT settingsChanged();
}

QString MonthGridModel::weekStart() const { return lunarWeekStart::toString(m_weekStart); }

void MonthGridModel::setWeekStart(const QString &raw)
{
    // An unknown text keeps the Monday week, as a missing setting does.
    const LunarWeekStart start = lunarWeekStart::fromString(raw).value_or(LunarWeekStart::monday);
    if (m_weekStart == start)
        return;
    m_weekStart = start;
    dropPrepared();
    scheduleRebuild();
    Q_EMIT settingsChanged();
}

QString MonthGridModel::fullMoonHue() const { return fullMoonHue::toString(m_fullMoonHue); }

void MonthGridModel::setFullMoonHue(const QString &raw)
{
    const BrisvaneFullMoonHue hue = fullMoonHue::fromString(raw).value_or(BrisvaneFullMoonHue::defaultHue);
    if (m_fullMoonHue == hue)
        return;
    m_fullMoonHue = hue;
    dropPrepared();
    scheduleRebuild();
    Q_EMIT settingsChanged();
}

void MonthGridModel::setGridSize(const QSizeF &size)
{
    // QSizeF compares with a small tolerance, so rounding noise from the layout does not cause a
    // rebuild.
    if (m_gridSize == size)
        return;
    m_gridSize = size;
    dropPrepared();
    scheduleRebuild();
    Q_EMIT gridSizeChanged();
}

void MonthGridModel::setWeatherSource(AmbientWeatherSource *weather)
{
    m_weather = weather ? weather : m_noWeather.get();
    // A new source has been asked for nothing yet, so the remembered hours are forgotten even if
    // its forecast covers the same ones.
    m_preparedForecast.reset();
    dropPrepared();
    scheduleRebuild();
}

// The opener has no part in the drawn values, so nothing needs rebuilding.
void MonthGridModel::setLoreOpener(CalendarLoreOpener *opener) { m_opener = opener ? opener : m_noOpener.get(); }

void MonthGridModel::scheduleRebuild()
{
    // Before it is laid out the grid has no room to draw in, and before the model has the
    // lunation it opens on, nothing worth drawing: their coming builds it.
    if (m_rebuildTimer.isActive() || m_gridSize.isEmpty() || (m_model && !m_model->startupLoaded()))
        return;
    constexpr qint64 frameMs = 16;
    // The first rebuild is due at once, later ones at least 16 ms after the last. A request 5 ms
    // after a rebuild waits 11 ms, and one after 40 ms waits 0, which still lets the event loop
    // gather further changes.
    const qint64 since = m_sinceRebuild.isValid() ? m_sinceRebuild.elapsed() : frameMs;
    m_rebuildTimer.start(static_cast<int>(std::max<qint64>(0, frameMs - since)));
}

void MonthGridModel::refresh()
{
    dropPrepared();
    scheduleRebuild();
}

void MonthGridModel::rebuildNow()
{
    // This build covers whatever the timer was waiting to do. It runs before the call returns and
    // skips the checks for size and startup that scheduleRebuild makes.
    m_rebuildTimer.stop();
    dropPrepared();
    rebuild();
}

bool MonthGridModel::Inputs::sameAs(const Inputs &other) const
{
    const auto sameProjection = [](const std::optional<BrisvaneProjection> &a, const std::optional<BrisvaneProjection> &b) {
        if (!a || !b)
            return !a && !b;
        // isSharedWith compares storage, not contents, which keeps the test cheap for long lists.
        // Equal lists in separate storage count as different and cost an extra build. A change
        // made to a list that the snapshot still holds detaches it, and so is noticed here.
        return a->events().isSharedWith(b->events()) && a->moonDays().isSharedWith(b->moonDays()) &&
            a->centerDate() == b->centerDate() && a->runicScript() == b->runicScript();
    };
    return sameProjection(projection, other.projection) && selectedDate == other.selectedDate && todayKey == other.todayKey &&
        isLoadingProjection == other.isLoadingProjection && projectionError == other.projectionError &&
        allCalendarEvents.isSharedWith(other.allCalendarEvents) && calendarEventsByDay.isSharedWith(other.calendarEventsByDay) &&
        remindersByDay.isSharedWith(other.remindersByDay) && forecast == other.forecast && makerFeeds == other.makerFeeds;
}

const MonthGridModel::CanonicalIndex &MonthGridModel::canonicalIndex(const BrisvaneProjection &projection)
{
    // The index is refilled only when the projection brings another event list. The copy in source
    // keeps the old storage alive, so a new list cannot turn up at the same address and pass for
    // the old one.
    if (!projection.events().isSharedWith(m_canonical.source) || m_canonical.source.isEmpty()) {
        m_canonical.source = projection.events();
        m_canonical.byDay.clear();
        // An event is filed once, under the first ten characters of its start, so a day read finds
        // the events that start on that day.
        for (const BrisvaneEvent &event : projection.events())
            m_canonical.byDay[event.start.left(10)].append(event);
    }
    return m_canonical;
}

MonthGridModel::Inputs MonthGridModel::currentInputs() const
{
    // Needs a model, which rebuild checks first. The lists are implicitly shared, so the snapshot
    // takes references and not copies of the events.
    return Inputs{m_model->projection(),          m_model->selectedDate(),    m_model->todayKey(),
                  m_model->isLoadingProjection(), m_model->projectionError(), m_model->allCalendarEvents(),
                  m_model->calendarEventsByDay(), m_model->remindersByDay(),  m_weather->forecast(),
                  m_model->makerFeedCalendarIDs()};
}

MonthGridValues MonthGridModel::build(const Inputs &inputs, const BrisvaneCycle &cycle)
{
    MonthGridInputs in;
    in.cycle = cycle;
    in.projection = inputs.projection;
    in.todayKey = inputs.todayKey;
    in.selectedDate = inputs.selectedDate;
    in.reads.allCalendarEvents = inputs.allCalendarEvents;
    // The read functions refer to inputs and to m_canonical without copying them. They hold for
    // this build only and must not be kept in the result.
    in.reads.calendarEvents = [&inputs](const QString &key) { return inputs.calendarEventsByDay.value(key); };
    // Dereferences the projection, so build may only be called with one set.
    in.reads.canonicalEvents = [index = &canonicalIndex(*in.projection)](const QString &key) { return index->byDay.value(key); };
    in.reads.reminders = [&inputs](const QString &key) { return inputs.remindersByDay.value(key); };
    in.reads.makerFeeds = inputs.makerFeeds;
    in.weekStart = m_weekStart;
    in.showWeather = m_showWeather;
    in.showGregorianDates = m_showGregorianDates;
    in.showRunes = m_showRunes;
    in.fullMoonHue = m_fullMoonHue;
    in.gridSize = m_gridSize;
    in.calendar = CivilCalendar::current();
    in.weather = m_weather;
    return buildMonthGridValues(in);
}

void MonthGridModel::rebuild()
{
    if (m_model) {
        Inputs now = currentInputs();
        // An equal snapshot ends the rebuild with no row touched, the revision unchanged and no
        // signal sent. dropPrepared clears m_built to get past this point.
        if (m_built && m_built->sameAs(now))
            return;
        m_built = std::move(now);
    }
    const std::optional<BrisvaneCycle> cycle = m_model ? m_model->cycle() : std::nullopt;
    m_hasCycle = cycle.has_value();
    m_unavailable = monthUnavailableState(m_model && m_model->projection(), m_model && m_model->isLoadingProjection(),
                                          m_model ? m_model->projectionError() : std::nullopt);
    if (cycle) {
        // Made ahead when this lunation was a neighbour and nothing has changed since.
        const auto prepared =
            std::find_if(m_prepared.begin(), m_prepared.end(), [&](const Prepared &p) { return p.inputs.sameAs(*m_built); });
        if (prepared != m_prepared.end()) {
            // The values are moved out and the entry erased, so a prepared lunation is used once.
            // Stepping back later needs the lunation just left to be prepared anew.
            m_values = std::move(prepared->values);
            m_prepared.erase(prepared);
        } else {
            m_values = build(*m_built, *cycle);
        }
    } else {
        m_values = MonthGridValues();
        // Forgetting the hours makes the next lunation that appears ask for its weather again,
        // even under an unchanged forecast.
        m_preparedForecast.reset();
    }

    m_cells.setRows(monthRows::cellRows(m_values));
    m_chips.setRows(monthRows::chipRows(m_values));
    m_bars.setRows(monthRows::barRows(m_values));
    m_captions.setRows(monthRows::captionRows(m_values));
    m_stamps.setRows(monthRows::stampRows(m_values));
    m_fullMoonDiscs.setRows(monthRows::discRows(m_values, true));
    m_newMoonDiscs.setRows(monthRows::discRows(m_values, false));
    // Without a model the headers are still filled, with the Norse names in place of the model's
    // titles.
    const WeekdayTitleOf title = [model = m_model](LunarWeekday weekday, bool runes) {
        return model ? model->weekdayTitle(weekday, runes) : lunarWeekday::norseName(weekday);
    };
    m_headers.setRows(
        monthRows::headerRows(monthWeekdayHeaders(m_weekStart, m_showGregorianDates, m_showRunes, title), m_gridSize.width()));
    // Reads m_values.days, so it has to come after the new values are in place.
    if (m_hasCycle)
        prepareWeather();
    ++m_revision;
    // The spacing in scheduleRebuild counts from here, after the work, so a slow rebuild still
    // leaves the event loop some room before the next.
    m_sinceRebuild.start();
    Q_EMIT valuesChanged();
    // Each rebuild starts the quiet time over, so stepping quickly through lunations does not stop
    // to prepare neighbours that are passed by at once.
    if (m_hasCycle)
        m_prepareTimer.start(kPrepareQuietMs);
}

void MonthGridModel::prepareNeighbours()
{
    if (!m_model || !m_built || !m_hasCycle || !m_built->projection)
        return;
    // A call builds at most one lunation, trying the step of 1 before the step of -1. The next
    // call finds the finished one through sameAs and goes on to the other, and the chain ends when
    // neither is left to build.
    for (int by : {1, -1}) {
        const std::optional<Instant> target = m_model->cycleStepTarget(by);
        if (!target)
            continue;
        std::optional<BrisvaneModel::WindowReads> reads = m_model->readWindow(*target);
        if (!reads) {
            // Back here once the model has read it.
            m_model->readAhead();
            continue;
        }
        // Starts from the snapshot on screen and replaces only the selection and the data read for
        // its window. The rest, such as today's key and the forecast, must still be the same when
        // the step is taken, or rebuild will not accept the entry.
        Inputs next = *m_built;
        next.selectedDate = *target;
        next.allCalendarEvents = std::move(reads->allCalendarEvents);
        next.calendarEventsByDay = std::move(reads->calendarEventsByDay);
        next.remindersByDay = std::move(reads->remindersByDay);
        if (std::any_of(m_prepared.cbegin(), m_prepared.cend(), [&](const Prepared &p) { return p.inputs.sameAs(next); }))
            continue;
        const std::optional<BrisvaneCycle> cycle = BrisvaneCycle::make(*next.projection, *target);
        if (!cycle)
            continue;
        MonthGridValues values = build(next, *cycle);
        m_prepared.prepend(Prepared{std::move(next), std::move(values)});
        // There is room for one lunation on each side, and the oldest entry gives way. At lunation
        // 5 with 4 and 6 ready, a step to 6 uses that one up and leaves 4; then 7 and 5 are put in
        // front and 4 falls out.
        if (m_prepared.size() > 2)
            m_prepared.removeLast();
        // One lunation a turn: the other one after the event loop has turned.
        m_prepareTimer.start(0);
        return;
    }
}

bool MonthGridModel::isPrepared(Instant selection) const
{
    // Looks at the selection alone. rebuild compares the whole snapshot, so a match here does not
    // yet mean that the entry will be used.
    return std::any_of(m_prepared.cbegin(), m_prepared.cend(),
                       [&](const Prepared &p) { return p.inputs.selectedDate == selection; });
}

void MonthGridModel::dropPrepared()
{
    // Clearing the snapshot forces the next rebuild to do its work. Until then it also keeps
    // prepareNeighbours from building ahead on outdated settings, since that returns without a
    // snapshot.
    m_built.reset();
    m_prepared.clear();
}

void MonthGridModel::prepareWeather()
{
    // Runs when the grid first shows and again whenever the forecast's hours change.
    QList<Instant> key;
    // The key holds only the forecast's times, so new temperatures for the same hours ask for
    // nothing. With weather off it is empty, and turning weather on again gives a new key as soon
    // as the forecast has any points.
    if (m_showWeather)
        for (const BrisvaneWeatherForecastPoint &point : m_weather->forecast())
            key.append(point.time);
    if (m_preparedForecast && *m_preparedForecast == key)
        return;
    m_preparedForecast = key;
    if (m_showWeather)
        m_weather->ensureCelestialContexts(
            monthOverlay::weatherPreparationDays(m_values.days, true, *m_weather, CivilCalendar::current()));
}

// The pointer reaches into m_values, which a rebuild replaces, so it must not be kept beyond the
// current call. A key that is not in the grid gives null.
const MonthGridCell *MonthGridModel::cellFor(const QString &dayKey) const
{
    for (const MonthGridCell &cell : m_values.cells)
        if (cell.values.dayKey == dayKey)
            return &cell;
    return nullptr;
}

void MonthGridModel::openDay(const QString &dayKey)
{
    const MonthGridCell *cell = cellFor(dayKey);
    if (!m_model || !cell || cell->values.isOutsideCycle)
        return;
    // Copied before select, because the change of selection may reach code that rebuilds at once
    // and leaves cell dangling.
    const std::optional<Instant> date = cell->date;
    m_model->select(m_values.days[cell->index]);
    // A cell without a date is still selected, but no request to open it goes out.
    if (date)
        Q_EMIT openDayRequested(toDateTime(*date));
}

void MonthGridModel::addEvent(const QString &dayKey)
{
    const MonthGridCell *cell = cellFor(dayKey);
    // Unlike openDay, this turns a cell without a date away before the selection moves, as there
    // would be nothing to send with the request.
    if (!m_model || !cell || cell->values.isOutsideCycle || !cell->date)
        return;
    const Instant date = *cell->date;
    m_model->select(m_values.days[cell->index]);
    Q_EMIT addEventRequested(toDateTime(date));
}

void MonthGridModel::openWeekdayLore(int weekday)
{
    if (const auto day = lunarWeekday::fromNumber(weekday))
        m_opener->openLore(CalendarLoreTopic::weekday(*day));
}

void MonthGridModel::hoverWeekday(int weekday, bool inside)
{
    const auto day = lunarWeekday::fromNumber(weekday);
    if (!day)
        return;
    if (inside) {
        if (m_hoveredWeekday == day)
            return;
        m_hoveredWeekday = day;
    } else {
        // A leave that comes after the next header's enter keeps the newer highlight.
        if (m_hoveredWeekday != day)
            return;
        m_hoveredWeekday.reset();
    }
    Q_EMIT hoveredWeekdayChanged();
}

void MonthGridModel::hoverWeekdayLore(int weekday, bool active, QPointF position)
{
    const auto day = lunarWeekday::fromNumber(weekday);
    if (!day)
        return;
    const CalendarLoreTopic topic = CalendarLoreTopic::weekday(*day);
    // The end of a hover is passed to the opener as a phase without a position. The signal below
    // carries the position either way and leaves it to active to tell the two apart.
    const CalendarLoreHoverPhase phase{active ? std::optional(position) : std::nullopt};
    m_opener->hoverLore(topic, phase);
    Q_EMIT weekdayLoreHovered(topic.id(), active, position);
}

void MonthGridModel::tryAgain()
{
    if (!m_model)
        return;
    // The task may outlive this call and the model may be deleted meanwhile. The guarded pointer
    // then reads as null and the task ends without doing anything.
    QPointer<BrisvaneModel> model = m_model;
    m_tasks.start([model]() -> QCoro::Task<> {
        if (model)
            co_await model->ensureProjection();
    });
}

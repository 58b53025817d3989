/*
 * Builds the calendar model of a window, runs its background tasks and publishes what they load. A
 * newly selected day cancels the previous selection task and starts another, which ensures the
 * projection, then refreshes events, then reminders; without a baseline to select from, a start-up
 * task takes the same steps. Tasks go through startDetached, which counts them for idle and keeps
 * them until they end. A wait can outlast the model, so tasks test a guarded pointer before
 * touching it again.
 */
#include "calendars/BrisvaneModel.h"

#include "calendars/BaselineProjection.h"
#include "calendars/EventMetadataCache.h"
#include "calendars/EventSearchReader.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/CalendarStoreReader.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"

#include <QCoro/QCoroFuture>
#include <QTimer>

namespace brisvane {

QString WriteError::localizedDescription() const
{
    return std::visit(
        [](const auto &e) -> QString {
            // The decay matters: e is a const reference, so its plain decltype would never equal
            // CalendarStoreError and the store's own text would not be used.
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, CalendarStoreError>)
                return e.localizedDescription();
            else
                return message(e);
        },
        error);
}

std::optional<BrisvaneProjection> BrisvaneModel::bundledBaseline(Instant centeredOn)
{
    return firstAcceptedProjection(baselinePaths(), centeredOn);
}

BrisvaneModel::BrisvaneModel(BrisvaneModelEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    Q_ASSERT(m_environment.store);
    // Gaps in the environment are filled before its first use, as calendar() and eventStore()
    // below read from it.
    if (!m_environment.defaults)
        m_environment.defaults = &UserDefaults::standard();
    if (!m_environment.workspace)
        m_environment.workspace = &Workspace::shared();
    if (!m_environment.now)
        m_environment.now = currentInstant;
    if (!m_environment.calendar)
        m_environment.calendar = CivilCalendar::current;
    if (!m_environment.baseline)
        m_environment.baseline = &BrisvaneModel::bundledBaseline;

    const Instant now = m_environment.now();
    const CivilCalendar modelCalendar = calendar();
    CalendarStore &store = eventStore();
    m_selectedDate = now;
    m_eventAuthorization = store.authorizationStatus(EntityType::event);
    m_reminderAuthorization = store.authorizationStatus(EntityType::reminder);
    m_searchReader = std::make_unique<EventSearchReader>(store);
    // The access test asks the store anew at each call and publishes the answer, so access granted
    // or withdrawn in the meantime counts.
    EventSearchContext searchContext{
        [this] {
            setEventAuthorization(eventStore().authorizationStatus(EntityType::event));
            return hasCalendarAccess();
        },
        [this] { return calendar(); },
        [this] { return visibleEventCalendarIDs(); },
    };
    // The search range starts as two years either side of now, four years in all; an end the
    // calendar cannot work out falls back to now.
    m_search =
        new EventSearchController(*m_searchReader, std::move(searchContext), modelCalendar.addingYears(now, -2).value_or(now),
                                  modelCalendar.addingYears(now, 2).value_or(now), this);
    using S = EventSearchController;
    connect(m_search, &S::queryChanged, this, &BrisvaneModel::searchQueryChanged);
    connect(m_search, &S::startChanged, this, &BrisvaneModel::searchStartChanged);
    connect(m_search, &S::endChanged, this, &BrisvaneModel::searchEndChanged);
    connect(m_search, &S::resultsChanged, this, &BrisvaneModel::searchResultsChanged);
    connect(m_search, &S::isSearchingChanged, this, &BrisvaneModel::isSearchingChanged);
    connect(m_search, &S::searchedPagesChanged, this, &BrisvaneModel::searchedPagesChanged);
    connect(m_search, &S::pageCountChanged, this, &BrisvaneModel::searchPageCountChanged);
    connect(m_search, &S::errorChanged, this, &BrisvaneModel::searchErrorChanged);
    connect(m_search, &S::idleChanged, this, &BrisvaneModel::idleChanged);
    m_metadataCache = std::make_shared<EventMetadataCache>();
    m_windowCache = std::make_unique<EventWindowCache>();
    m_readAheadTimer.setSingleShot(true);
    connect(&m_readAheadTimer, &QTimer::timeout, this, &BrisvaneModel::readNextWindowAhead);

    std::optional<BrisvaneProjection> baseline = m_environment.baseline(now);
    m_projection = baseline;
    m_projectionLoader = new BrisvaneProjectionModel(baseline, m_environment.projectionDelivery, this);

    m_invitationsDeferred = m_environment.invitationsAfterStartup;
    // Selecting the centre sets m_projectionTask, which the test below relies on; with no baseline
    // or an unreadable centre it stays empty and runStartup loads instead. The selection's task
    // waits for a later turn, so startFirstLunationRead is called before runSelection looks at
    // m_firstLunation.
    if (m_projection) {
        if (const auto centre = parseDay(m_projection->centerDate()))
            setSelectedDate(*centre);
    }
    // Selecting the centre loads the lunation already; a second load would only repeat it.
    if (m_projectionTask)
        startFirstLunationRead();
    else
        startDetached([this] { return runStartup(); });
}

BrisvaneModel::~BrisvaneModel()
{
    // Running tasks notice through their guards that the model is gone.
    m_closing = true;
    // With m_closing set, tickets released while the members are destroyed leave taskEnded at
    // once, so no idleChanged comes from a half-destroyed model.
    if (m_projectionTask)
        m_projectionTask->request_stop();
    m_firstLunationStop.request_stop();
    // Before the reader it reads with goes.
    delete m_search;
}

// --- Tasks ---------------------------------------------------------------------------------

namespace {

// Keeps the callable (it may be a capturing lambda coroutine) alive as long as its task,
// and the count of active tasks up until the work ends.
template <typename Ticket>
QCoro::Task<> runHeld(std::function<QCoro::Task<>()> work, std::shared_ptr<Ticket> ticket)
{
    // The ticket moves into a local because locals die when the body ends, while parameters live
    // as long as the coroutine frame. A finished task can stay in m_detachedTasks until another
    // starts, and a ticket left in the parameter would keep the model busy until then.
    const std::shared_ptr<Ticket> held = std::move(ticket);
    co_await work();
}

} // namespace

bool BrisvaneModel::idle() const { return m_activeTasks == 0 && (!m_search || m_search->idle()); }

void BrisvaneModel::taskStarted()
{
    // Only the step from none to one signals. Two overlapping tasks take the count through 1, 2,
    // 1, 0 and give two signals, at the first start and the last end.
    if (m_activeTasks++ == 0)
        Q_EMIT idleChanged();
}

void BrisvaneModel::taskEnded()
{
    if (m_closing)
        return;
    if (--m_activeTasks == 0)
        Q_EMIT idleChanged();
}

void BrisvaneModel::startDetached(std::function<QCoro::Task<>()> work)
{
    // Pending from now: a task that has not started yet keeps the model busy.
    auto ticket = std::make_shared<ActiveTask>(this);
    // Like a task started from the main thread, it first runs after the current turn.
    QTimer::singleShot(0, this, [this, work = std::move(work), ticket = std::move(ticket)]() mutable {
        std::erase_if(m_detachedTasks, [](const auto &task) { return task->isReady(); });
        auto task = std::make_shared<QCoro::Task<>>(runHeld(std::move(work), std::move(ticket)));
        // A QCoro task runs at once up to its first suspension, so work that did not have to wait
        // is already done here and need not be kept.
        if (!task->isReady())
            m_detachedTasks.push_back(std::move(task));
    });
}

// Takes the steps of runSelection, but with no stop token and no first lunation to wait for.
QCoro::Task<> BrisvaneModel::runStartup()
{
    QPointer<BrisvaneModel> self(this);
    co_await ensureProjection();
    if (!self)
        co_return;
    co_await refreshCalendarEvents();
    if (!self)
        co_return;
    co_await refreshReminders();
    if (self)
        setStartupLoaded();
}

QCoro::Task<> BrisvaneModel::runSelection(std::stop_token stop)
{
    QPointer<BrisvaneModel> self(this);
    co_await ensureProjection(stop);
    if (!self || stop.stop_requested())
        co_return;
    if (m_firstLunation) {
        // Waits on a copy of the future, so the wait does not depend on m_firstLunation staying
        // set.
        const QFuture<FirstLunation> first = *m_firstLunation;
        co_await first;
        if (!self || stop.stop_requested())
            co_return;
    }
    co_await refreshCalendarEvents();
    if (!self)
        co_return;
    // The events refresh takes no token, so a stop that arrives during it takes effect only from
    // here on.
    co_await refreshReminders(stop);
    if (self && !stop.stop_requested())
        setStartupLoaded();
}

void BrisvaneModel::setStartupLoaded()
{
    if (m_startupLoaded)
        return;
    m_startupLoaded = true;
    Q_EMIT startupLoadedChanged();
}

BrisvaneModel::ReadFor BrisvaneModel::readFor(const DateInterval &window, const QSet<QString> &calendars) const
{
    return {eventStore().changeCount(), window, calendars, calendar().timeZone().id()};
}

void BrisvaneModel::setSelectedDate(Instant date)
{
    m_selectedDate = date;
    // Comes before the signal, so a listener that redraws finds the events of a window read
    // earlier already in place.
    publishReadWindow();
    Q_EMIT selectedDateChanged();
    // The old task is told to stop before its source is replaced; a stopped source cannot be used
    // again, so the new task gets a fresh one.
    if (m_projectionTask)
        m_projectionTask->request_stop();
    m_projectionTask.emplace();
    const std::stop_token token = m_projectionTask->get_token();
    startDetached([this, token] { return runSelection(token); });
}

QCoro::Task<> BrisvaneModel::ensureProjection(std::stop_token stop)
{
    const Instant requested = m_selectedDate;
    setLoadingProjection(!(m_projection && m_projection->containsCompleteCycle(requested)));
    // A lunation still to download opens as loading, which is then all there is to show.
    if (m_isLoadingProjection)
        setStartupLoaded();
    QPointer<BrisvaneModel> self(this);
    QPointer<BrisvaneProjectionModel> loader = m_projectionLoader;
    // The download is not tied to this task: a superseded answer is dropped below and by
    // the loader's own test of the wanted day.
    co_await loader->ensure(requested);
    if (!self || !loader)
        co_return;
    // Drops the answer when another day was chosen meanwhile. Selecting the same day again passes
    // the day test, but has stopped this task's token. The loading flag is left to the newer task,
    // which sets it for its own day.
    if (dayString(m_selectedDate) != dayString(requested) || stop.stop_requested())
        co_return;
    // The loader keeps the centre it was first asked for while its document holds the day;
    // the centre the moves set (a year on, today) stays, or the year wheel would not follow.
    std::optional<BrisvaneProjection> loaded = loader->projection();
    if (loaded && m_projection) {
        if (const auto centre = parseDay(m_projection->centerDate()))
            loaded = loaded->recentered(*centre);
    }
    // Projection and error go out before the loading flag, so a view that waits for the flag finds
    // them current.
    setProjection(std::move(loaded));
    setProjectionError(loader->error());
    setLoadingProjection(loader->isLoading());
}

// --- Published assignments -----------------------------------------------------------------

void BrisvaneModel::setProjection(std::optional<BrisvaneProjection> projection)
{
    m_projection = std::move(projection);
    Q_EMIT projectionChanged();
}

void BrisvaneModel::setLoadingProjection(bool loading)
{
    m_isLoadingProjection = loading;
    Q_EMIT isLoadingProjectionChanged();
}

void BrisvaneModel::setProjectionError(std::optional<QString> error)
{
    m_projectionError = std::move(error);
    Q_EMIT projectionErrorChanged();
}

void BrisvaneModel::setEventAuthorization(AuthorizationStatus status)
{
    m_eventAuthorization = status;
    Q_EMIT eventAuthorizationChanged();
}

void BrisvaneModel::setReminderAuthorization(AuthorizationStatus status)
{
    m_reminderAuthorization = status;
    Q_EMIT reminderAuthorizationChanged();
}

void BrisvaneModel::setShowingCalendarError(std::optional<QString> error)
{
    m_showingCalendarError = std::move(error);
    Q_EMIT showingCalendarErrorChanged();
}

// Writer of the showingCalendarError property: the assigned text is ignored and the error is
// cleared.
void BrisvaneModel::clearShowingCalendarError(const QString &) { setShowingCalendarError(std::nullopt); }

void BrisvaneModel::setAllCalendarEvents(QList<CalendarEvent> events)
{
    m_allCalendarEvents = std::move(events);
    Q_EMIT allCalendarEventsChanged();
}

// Signals apart from setAllCalendarEvents, so between the two calls a listener can see one value
// new and the other old.
void BrisvaneModel::setCalendarEventsByDay(QHash<QString, QList<CalendarEvent>> index)
{
    m_calendarEventsByDay = std::move(index);
    Q_EMIT calendarEventsByDayChanged();
}

void BrisvaneModel::setRemindersByDay(QHash<QString, QList<CalendarReminder>> index)
{
    m_remindersByDay = std::move(index);
    Q_EMIT remindersByDayChanged();
}

void BrisvaneModel::setIncomingInvitations(QList<CalendarInvitation> invitations)
{
    m_incomingInvitations = std::move(invitations);
    Q_EMIT incomingInvitationsChanged();
}

} // namespace brisvane

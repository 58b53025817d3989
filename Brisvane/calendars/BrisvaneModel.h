#pragma once

#include "calendars/CalendarEditDraft.h"
#include "calendars/CalendarEvent.h"
#include "calendars/CalendarInvitation.h"
#include "calendars/EventDraft.h"
#include "calendars/EventSearchController.h"
#include "calendars/EventSearchResult.h"
#include "calendars/EventWindowCache.h"
#include "calendars/ReminderDraft.h"
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneProjection.h"
#include "core/BrisvaneProjectionModel.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"
#include "core/LunarWeek.h"
#include "editor/CalendarSaveError.h"
#include "editor/EventEditChoices.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

namespace brisvane {

class CalendarStoreReader;
class EventMetadataCache;
class EventSearchReader;
class UserDefaults;
class Workspace;

// What a model is built on. Tests give their own store, defaults, clock, calendar and
// baseline; the application takes the defaults.
struct BrisvaneModelEnvironment
{
    CalendarStore *store = nullptr; // required; lives longer than the model
    UserDefaults *defaults = nullptr; // the standard defaults when none
    Workspace *workspace = nullptr; // the desktop's when none
    BrisvaneProjectionDelivery *projectionDelivery = nullptr; // a new one when none
    std::function<Instant()> now = currentInstant;
    // The model calendar: follows the user's zone and locale as they change.
    std::function<CivilCalendar()> calendar = CivilCalendar::current;
    // The baseline projection centred on a day (the application's own resources).
    std::function<std::optional<BrisvaneProjection>(Instant)> baseline;
    // The year-round invitations scan waits for requestCalendarAccessIfNeededOnStartup (a
    // window's start-up work once it shows) instead of coming with the first lunation's
    // events, so what is shown first waits only for what it shows.
    bool invitationsAfterStartup = false;
};

// An error of an event or calendar write: one of the model's fixed cases, or the store's
// own error passed through.
struct WriteError
{
    std::variant<CalendarSaveError, CalendarPropertyError, ReminderSaveError, CalendarStoreError> error;
    QString localizedDescription() const;
    bool operator==(const WriteError &) const = default;
};

// The calendar model of one main window: the selected day and its projection, the user's
// events, reminders and invitations by local day, calendar visibility, drafts and writes,
// and the paged event search. Main thread only.
class BrisvaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedDayKey READ selectedDayKey NOTIFY selectedDateChanged)
    Q_PROPERTY(bool isLoadingProjection READ isLoadingProjection NOTIFY isLoadingProjectionChanged)
    Q_PROPERTY(QString projectionError READ projectionErrorText NOTIFY projectionErrorChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY eventAuthorizationChanged)
    Q_PROPERTY(bool hasReminderAccess READ hasReminderAccess NOTIFY reminderAuthorizationChanged)
    Q_PROPERTY(QString authorizationLabel READ authorizationLabel NOTIFY eventAuthorizationChanged)
    Q_PROPERTY(QString showingCalendarError READ showingCalendarErrorText WRITE clearShowingCalendarError NOTIFY
                   showingCalendarErrorChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(int searchedPages READ searchedPages NOTIFY searchedPagesChanged)
    Q_PROPERTY(int searchPageCount READ searchPageCount NOTIFY searchPageCountChanged)
    Q_PROPERTY(QString searchError READ searchErrorText NOTIFY searchErrorChanged)
    Q_PROPERTY(brisvane::EventSearchController *search READ searchObject CONSTANT)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)
    Q_PROPERTY(bool startupLoaded READ startupLoaded NOTIFY startupLoadedChanged)

public:
    static inline const QString hiddenEventCalendarsKey = QStringLiteral("mac.hiddenEventCalendars");
    static inline const QString hiddenReminderCalendarsKey = QStringLiteral("mac.hiddenReminderCalendars");

    explicit BrisvaneModel(BrisvaneModelEnvironment environment, QObject *parent = nullptr);
    ~BrisvaneModel() override;

    // The baseline projection among the application's resources (or in its install folder),
    // accepted and centred on the day; none when no candidate is readable.
    static std::optional<BrisvaneProjection> bundledBaseline(Instant centeredOn);

    // --- State and lifecycle -----------------------------------------------------------
    const std::optional<BrisvaneProjection> &projection() const { return m_projection; }
    Instant selectedDate() const { return m_selectedDate; }
    // Every assignment, also of the same day, cancels the running selection task and starts
    // a new one: ensure the projection, then fetch events and reminders.
    void setSelectedDate(Instant date);
    bool isLoadingProjection() const { return m_isLoadingProjection; }
    const std::optional<QString> &projectionError() const { return m_projectionError; }
    QString projectionErrorText() const { return m_projectionError.value_or(QString()); }
    QCoro::Task<> ensureProjection(std::stop_token stop = {});
    CivilCalendar calendar() const { return m_environment.calendar(); }
    CalendarStore &eventStore() const { return *m_environment.store; }
    // Where links and other applications are opened.
    Workspace &workspace() const { return *m_environment.workspace; }
    // No task of the model is waiting to start or running (start-up, selection, refreshes,
    // searches, also cancelled ones that have not yet noticed).
    bool idle() const;
    // The lunation the model opened on has its events and reminders, or shows that its
    // projection is still loading: what a window shows first is complete. Stays true.
    bool startupLoaded() const { return m_startupLoaded; }

    // --- Lunation navigation and titles ------------------------------------------------
    std::optional<BrisvaneCycle> cycle() const;
    std::optional<BrisvaneMoonDay> moonSample(const QString &dayKey) const;
    QString selectedDayKey() const;
    QString todayKey() const;
    QString moonTitle(bool showRunes) const;
    QString weekdayTitle(LunarWeekday weekday, bool showRunes) const;
    void goToToday();
    void moveCycle(int by);
    void moveYear(int by);
    void moveDays(int by);
    void selectScheduleDay(Instant date);
    void select(const BrisvaneCycle::Day &day);

    // --- Reading ahead -----------------------------------------------------------------
    // Where moveCycle(by) selects: the next lunation's first day when `by` is positive, else
    // the previous one's last; none without a lunation.
    std::optional<Instant> cycleStepTarget(int by) const;
    // Reads the windows of the lunations either side of the selection that are not read yet,
    // one a turn of the event loop, announcing each (windowsReadAhead). For views that move
    // between lunations, once their frame is drawn.
    void readAhead();
    // What selecting the day would publish, when the store was read for its window before or
    // ahead (its events, and its reminders where there is access to a visible list) and
    // nothing has changed since; none else, and none without access to events.
    struct WindowReads
    {
        QList<CalendarEvent> allCalendarEvents;
        QHash<QString, QList<CalendarEvent>> calendarEventsByDay;
        QHash<QString, QList<CalendarReminder>> remindersByDay;
    };
    std::optional<WindowReads> readWindow(Instant date) const;

    // --- Calendar access ---------------------------------------------------------------
    AuthorizationStatus eventAuthorization() const { return m_eventAuthorization; }
    AuthorizationStatus reminderAuthorization() const { return m_reminderAuthorization; }
    bool hasCalendarAccess() const { return m_eventAuthorization == AuthorizationStatus::fullAccess; }
    bool hasReminderAccess() const { return m_reminderAuthorization == AuthorizationStatus::fullAccess; }
    QString authorizationLabel() const;
    const std::optional<QString> &showingCalendarError() const { return m_showingCalendarError; }
    QString showingCalendarErrorText() const { return m_showingCalendarError.value_or(QString()); }
    void clearShowingCalendarError(const QString &ignored = {});
    QCoro::Task<> requestCalendarAccessIfNeededOnStartup();
    QCoro::Task<> requestReminderAccessIfNeededOnStartup();
    QCoro::Task<> requestCalendarAccess();
    QCoro::Task<> requestReminderAccess();

    // --- Events and the day index ------------------------------------------------------
    DateInterval eventQueryInterval() const;
    DateInterval eventQueryInterval(Instant on) const;
    QCoro::Task<> refreshCalendarEvents();
    QString localDayString(Instant t) const;
    const QList<CalendarEvent> &allCalendarEvents() const { return m_allCalendarEvents; }
    const QHash<QString, QList<CalendarEvent>> &calendarEventsByDay() const { return m_calendarEventsByDay; }
    QList<CalendarEvent> calendarEvents(const QString &dayKey) const;
    QList<BrisvaneEvent> canonicalEvents(const QString &dayKey) const;

    // --- Reminders ---------------------------------------------------------------------
    QCoro::Task<> refreshReminders();
    const QHash<QString, QList<CalendarReminder>> &remindersByDay() const { return m_remindersByDay; }
    QList<CalendarReminder> reminders(const QString &dayKey) const;

    // --- Calendar lists and visibility -------------------------------------------------
    std::vector<StoreCalendar> eventCalendars() const;
    std::vector<StoreCalendar> reminderCalendars() const;
    std::vector<StoreCalendar> writableCalendars() const;
    std::vector<StoreCalendar> writableReminderCalendars() const;
    bool isEventCalendarVisible(const StoreCalendar &calendar) const;
    bool isReminderCalendarVisible(const StoreCalendar &calendar) const;
    void setEventCalendar(const StoreCalendar &calendar, bool isVisible);
    void setReminderCalendar(const StoreCalendar &calendar, bool isVisible);
    // The event calendars that are read-only subscriptions to the maker's feed of the lunar
    // calendar (makerFeed::isMakerFeedCalendar): their events copy the projection's own.
    QSet<QString> makerFeedCalendarIDs() const;

    // --- Invitations -------------------------------------------------------------------
    const QList<CalendarInvitation> &incomingInvitations() const { return m_incomingInvitations; }
    void refreshInvitations();
    // The scan covers a year around today whatever day is selected, so moving between
    // lunations repeats it only when the store, the calendars or today changed.
    void refreshInvitationsIfStale();

    // --- Drafts and event writes -------------------------------------------------------
    EventDraft makeDraft(Instant projectionDay) const;
    EventDraft makeDraft(const CalendarEvent &event) const;
    Result<EventDraft, WriteError> prepareTimeChange(const CalendarEvent &event, DateInterval newInterval) const;
    Result<Done, WriteError> save(const EventDraft &draft);
    Result<Done, WriteError> remove(const EventDraft &draft, OccurrenceScope scope);

    // --- Suggestions from earlier events -----------------------------------------------
    // Cancellation ends the task with an empty failure (no error text).
    QCoro::Task<Result<std::vector<EventSearchResult>, QString>> titleSuggestions(QString query, std::stop_token stop = {});
    Result<EventDraft, WriteError> reuseSuggestion(const EventSearchResult &result, const EventDraft &draft) const;

    // --- Calendar properties and the reminder hand-off ---------------------------------
    Result<Done, WriteError> saveCalendarProperties(const CalendarEditDraft &draft);
    // Opens the program that shows the reminder, where there is one; says nothing either way.
    void openReminder(const CalendarReminder &reminder);

    // --- Event search (the controller's, forwarded for the views that bind the model) -----
    EventSearchController &search() const { return *m_search; }
    EventSearchController *searchObject() const { return m_search; }
    QString searchQuery() const { return m_search->query(); }
    void setSearchQuery(const QString &query) { m_search->setQuery(query); }
    Instant searchStart() const { return m_search->start(); }
    Instant searchEnd() const { return m_search->end(); }
    void setSearchStart(Instant start) { m_search->setStart(start); }
    void setSearchEnd(Instant end) { m_search->setEnd(end); }
    const QList<EventSearchResult> &searchResults() const { return m_search->results(); }
    bool isSearching() const { return m_search->isSearching(); }
    int searchedPages() const { return m_search->searchedPages(); }
    int searchPageCount() const { return m_search->pageCount(); }
    const std::optional<QString> &searchError() const { return m_search->error(); }
    QString searchErrorText() const { return m_search->errorText(); }
    bool searchIsPresented() const { return m_search->isPresented(); }
    void beginSearching() { m_search->begin(); }
    void searchEvents() { m_search->search(); }
    void stopSearching() { m_search->stop(); }
    CalendarEvent selectSearchResult(const EventSearchResult &result);

    // --- Reminder creation -------------------------------------------------------------
    ReminderDraft makeReminderDraft(Instant projectionDay, bool hasTime = false) const;
    Result<Done, WriteError> saveReminder(const ReminderDraft &draft);

Q_SIGNALS:
    void projectionChanged();
    void selectedDateChanged();
    void isLoadingProjectionChanged();
    void projectionErrorChanged();
    void eventAuthorizationChanged();
    void reminderAuthorizationChanged();
    void allCalendarEventsChanged();
    void calendarEventsByDayChanged();
    void remindersByDayChanged();
    void showingCalendarErrorChanged();
    void searchQueryChanged();
    void searchStartChanged();
    void searchEndChanged();
    void searchResultsChanged();
    void isSearchingChanged();
    void searchedPagesChanged();
    void searchPageCountChanged();
    void searchErrorChanged();
    void incomingInvitationsChanged();
    // Calendar properties changed: titles and colours of calendars may differ now.
    void calendarsChanged();
    void idleChanged();
    void startupLoadedChanged();
    // Another window has been read ahead (see readWindow).
    void windowsReadAhead();

private:
    // These setters emit their change signal even when the value is unchanged, so views redraw
    // after every load.
    void setProjection(std::optional<BrisvaneProjection> projection);
    void setLoadingProjection(bool loading);
    void setProjectionError(std::optional<QString> error);
    void setEventAuthorization(AuthorizationStatus status);
    void setReminderAuthorization(AuthorizationStatus status);
    void setShowingCalendarError(std::optional<QString> error);
    void setAllCalendarEvents(QList<CalendarEvent> events);
    void setCalendarEventsByDay(QHash<QString, QList<CalendarEvent>> index);
    void setRemindersByDay(QHash<QString, QList<CalendarReminder>> index);
    void setIncomingInvitations(QList<CalendarInvitation> invitations);

    QCoro::Task<> runSelection(std::stop_token stop);
    // A reminder fetch whose waiting task may be cancelled: a cancelled one publishes nothing.
    QCoro::Task<> refreshReminders(std::stop_token stop);
    QCoro::Task<> runStartup();
    void setStartupLoaded();
    // What published events or reminders were read for: the store's commits, the window, the
    // visible calendars and the zone. The start-up access path reads again only when it moved.
    struct ReadFor
    {
        quint64 changeCount = 0;
        DateInterval window;
        QSet<QString> calendars;
        QByteArray zone;
        bool operator==(const ReadFor &) const = default;
    };
    ReadFor readFor(const DateInterval &window, const QSet<QString> &calendars) const;
    ReadFor currentEventsReadFor() const;
    ReadFor currentRemindersReadFor() const;
    // The events of the visible calendars in the window, as the model keeps them, by local day.
    struct LunationEvents
    {
        QList<CalendarEvent> events;
        QHash<QString, QList<CalendarEvent>> byDay;
    };
    // Touches nothing of the model's: the first lunation's read runs it on a worker.
    static LunationEvents lunationEvents(const std::vector<StoreEvent> &found, const QHash<QString, StoreCalendar> &visible,
                                         const DateInterval &window, const CivilCalendar &calendar, EventMetadataCache &metadata);
    // The lunation the model opens on, read on a connection of its own while the window is
    // made. Taken by the first refresh it answers; any other reads the store itself.
    struct FirstLunation
    {
        ReadFor read;
        QHash<QString, StoreCalendar> visible;
        bool complete = false; // read to its end, with access
        LunationEvents events;
        std::shared_ptr<EventMetadataCache> metadata; // filled by the read, kept for the next
    };
    void startFirstLunationRead();
    std::optional<FirstLunation> takeFirstLunation(const ReadFor &read, const QHash<QString, StoreCalendar> &visible);
    QSet<QString> hiddenCalendarIDs(const QString &key) const;
    void setCalendar(const QString &identifier, bool isVisible, const QString &key);
    // The stored occurrence with this identifier and exactly this start (looked for one
    // second either side), or the stored event when no start is given.
    std::optional<StoreEvent> existingEvent(const QString &identifier, std::optional<Instant> occurrenceStart) const;
    void initializeAdvancedDraft(EventDraft &draft) const;
    // After a saved or removed event: the open search runs again and events are fetched.
    void afterEventWrite();
    // The identifiers of the event calendars the user has not hidden.
    QSet<QString> visibleEventCalendarIDs() const;
    CalendarEvent eventValue(const StoreEvent &event, const StoreCalendar &calendar) const;
    // Starts a main-thread task that is kept alive until it ends. It first runs on the next
    // turn of the event loop, after the caller's own turn, as a task started there would.
    void startDetached(std::function<QCoro::Task<>()> work);
    // Counts one task for idle() from its construction to its destruction.
    class ActiveTask
    {
    public:
        explicit ActiveTask(BrisvaneModel *model)
            : m_model(model)
        {
            model->taskStarted();
        }
        ~ActiveTask()
        {
            if (m_model)
                m_model->taskEnded();
        }
        ActiveTask(const ActiveTask &) = delete;
        ActiveTask &operator=(const ActiveTask &) = delete;

    private:
        QPointer<BrisvaneModel> m_model;
    };
    void taskStarted();
    void taskEnded();

    BrisvaneModelEnvironment m_environment;
    std::optional<BrisvaneProjection> m_projection;
    Instant m_selectedDate;
    bool m_isLoadingProjection = false;
    std::optional<QString> m_projectionError;
    AuthorizationStatus m_eventAuthorization = AuthorizationStatus::notDetermined;
    AuthorizationStatus m_reminderAuthorization = AuthorizationStatus::notDetermined;
    QList<CalendarEvent> m_allCalendarEvents;
    QHash<QString, QList<CalendarEvent>> m_calendarEventsByDay;
    QHash<QString, QList<CalendarReminder>> m_remindersByDay;
    std::optional<QString> m_showingCalendarError;
    QList<CalendarInvitation> m_incomingInvitations;
    std::optional<std::pair<quint64, Instant>> m_invitationsScanned; // store's change count, today
    bool m_invitationsDeferred = false;
    bool m_startupLoaded = false;
    std::optional<ReadFor> m_eventsReadFor;
    std::optional<ReadFor> m_remindersReadFor;
    std::unique_ptr<EventSearchReader> m_searchReader;
    EventSearchController *m_search = nullptr;
    std::optional<std::stop_source> m_projectionTask;
    QUuid m_reminderRefreshGeneration = QUuid::createUuid();
    BrisvaneProjectionModel *m_projectionLoader = nullptr;
    // Read by tasks that end while the model is destroyed: declared before the tasks.
    int m_activeTasks = 0;
    bool m_closing = false;
    // Reading the store for a window, the events' and the reminders' keys, and what was read.
    QHash<QString, StoreCalendar> visibleEventCalendars() const;
    QHash<QString, StoreCalendar> visibleReminderCalendars() const;
    EventWindowCache::Key windowKey(const DateInterval &window, const QHash<QString, StoreCalendar> &visible) const;
    EventWindowCache::Events readEvents(const DateInterval &window, const QHash<QString, StoreCalendar> &visible);
    QFuture<QList<CalendarReminder>> fetchReminders(const DateInterval &window, const QHash<QString, StoreCalendar> &visible);
    // Publishes what was read for the selected day's window, if it was; at once, so a
    // lunation read before shows with its events in its first frame.
    void publishReadWindow();
    // Reads one more window either side of the selection and comes back, or ends.
    void readNextWindowAhead();
    std::unique_ptr<EventWindowCache> m_windowCache;
    QTimer m_readAheadTimer;
    std::optional<EventWindowCache::Key> m_reminderReadAhead; // the fetch under way
    // Tasks started and not awaited (start-up, refreshes after writes) stay here until done.
    std::vector<std::shared_ptr<QCoro::Task<>>> m_detachedTasks;
    // Summaries of the events' rules, alarms and people, kept from one refresh to the next.
    std::shared_ptr<EventMetadataCache> m_metadataCache;
    std::unique_ptr<CalendarStoreReader> m_firstLunationReader;
    std::optional<QFuture<FirstLunation>> m_firstLunation;
    std::stop_source m_firstLunationStop; // a model closed early does not wait for the read
};

} // namespace brisvane

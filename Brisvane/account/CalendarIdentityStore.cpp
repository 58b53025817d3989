/*
 * Holds the account session, its settings journal and the functions of the registered windows, and
 * keeps them consistent while network and storage work is pending. Such work copies the generation
 * before it waits and compares it afterwards, so results for a session that has ended are dropped.
 * `authorized` hands out a session, sharing one refresh among its callers, and a refused refresh
 * ends in `expireSession`. The windows' functions are merged into one read and one apply, which
 * `activateJournal` needs before it can bring the journal into use.
 */
#include "account/CalendarIdentityStore.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/SecretStore.h"

#include <algorithm>

namespace brisvane {

namespace {

// Runs the removal on its own; its outcome is of no interest to the caller.
QCoro::Task<> removeDetached(CalendarIdentityStore::RemoveSession remove)
{
    // The function was taken by value, so it lives in this coroutine and outlasts the store if
    // need be. An empty one means there is nothing to remove.
    if (remove)
        co_await remove();
}

CalendarSettingsError widened(const CalendarPreferencesError &error)
{
    // The preference errors are a narrower variant than the settings errors, so whichever
    // alternative is held is rebuilt as the same one in the wider type.
    return std::visit([](const auto &each) { return CalendarSettingsError(each); }, error);
}

} // namespace

CalendarIdentityStore::CalendarIdentityStore(Parts parts, std::optional<Session> session, QObject *parent)
    : QObject(parent)
    , m_secrets(std::move(parts.secrets))
    , m_client(std::move(parts.client))
    , m_defaults(parts.defaults ? parts.defaults : &UserDefaults::standard())
    , m_storeSession(std::move(parts.storeSession))
    , m_removeSession(std::move(parts.removeSession))
    , m_loadSession(std::move(parts.loadSession))
    , m_webAuth(std::move(parts.browser))
    , m_now(parts.now ? std::move(parts.now) : [] { return currentInstant(); })
    , m_tokenClock(parts.tokenClock ? std::move(parts.tokenClock) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_session(std::move(session))
    , m_generation(QUuid::createUuid())
{
    // The other methods use the client without testing it, so a missing one has to be filled in
    // here.
    if (!m_client)
        m_client = std::make_unique<CalendarIdentityClient>(CalendarAccountService::builtIn());
}

CalendarIdentityStore::~CalendarIdentityStore()
{
    // Work still waiting must find nothing of this store's current.
    if (m_refreshTask)
        m_refreshTask->cancel();
    if (m_weatherRefreshTask)
        m_weatherRefreshTask->cancel();
    if (m_syncTask)
        m_syncTask->cancel();
}

QCoro::Task<> CalendarIdentityStore::restoreSession()
{
    // Restoring never competes with a session already present or with an operation that has marked
    // the store busy.
    if (!m_loadSession || m_session || m_busy)
        co_return;
    const QUuid generation = m_generation;
    m_restoring = true;
    std::optional<Session> stored = co_await m_loadSession();
    // Cleared before the checks below, so that no early return leaves the store marked as
    // restoring.
    m_restoring = false;
    // A sign-in or a sign-out meanwhile speaks for the account now.
    if (!stored || !current(generation) || m_session || m_busy)
        co_return;
    // This session came from storage, so it is not marked as needing to be stored.
    setSession(std::move(stored));
    tellWeatherAccount(m_session->user.sub);
    // With no window there are no settings to compare yet; `registerWindow` activates the journal
    // once the first one arrives.
    if (!m_readLocal)
        co_return;
    // Synchronising without an active journal would have nothing to work from, so a failure is
    // shown and ends the restoring.
    if (auto failed = activateJournal()) {
        setError(safe(*failed));
        co_return;
    }
    co_await synchronize();
}

QString CalendarIdentityStore::safe(const CalendarAccountFailure &failure)
{
    // Only identity errors have wording meant for the user. Transport and decoding details are
    // replaced by the general text.
    if (auto identity = failure.identityError())
        return identity->message();
    return fallbackText;
}

QString CalendarIdentityStore::safe(const CalendarSettingsError &error)
{
    if (const auto *identity = std::get_if<CalendarIdentityError>(&error))
        return identity->message();
    return fallbackText;
}

QString CalendarIdentityStore::safe(const CalendarPreferencesError &error) { return safe(widened(error)); }

// --- observable state

QString CalendarIdentityStore::accountLabel() const { return m_session ? m_session->user.label() : QString(); }

QString CalendarIdentityStore::accountSubject() const { return m_session ? m_session->user.sub : QString(); }

std::optional<Instant> CalendarIdentityStore::lastSuccessfulSync() const
{
    return m_journal ? m_journal->lastSuccessfulSync : std::nullopt;
}

QDateTime CalendarIdentityStore::lastSuccessfulSyncTime() const
{
    const std::optional<Instant> last = lastSuccessfulSync();
    return last ? toDateTime(*last) : QDateTime();
}

QString CalendarIdentityStore::eventsFeedURL() const
{
    // Empty both before the feeds have been fetched and when they yield no address for this
    // service. The two feeds below follow the same rule.
    return m_personalFeeds ? m_personalFeeds->eventsURL(m_client->service()).value_or(QString()) : QString();
}

QString CalendarIdentityStore::weatherFeedURL() const
{
    return m_personalFeeds ? m_personalFeeds->weatherURL(m_client->service()).value_or(QString()) : QString();
}

QString CalendarIdentityStore::combinedFeedURL() const
{
    return m_personalFeeds ? m_personalFeeds->combinedURL(m_client->service()).value_or(QString()) : QString();
}

// --- setters

void CalendarIdentityStore::setSession(std::optional<Session> session)
{
    // Signals even when an equal session is set again, unlike the setters below that compare
    // first.
    m_session = std::move(session);
    emit sessionChanged();
}

void CalendarIdentityStore::setSettings(std::optional<CalendarAccountSettings> settings)
{
    m_settings = std::move(settings);
    emit settingsChanged();
}

void CalendarIdentityStore::setPersonalFeeds(std::optional<CalendarPersonalFeeds> feeds)
{
    if (m_personalFeeds == feeds)
        return;
    m_personalFeeds = std::move(feeds);
    emit personalFeedsChanged();
}

void CalendarIdentityStore::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void CalendarIdentityStore::setSyncing(bool syncing)
{
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    emit syncingChanged();
}

void CalendarIdentityStore::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

void CalendarIdentityStore::setAIAccess(std::optional<CalendarAIAccess> access)
{
    if (m_aiAccess == access)
        return;
    m_aiAccess = std::move(access);
    emit aiAccessChanged();
}

void CalendarIdentityStore::setAIAccessError(std::optional<QString> error)
{
    if (m_aiAccessError == error)
        return;
    m_aiAccessError = std::move(error);
    emit aiAccessErrorChanged();
}

void CalendarIdentityStore::setAIBusy(bool busy)
{
    if (m_aiBusy == busy)
        return;
    m_aiBusy = busy;
    emit aiBusyChanged();
}

void CalendarIdentityStore::setJournal(std::optional<CalendarSettingsJournal> journal)
{
    m_journal = std::move(journal);
    emit journalChanged();
}

// --- generation

bool CalendarIdentityStore::current(const QUuid &generation, const QString &subject) const
{
    // The subject is tested on top of the generation, so work started for one account cannot act
    // on another's session, nor on none.
    return m_generation == generation && m_session && m_session->user.sub == subject;
}

// Pending work that copied the old value fails its `current` check when it resumes. Anything that
// ends a session has to come through here.
void CalendarIdentityStore::renewGeneration() { m_generation = QUuid::createUuid(); }

// --- authorised access

QCoro::Task<CalendarIdentityStore::Outcome<CalendarOIDC::Session>> CalendarIdentityStore::authorized(bool force)
{
    if (!m_session)
        co_return Outcome<Session>::failure(Failure::of(CalendarIdentityError::signedOut));
    // Copies are taken because the members can change during each wait below; comparing against
    // them afterwards shows whether they did.
    const Session starting = *m_session;
    const QUuid generation = m_generation;

    // Set while refreshed tokens are not known to be stored. Storing is tried again before any
    // token is handed out, and a repeated failure goes to the caller.
    if (m_needsPersistence) {
        const std::optional<CalendarIdentityError> failed = co_await m_storeSession(starting);
        if (failed)
            co_return Outcome<Session>::failure(Failure::of(*failed));
        // A sign-out or a newer session may have come during the storing; the mark then belongs to
        // that state and is left alone.
        if (!current(generation) || m_session != starting)
            co_return Outcome<Session>::failure(Failure::cancellation());
        m_needsPersistence = false;
    }

    // The margin keeps a token from running out on its way to the service. Were it 60 seconds, a
    // token with 61 left would be used and one with exactly 60 refreshed. `force` skips this test,
    // not the storing above.
    if (!force && starting.expiresAt > m_tokenClock().addSecs(kTokenMarginSeconds))
        co_return starting;

    // A finished task left behind by a caller of an older generation serves nobody.
    if (m_refreshTask && !m_refreshTask->finished()) {
        // Callers share the running refresh, forced or not, because a second one could present a
        // refresh token that the first has already used up. They share its failure too.
        const auto joined = *m_refreshTask;
        Outcome<Session> outcome = co_await joined.outcome();
        if (!outcome)
            co_return outcome;
        if (!current(generation, starting.user.sub))
            co_return Outcome<Session>::failure(Failure::cancellation());
        co_return outcome;
    }

    const auto task = CalendarStoreTask<Outcome<Session>>::start(
        [this, starting, generation](std::stop_token stop) { return refreshSession(starting, generation, stop); });
    m_refreshTask = task;
    Outcome<Session> outcome = co_await task.outcome();
    // Only the caller that started this task clears it, and only while it is still the one held; a
    // newer task must stay for others to join.
    if (current(generation) && m_refreshTask == task)
        m_refreshTask.reset();
    co_return outcome;
}

QCoro::Task<CalendarIdentityStore::Outcome<CalendarOIDC::Session>>
CalendarIdentityStore::refreshSession(Session starting, QUuid generation, std::stop_token stop)
{
    Outcome<Session> answer = co_await m_client->refresh(starting, stop);
    if (!answer) {
        // The service refused the refresh token: this session is over.
        if (answer.error().isHttp(400) || answer.error().isHttp(401)) {
            // The service's verdict concerns the session that was sent, so it may only end that
            // one. The caller is told `signedOut` either way, whereas other failures, such as a
            // lost connection, leave the session in place.
            if (current(generation, starting.user.sub))
                expireSession();
            co_return Outcome<Session>::failure(Failure::of(CalendarIdentityError::signedOut));
        }
        co_return answer;
    }
    if (!current(generation, starting.user.sub))
        co_return Outcome<Session>::failure(Failure::cancellation());

    const Session fresh = answer.value();
    // The new session is taken into use and marked before it is stored. If storing fails, the new
    // tokens remain in memory and `authorized` tries to store them again.
    setSession(fresh);
    m_needsPersistence = true;
    const std::optional<CalendarIdentityError> failed = co_await m_storeSession(fresh);
    if (failed)
        co_return Outcome<Session>::failure(Failure::of(*failed));
    // The session may have been replaced during the storing, and the mark would then speak for the
    // newer one.
    if (current(generation) && m_session == fresh)
        m_needsPersistence = false;
    co_return fresh;
}

void CalendarIdentityStore::expireSession()
{
    // Renewed before anything is cancelled, so work that resumes from a cancellation already finds
    // itself outdated. The refresh task is not cancelled here, since `refreshSession` calls this
    // from inside it.
    renewGeneration();
    // A sign-in already under way is for a new session, which this expiry must not undo.
    if (m_signIn)
        m_signIn->generation = m_generation;
    if (m_syncTask) {
        m_syncTask->cancel();
        m_syncTask.reset();
    }
    if (m_weatherRefreshTask) {
        m_weatherRefreshTask->cancel();
        m_weatherRefreshTask.reset();
    }
    // Not waited for: the state in memory is cleared at once, whether or not the stored session
    // can be removed.
    removeDetached(m_removeSession);
    setSession(std::nullopt);
    setSettings(std::nullopt);
    setPersonalFeeds(std::nullopt);
    setJournal(std::nullopt);
    m_confirmed = false;
    m_needsPersistence = false;
    clearAIAccess();
    tellWeatherAccount(std::nullopt);
    setError(expiredText);
}

// --- the journal

std::optional<CalendarSettingsError> CalendarIdentityStore::activateJournal()
{
    // No error is also the result when a session or the window functions are missing, so it does
    // not prove that a journal is now active.
    if (!m_session || !m_readLocal || !m_applyLocal)
        return std::nullopt;
    const CalendarPortablePreferences device = m_readLocal();
    if (std::optional<CalendarPreferencesError> invalid = device.validate())
        return widened(*invalid);
    const QString subject = m_session->user.sub;
    Result<CalendarJournalActivation, CalendarSettingsError> activation = brisvane::activateJournal(subject, device, *m_defaults);
    if (!activation)
        return activation.error();
    // The journal's pending settings must reach the device first. A refusal returns here, before
    // the journal becomes the current one and before the subject is recorded below.
    if (activation->applyPending) {
        if (std::optional<CalendarPreferencesError> refused = m_applyLocal(activation->journal.pending))
            return widened(*refused);
    }
    setJournal(activation->journal);
    m_defaults->setString(CalendarSettingsJournal::localSubjectKey, subject);
    persistJournal();
    return std::nullopt;
}

void CalendarIdentityStore::persistJournal()
{
    if (!m_session || !m_journal)
        return;
    // A failed save is only shown; the journal in memory stays in use.
    if (std::optional<json::JsonError> failed = m_journal->save(m_session->user.sub, *m_defaults))
        setError(safe(CalendarSettingsError(*failed)));
}

// --- the windows

void CalendarIdentityStore::configure(Read read, Apply apply) { registerWindow(this, std::move(read), std::move(apply)); }

void CalendarIdentityStore::registerWindow(const void *window, Read read, Apply apply)
{
    // The key is only compared, never followed. Registering the same window again replaces its
    // functions instead of adding a second entry.
    auto found = std::find_if(m_windows.begin(), m_windows.end(), [window](const Window &each) { return each.key == window; });
    if (found != m_windows.end()) {
        found->read = std::move(read);
        found->apply = std::move(apply);
    } else {
        m_windows.push_back(Window{.key = window, .read = std::move(read), .apply = std::move(apply)});
    }
    if (!m_activeWindow)
        m_activeWindow = window;
    // Has to come before `activateJournal`, which reads and applies through the functions
    // installed here.
    installWindowFunctions();
    // Windows after the first take the account's settings from the synchronisation.
    if (m_journal)
        return;
    if (std::optional<CalendarSettingsError> failed = activateJournal())
        setError(safe(*failed));
}

void CalendarIdentityStore::unregisterWindow(const void *window)
{
    std::erase_if(m_windows, [window](const Window &each) { return each.key == window; });
    std::erase_if(m_weatherSinks, [window](const WeatherSink &each) { return each.key == window; });
    // Settings must not be read from a window that is gone, so the last one registered takes over,
    // or none when the list is empty.
    if (m_activeWindow == window)
        m_activeWindow = m_windows.empty() ? nullptr : m_windows.back().key;
    installWindowFunctions();
}

void CalendarIdentityStore::windowActivated(const void *window)
{
    // A key that is not registered is ignored, which keeps the active window one that has
    // functions to call.
    if (std::any_of(m_windows.begin(), m_windows.end(), [window](const Window &each) { return each.key == window; }))
        m_activeWindow = window;
}

void CalendarIdentityStore::windowSettingsChanged(const void *window)
{
    // The window is marked first, so that handling the change reads the settings of the window
    // they were changed in.
    windowActivated(window);
    localSettingsChanged();
}

void CalendarIdentityStore::installWindowFunctions()
{
    // Empty functions are how the rest of the store learns that there is no window:
    // `activateJournal` tests for them and does nothing.
    if (m_windows.empty()) {
        m_readLocal = {};
        m_applyLocal = {};
    } else {
        // The active window is looked up at each call, so activating another needs no new
        // installation. The fallback to the last entry relies on the list not being empty, which
        // holds because registering and unregistering both install anew.
        m_readLocal = [this] {
            auto active = std::find_if(m_windows.begin(), m_windows.end(),
                                       [this](const Window &each) { return each.key == m_activeWindow; });
            return active != m_windows.end() ? active->read() : m_windows.back().read();
        };
        // The window read from goes first: when it refuses, no window is changed.
        m_applyLocal = [this](const CalendarPortablePreferences &preferences) -> std::optional<CalendarPreferencesError> {
            // Works on a copy, which leaves the registration order alone and stays valid if
            // applying settings changes the list. With A, B and C registered and C active, the
            // order is C, A, B.
            std::vector<Window> windows = m_windows;
            std::stable_partition(windows.begin(), windows.end(),
                                  [this](const Window &each) { return each.key == m_activeWindow; });
            for (const Window &window : windows) {
                if (std::optional<CalendarPreferencesError> refused = window.apply(preferences))
                    return refused;
            }
            return std::nullopt;
        };
    }
    // Weather functions are handled apart from the windows' settings, as a window may have
    // registered one kind without the other.
    if (m_weatherSinks.empty()) {
        m_applyWeatherAccess = {};
        m_weatherAccountChanged = {};
    } else {
        m_applyWeatherAccess = [this](CalendarWeatherCredential credential, QString subject) {
            return applyWeatherToAll(std::move(credential), std::move(subject));
        };
        m_weatherAccountChanged = [this](const std::optional<QString> &subject) { tellWeatherAccount(subject); };
    }
}

} // namespace brisvane

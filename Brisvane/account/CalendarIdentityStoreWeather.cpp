/*
 * Fetches and changes the account's weather credential and passes it on to sinks keyed by a window
 * pointer. Reads go through one shared task, so overlapping refreshes wait for the same request; a
 * change first reads the document, then writes with the revision it got. Both paths capture the
 * session's generation and subject before suspending and compare them before applying a
 * credential, so an answer for an earlier session is dropped as a cancellation. Failures travel as
 * optional values, where none means success or nothing to do.
 */
#include "account/CalendarIdentityStore.h"

#include <algorithm>

namespace brisvane {

namespace {

// The identity error is looked at first because it carries the most detail, and isConflict depends
// on it surviving this mapping.
WeatherAccessFailure weatherFailure(const CalendarAccountFailure &failure)
{
    if (std::optional<CalendarIdentityError> identity = failure.identityError())
        return WeatherAccessFailure::of(*identity);
    if (failure.kind == CalendarAccountFailure::Kind::cancelled)
        return WeatherAccessFailure::cancellation();
    return WeatherAccessFailure::otherFailure();
}

bool isConflict(const std::optional<WeatherAccessFailure> &failure)
{
    return failure && *failure == WeatherAccessFailure::of(CalendarIdentityError::conflict);
}

} // namespace

std::optional<QString> CalendarIdentityStore::sessionSubject() const
{
    // None stands for signed out; sinks receive the same optional.
    return m_session ? std::optional(m_session->user.sub) : std::nullopt;
}

void CalendarIdentityStore::configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged)
{
    // The store's own address serves as the key, so a second call replaces the first sink instead
    // of adding another.
    registerWeather(this, std::move(apply), std::move(accountChanged));
}

void CalendarIdentityStore::registerWeather(const void *window, ApplyCredential apply, AccountChanged accountChanged)
{
    auto found = std::find_if(m_weatherSinks.begin(), m_weatherSinks.end(),
                              [window](const WeatherSink &each) { return each.key == window; });
    if (found != m_weatherSinks.end()) {
        found->apply = std::move(apply);
        // Copied, not moved, because the callback is called once more below.
        found->accountChanged = accountChanged;
    } else {
        m_weatherSinks.push_back(WeatherSink{.key = window, .apply = std::move(apply), .accountChanged = accountChanged});
    }
    installWindowFunctions();
    // A sink learns the present account at once, including none when signed out, without waiting
    // for the next change.
    if (accountChanged)
        accountChanged(sessionSubject());
}

void CalendarIdentityStore::tellWeatherAccount(const std::optional<QString> &subject)
{
    // Iterates over a copy, so a callback that registers a window cannot invalidate the loop.
    std::vector<WeatherSink> sinks = m_weatherSinks;
    for (const WeatherSink &sink : sinks) {
        if (sink.accountChanged)
            sink.accountChanged(subject);
    }
}

std::optional<WeatherAccessFailure> CalendarIdentityStore::noWeather() const
{
    if (!m_session || !m_applyWeatherAccess)
        return WeatherAccessFailure::of(CalendarIdentityError::signedOut);
    return std::nullopt;
}

QCoro::Task<std::optional<WeatherAccessFailure>> CalendarIdentityStore::applyWeatherToAll(CalendarWeatherCredential credential,
                                                                                          QString subject)
{
    // Only keys are kept across the suspensions below: a sink added or removed meanwhile can move
    // the vector's elements, so each one is looked up again. Windows registered during the run are
    // not visited by it.
    std::vector<const void *> keys;
    for (const WeatherSink &sink : m_weatherSinks)
        keys.push_back(sink.key);
    std::optional<WeatherAccessFailure> first;
    for (const void *key : keys) {
        // A window closed while an earlier one took the credential is skipped.
        auto sink = std::find_if(m_weatherSinks.begin(), m_weatherSinks.end(),
                                 [key](const WeatherSink &each) { return each.key == key; });
        if (sink == m_weatherSinks.end() || !sink->apply)
            continue;
        // This copy keeps the function alive while it is suspended, even if its sink is replaced
        // or removed.
        ApplyCredential apply = sink->apply;
        const std::optional<WeatherAccessFailure> failed = co_await apply(credential, subject);
        // A failure does not stop the loop. If the second of three sinks fails with A and the
        // third with B, all three were tried and A is returned.
        if (failed && !first)
            first = failed;
    }
    co_return first;
}

// With both arguments empty this is the read used here. The write passes a revision, and its
// access may still be empty.
QCoro::Task<CalendarIdentityStore::Outcome<CalendarWeatherCredential>>
CalendarIdentityStore::accountWeatherCredential(std::optional<CalendarWeatherAccess> access, std::optional<qint64> revision,
                                                std::stop_token stop)
{
    Outcome<CalendarWeatherCredential> answer =
        co_await authorizedRequest<CalendarWeatherCredential>([this, access, revision, stop](Session session) {
            return m_client->weatherCredential(std::move(session), access, revision, stop);
        });
    co_return answer;
}

QCoro::Task<bool> CalendarIdentityStore::refreshWeatherAccess()
{
    const std::optional<WeatherAccessFailure> failure = co_await fetchWeatherAccess();
    // Being signed out or having no apply function also gives true, since fetchWeatherAccess
    // reports no failure then.
    co_return !failure;
}

QCoro::Task<std::optional<WeatherAccessFailure>> CalendarIdentityStore::fetchWeatherAccess()
{
    if (!m_applyWeatherAccess || !m_session)
        co_return std::nullopt;
    const QString subject = m_session->user.sub;
    const QUuid generation = m_generation;

    // A running task is joined, while a finished one is replaced, because its outcome would be an
    // old credential.
    if (!m_weatherRefreshTask || m_weatherRefreshTask->finished()) {
        m_weatherRefreshTask = CalendarStoreTask<Outcome<CalendarWeatherCredential>>::start(
            [this](std::stop_token stop) { return accountWeatherCredential(std::nullopt, std::nullopt, stop); });
    }
    // A local handle is needed because the member may be reset or replaced while this call waits.
    const auto task = *m_weatherRefreshTask;
    Outcome<CalendarWeatherCredential> read = co_await task.outcome();

    std::optional<WeatherAccessFailure> failure;
    if (!read)
        failure = weatherFailure(read.error());
    else if (!current(generation, subject) || !m_applyWeatherAccess)
        failure = WeatherAccessFailure::cancellation();
    else {
        const std::optional<WeatherAccessFailure> applied = co_await m_applyWeatherAccess(read.value(), subject);
        failure = applied;
    }
    // Only this call's own task: a later refresh may have started one of its own meanwhile.
    if (current(generation) && m_weatherRefreshTask == task)
        m_weatherRefreshTask.reset();
    co_return failure;
}

QCoro::Task<std::optional<WeatherAccessFailure>>
CalendarIdentityStore::setWeatherAccess(std::optional<CalendarWeatherAccess> access)
{
    // Unlike a refresh, a change without a session is reported as signed out, so the caller knows
    // nothing was written.
    if (std::optional<WeatherAccessFailure> refused = noWeather())
        co_return refused;
    const QString subject = m_session->user.sub;
    const QUuid generation = m_generation;

    Outcome<CalendarWeatherCredential> currentDocument = co_await accountWeatherCredential(std::nullopt, std::nullopt);
    if (!currentDocument)
        co_return weatherFailure(currentDocument.error());
    if (!current(generation, subject))
        co_return WeatherAccessFailure::cancellation();

    std::optional<WeatherAccessFailure> failure;
    // The revision ties the write to the document just read: if that was revision 7, 7 is sent.
    Outcome<CalendarWeatherCredential> written = co_await accountWeatherCredential(access, currentDocument->revision);
    if (!written)
        failure = weatherFailure(written.error());
    else if (!current(generation, subject) || !m_applyWeatherAccess)
        failure = WeatherAccessFailure::cancellation();
    else {
        const std::optional<WeatherAccessFailure> applied = co_await m_applyWeatherAccess(written.value(), subject);
        failure = applied;
    }

    // After a conflict the weather model gets the account's current access first.
    if (isConflict(failure)) {
        const std::optional<WeatherAccessFailure> refreshFailed = co_await fetchWeatherAccess();
        // A failed refresh replaces the conflict as the result. After a successful one the
        // conflict is still returned, because the requested change was not made.
        if (refreshFailed)
            co_return refreshFailed;
    }
    co_return failure;
}

} // namespace brisvane

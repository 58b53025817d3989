#include "account/CalendarIdentityStore.h"

#include "platform/defaults/UserDefaults.h"

#include <variant>

namespace brisvane {

namespace {

constexpr int kAttempts = 4;

// What stops a synchronisation: a request, or settings that cannot be read, merged or applied.
using SyncFailure = std::variant<CalendarAccountFailure, CalendarSettingsError>;

// The user's text for a failure of the synchronisation; none for a cancelled request, which
// only means a newer run took over. Year and sky settings that break their rules are settings
// that cannot be applied, not a connection problem.
std::optional<QString> failureText(const SyncFailure &failure)
{
    if (const auto *request = std::get_if<CalendarAccountFailure>(&failure)) {
        if (request->kind == CalendarAccountFailure::Kind::cancelled)
            return std::nullopt;
        return CalendarIdentityStore::safe(*request);
    }
    const auto &settings = std::get<CalendarSettingsError>(failure);
    if (std::holds_alternative<CalendarSettingsValidationError>(settings))
        return CalendarIdentityError::settings.message();
    return CalendarIdentityStore::safe(settings);
}

std::optional<QString> failureText(const CalendarPreferencesError &refusal)
{
    return failureText(SyncFailure(settingsError(refusal)));
}

bool uploadRefused(const CalendarSettingsJournal &journal) { return journal.mayUpload.has_value() && !*journal.mayUpload; }

// Whether the account's document holds the settings the device accepted. Where the document
// keeps no year or sky settings the device's own count as held, and runic titles never travel
// from this device, so neither keeps an adopted account from counting as reached.
bool heldByAccount(const std::optional<CalendarPortablePreferences> &stored, const CalendarPortablePreferences &accepted)
{
    if (!stored)
        return false;
    CalendarPortablePreferences held = *stored;
    if (!held.year)
        held.year = accepted.year;
    if (!held.sky)
        held.sky = accepted.sky;
    held.showRunes = accepted.showRunes;
    return held == accepted;
}

} // namespace

void CalendarIdentityStore::localSettingsChanged()
{
    if (!m_session || !m_readLocal)
        return;
    const CalendarPortablePreferences device = m_readLocal();
    if (m_journal && m_journal->pending == device)
        return;
    if (const auto refused = device.validate()) {
        setError(failureText(*refused));
        return;
    }
    if (!m_journal) {
        if (const auto failed = activateJournal()) {
            setError(failureText(*failed));
            return;
        }
        if (!m_journal)
            return;
    }
    m_journal->pending = device;
    m_journal->mayUpload = true;
    m_journal->adoptAccount = false;
    journalEdited();
    persistJournal();
    scheduleSynchronization();
}

void CalendarIdentityStore::scheduleSynchronization(std::chrono::milliseconds delay)
{
    // A run of the task being replaced stops at its next request, without a text.
    if (m_syncTask) {
        m_syncTask->cancel();
        m_syncTask.reset();
    }
    if (!m_syncTimer)
        m_syncTimer = std::make_unique<QtCalendarSyncTimer>();
    // The timer belongs to this store, so a store that is gone is never woken.
    m_syncTimer->start(delay, [this] {
        m_syncTask = CalendarStoreTask<bool>::start([this](std::stop_token stop) -> QCoro::Task<bool> {
            co_await synchronize(stop);
            co_return true;
        });
    });
}

QCoro::Task<CalendarIdentityStore::Outcome<CalendarAccountSettings>>
CalendarIdentityStore::accountSettings(std::optional<CalendarIdentityClient::Values> values, std::optional<qint64> revision,
                                       std::stop_token stop)
{
    // Arguments of awaited calls are built beforehand: this compiler destroys a temporary
    // made for them twice.
    std::function<CalendarIdentityClient::Answer<CalendarAccountSettings>(Session)> send = [this, values = std::move(values),
                                                                                            revision, stop](Session session) {
        return m_client->settings(std::move(session), values, revision, stop);
    };
    co_return co_await authorizedRequest<CalendarAccountSettings>(std::move(send));
}

QCoro::Task<> CalendarIdentityStore::synchronize()
{
    std::stop_token never;
    co_await synchronize(std::move(never));
}

QCoro::Task<> CalendarIdentityStore::synchronize(std::stop_token stop)
{
    if (!m_session || m_syncing || !m_readLocal || !m_applyLocal)
        co_return;
    setSyncing(true);
    setError(std::nullopt);
    const QUuid start = m_generation;

    SyncEnd end = SyncEnd::again;
    if (!m_journal) {
        if (const auto failed = activateJournal()) {
            if (const auto text = failureText(*failed))
                setError(*text);
            end = SyncEnd::closed;
        } else if (!m_journal) {
            end = SyncEnd::closed;
        }
    }
    // Each attempt is a task of its own, so that nothing of one attempt outlives it.
    for (int attempt = 0; attempt < kAttempts && end == SyncEnd::again; ++attempt)
        end = co_await synchronizeAttempt(start, attempt + 1 == kAttempts, stop);

    if (end == SyncEnd::complete) {
        m_unfinishedSyncs = 0;
        co_await refreshPersonalFeeds(stop);
        co_await refreshWeatherAccess();
    } else if ((end == SyncEnd::unfinished || end == SyncEnd::again) && current(start)) {
        ++m_unfinishedSyncs;
        scheduleSynchronization(syncschedule::retryDelay(m_unfinishedSyncs));
    }

    setSyncing(false);
    if (!current(start) && m_session)
        scheduleSynchronization();
}

QCoro::Task<CalendarIdentityStore::SyncEnd> CalendarIdentityStore::synchronizeAttempt(QUuid start, bool last,
                                                                                      std::stop_token stop)
{
    const auto fail = [this, &start](const SyncFailure &failure) {
        if (current(start)) {
            if (const auto text = failureText(failure))
                setError(*text);
        }
        return SyncEnd::closed;
    };

    std::optional<CalendarIdentityClient::Values> noValues;
    std::optional<qint64> noRevision;
    Outcome<CalendarAccountSettings> read = co_await accountSettings(std::move(noValues), std::move(noRevision), stop);
    if (!read)
        co_return fail(read.error());
    if (!current(start))
        co_return SyncEnd::closed;
    const CalendarAccountSettings document = std::move(read).value();

    const CalendarPortablePreferences device = m_readLocal();
    if (const auto refused = device.validate())
        co_return fail(settingsError(*refused));
    if (!m_journal)
        co_return SyncEnd::closed;
    m_journal->pending = device;
    journalEdited();
    persistJournal();

    const CalendarSettingsJournal journal = *m_journal;
    Result<CalendarPortablePreferences, CalendarSettingsError> merged = journal.reconcile(document);
    if (!merged)
        co_return fail(merged.error());

    CalendarAccountJSON::Object values = document.values;
    if (!uploadRefused(journal)) {
        auto written = merged->mergingInto(document.values);
        if (!written)
            co_return fail(settingsError(written.error()));
        values = std::move(written).value();
    }

    std::optional<CalendarAccountSettings> stored;
    if (values == document.values) {
        stored = document;
    } else {
        std::optional<CalendarIdentityClient::Values> sent = values;
        std::optional<qint64> expected = document.revision;
        Outcome<CalendarAccountSettings> write = co_await accountSettings(std::move(sent), std::move(expected), stop);
        if (write) {
            stored = std::move(write).value();
        } else if (write.error().identityError() != CalendarIdentityError::conflict) {
            co_return fail(write.error());
        } else if (!last) {
            co_return SyncEnd::again;
        } else {
            if (current(start))
                setError(CalendarIdentityError::conflict.message());
            co_return current(start) ? SyncEnd::unfinished : SyncEnd::closed;
        }
    }
    if (!current(start))
        co_return SyncEnd::closed;

    // A change made on the device while the request was under way is kept.
    const CalendarSettingsJournal applying{.accepted = device,
                                           .pending = m_readLocal(),
                                           .remote = journal.remote,
                                           .lastSuccessfulSync = std::nullopt,
                                           .mayUpload = journal.mayUpload,
                                           .adoptAccount = journal.adoptAccount};
    Result<CalendarPortablePreferences, CalendarSettingsError> incoming = applying.reconcile(*stored);
    if (!incoming)
        co_return fail(incoming.error());
    if (const auto refused = m_applyLocal(incoming.value()))
        co_return fail(settingsError(*refused));
    setSettings(stored);

    const CalendarPortablePreferences after = m_readLocal();
    auto storedPreferences = CalendarPortablePreferences::from(stored->values);
    if (!storedPreferences)
        co_return fail(storedPreferences.error());
    setJournal(CalendarSettingsJournal{.accepted = merged.value(),
                                       .pending = after,
                                       .remote = storedPreferences.value(),
                                       .lastSuccessfulSync = journal.lastSuccessfulSync,
                                       .mayUpload = m_journal ? m_journal->mayUpload : std::nullopt,
                                       .adoptAccount = false});
    persistJournal();

    if (!m_confirmed) {
        std::function<CalendarIdentityClient::Answer<CalendarIdentityClient::Done>(Session)> confirm =
            [this, stop](Session session) { return m_client->confirm(std::move(session), stop); };
        Outcome<CalendarIdentityClient::Done> confirmation =
            co_await authorizedRequest<CalendarIdentityClient::Done>(std::move(confirm));
        if (!current(start))
            co_return SyncEnd::closed;
        if (!confirmation) {
            if (confirmation.error().kind != CalendarAccountFailure::Kind::cancelled)
                setError(CalendarIdentityError::connection.message());
            co_return SyncEnd::closed;
        }
        m_confirmed = true;
    }

    // The device's settings moved on during this attempt: another one.
    if (!m_journal)
        co_return SyncEnd::closed;
    if (m_journal->pending != m_journal->accepted)
        co_return last ? SyncEnd::unfinished : SyncEnd::again;
    // Settings this device may not upload count as synchronised only once the account holds them.
    if (heldByAccount(storedPreferences.value(), m_journal->accepted)) {
        m_journal->lastSuccessfulSync = m_now();
        journalEdited();
    }
    persistJournal();
    co_return SyncEnd::complete;
}

} // namespace brisvane

/*
 * Reads and changes the account's AI assistant setting and its OpenRouter key. The public
 * operations are thin calls to updateAIAccess(), which makes a key change if asked, then requests
 * the setting, and publishes the answer only while the sign-in it started under still stands.
 */
#include "account/CalendarIdentityStore.h"

namespace brisvane {

void CalendarIdentityStore::clearAIAccess()
{
    setAIAccess(std::nullopt);
    setAIAccessError(std::nullopt);
    setAIBusy(false);
}

QCoro::Task<> CalendarIdentityStore::refreshAIAccess() { return updateAIAccess(std::nullopt, false, std::nullopt); }

QCoro::Task<> CalendarIdentityStore::setAIEnabled(bool enabled) { return updateAIAccess(enabled, false, std::nullopt); }

QCoro::Task<> CalendarIdentityStore::saveOpenRouterKey(QString key) { return updateAIAccess(std::nullopt, true, std::move(key)); }

// The empty key is what tells removal from saving: both pass credentialChange as true.
QCoro::Task<> CalendarIdentityStore::removeOpenRouterKey() { return updateAIAccess(std::nullopt, true, std::nullopt); }

QCoro::Task<> CalendarIdentityStore::updateAIAccess(std::optional<bool> enabled, bool credentialChange,
                                                    std::optional<QString> key)
{
    if (!m_session || m_aiBusy)
        co_return;
    // A plain read still runs during a sign-in or sign-out; a change does not.
    if (m_busy && (credentialChange || enabled))
        co_return;
    // Copied before the first wait, because m_session can be replaced or emptied while a request
    // runs.
    const QString subject = m_session->user.sub;
    const QUuid generation = m_generation;
    setAIBusy(true);
    setAIAccessError(std::nullopt);

    std::optional<CalendarAccountFailure> failure;
    if (credentialChange) {
        Outcome<CalendarOpenRouterCredential> changed = co_await authorizedRequest<CalendarOpenRouterCredential>(
            [this, key](Session session) { return m_client->openRouterCredential(std::move(session), key); });
        if (!changed)
            failure = changed.error();
    }
    // Also runs after a key change, with enabled empty, so that the state shown is requested anew.
    // A failed key change skips it and leaves the earlier state.
    if (!failure && current(generation, subject)) {
        Outcome<CalendarAIAccess> access = co_await authorizedRequest<CalendarAIAccess>(
            [this, enabled](Session session) { return m_client->aiAccess(std::move(session), enabled); });
        if (!access)
            failure = access.error();
        else if (current(generation, subject))
            setAIAccess(access.value());
    }
    if (failure && failure->kind != CalendarAccountFailure::Kind::cancelled && current(generation, subject))
        setAIAccessError(safe(*failure));
    // Under a newer generation the flag belongs to newer work, and clearing it here could let two
    // requests overlap.
    if (current(generation))
        setAIBusy(false);
}

} // namespace brisvane

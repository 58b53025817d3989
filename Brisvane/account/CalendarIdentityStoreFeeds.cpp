#include "account/CalendarIdentityStore.h"

namespace brisvane {

// Shows nothing on failure: the links the store has stay until a refresh succeeds.
QCoro::Task<> CalendarIdentityStore::refreshPersonalFeeds(std::stop_token stop)
{
    if (!m_session)
        co_return;
    const QString subject = m_session->user.sub;
    const QUuid generation = m_generation;
    // Built beforehand: this compiler destroys a temporary made for an awaited call twice.
    std::function<CalendarIdentityClient::Answer<CalendarPersonalFeeds>(Session)> send = [this, stop](Session session) {
        return m_client->personalFeeds(std::move(session), stop);
    };
    Outcome<CalendarPersonalFeeds> feeds = co_await authorizedRequest<CalendarPersonalFeeds>(std::move(send));
    // A document fetched for an account that has since signed out, or for an earlier sign-in,
    // is dropped.
    if (!feeds || !current(generation, subject))
        co_return;
    setPersonalFeeds(std::move(feeds).value());
}

} // namespace brisvane

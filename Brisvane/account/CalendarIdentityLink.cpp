/*
 * Forwards a window's calls to the shared account store, using the link's own address as the key
 * under which the store files the window's functions. The store is held weakly: once it is gone,
 * calls do nothing or answer as if signed out. Coroutines work on a local copy of that weak
 * pointer and touch no member after waiting.
 */
#include "account/CalendarIdentityLink.h"

#include "account/CalendarIdentityStore.h"

namespace brisvane {

CalendarIdentityLink::CalendarIdentityLink(CalendarIdentityStore &store)
    : m_store(&store)
{
}

CalendarIdentityLink::~CalendarIdentityLink()
{
    // The store may have been destroyed first, in which case there is no registration left to take
    // back.
    if (m_store)
        m_store->unregisterWindow(this);
}

void CalendarIdentityLink::configure(Read read, Apply apply)
{
    if (m_store)
        m_store->registerWindow(this, std::move(read), std::move(apply));
}

void CalendarIdentityLink::localSettingsChanged()
{
    if (m_store)
        m_store->windowSettingsChanged(this);
}

QCoro::Task<> CalendarIdentityLink::synchronize()
{
    // Called as the window becomes active: its settings are the ones read from now on.
    QPointer<CalendarIdentityStore> store = m_store;
    if (!store)
        co_return;
    // Marking comes before the wait, so the synchronisation already reads this window's settings.
    store->windowActivated(this);
    co_await store->synchronize();
}

QObject *CalendarIdentityLink::accountStore() { return m_store.data(); }

std::optional<QString> CalendarIdentityLink::sessionSubject() const { return m_store ? m_store->sessionSubject() : std::nullopt; }

void CalendarIdentityLink::configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged)
{
    if (m_store)
        m_store->registerWeather(this, std::move(apply), std::move(accountChanged));
}

QCoro::Task<bool> CalendarIdentityLink::refreshWeatherAccess()
{
    QPointer<CalendarIdentityStore> store = m_store;
    if (!store)
        co_return false;
    const bool refreshed = co_await store->refreshWeatherAccess();
    co_return refreshed;
}

QCoro::Task<std::optional<WeatherAccessFailure>>
CalendarIdentityLink::setWeatherAccess(std::optional<CalendarWeatherAccess> access)
{
    QPointer<CalendarIdentityStore> store = m_store;
    if (!store)
        co_return WeatherAccessFailure::of(CalendarIdentityError::signedOut);
    // The access is moved into the store's task, so it must not be used here afterwards.
    const std::optional<WeatherAccessFailure> failure = co_await store->setWeatherAccess(std::move(access));
    co_return failure;
}

} // namespace brisvane

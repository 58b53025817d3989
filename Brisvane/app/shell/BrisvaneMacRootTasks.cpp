// The window's start-up, refresh and weather work, and its reactions to changes.
#include "app/shell/BrisvaneMacRootState.h"

#include "app/shell/MacCalendarAppearance.h"
#include "app/shell/MacDockIconRenderer.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

namespace brisvane {

// Runs work nobody waits for; m_tasks holds on to it. Callers pass a function, not a task already
// under way.
void BrisvaneMacRootState::startDetached(std::function<QCoro::Task<>()> work)
{
    m_tasks.start(std::move(work));
}

void BrisvaneMacRootState::windowAppeared()
{
    // Start-up happens once, however often the window reports appearing. Until m_appeared is set,
    // phase, weather and settings changes trigger no work.
    if (m_appeared)
        return;
    m_appeared = true;
    // Changes are reactions from here on, measured from what the window first showed.
    m_lastPreferences = accountPreferences();
    startDetached([this] { return startUpAccount(); });
    startDetached([this] { return startUpApplication(); });
    m_weatherLoop->restart(m_scenePhase == MacScenePhase::active);
}

QCoro::Task<> BrisvaneMacRootState::startUpAccount()
{
    // The identity service is handed to the weather source and given its two callbacks before
    // synchronizing, since synchronizing may need to read or apply settings.
    m_ambient->configureWeatherAccess(*m_identity);
    QPointer<BrisvaneMacRootState> self(this);
    m_identity->configure(
        [self]() -> CalendarPortablePreferences { return self ? self->accountPreferences() : CalendarPortablePreferences{}; },
        [self](const CalendarPortablePreferences &preferences) -> std::optional<CalendarPreferencesError> {
            // The service can call back after this object has gone. Reading then yields default
            // preferences, and applying reports a settings error instead of touching freed models.
            if (!self)
                return CalendarIdentityError::settings;
            return self->applyAccountPreferences(preferences);
        });
    co_await m_identity->synchronize();
}

QCoro::Task<> BrisvaneMacRootState::startUpApplication()
{
    QPointer<BrisvaneMacRootState> self(this);
    MacCalendarAppearance::apply(calendarAppearance(), *m_effective);
    MacDockIconRenderer::start();
    co_await m_model->requestCalendarAccessIfNeededOnStartup();
    // This object may be destroyed while a request is pending, so the guard is checked after each
    // wait before a member is used. The requests run one after the other, and weather starts once
    // both have finished.
    if (!self)
        co_return;
    co_await m_model->requestReminderAccessIfNeededOnStartup();
    if (!self)
        co_return;
    m_ambient->start();
}

QCoro::Task<> BrisvaneMacRootState::refreshAfterChange()
{
    QPointer<BrisvaneMacRootState> self(this);
    co_await m_model->refreshCalendarEvents();
    if (!self)
        co_return;
    co_await m_model->refreshReminders();
    if (!self)
        co_return;
    // Events and reminders may have changed under an open search, so it is run again on the
    // refreshed data. A closed search is left alone.
    if (m_showingSearch)
        m_model->searchEvents();
}

void BrisvaneMacRootState::calendarStoreChanged()
{
    // Each notice refreshes on its own; the model drops superseded answers itself.
    startDetached([this] { return refreshAfterChange(); });
}

MacScenePhase BrisvaneMacRootState::computedPhase() const
{
    // An application that is merely inactive passes false for both flags, which keeps it distinct
    // from a hidden or suspended one.
    const Qt::ApplicationState app = QGuiApplication::applicationState();
    return macScenePhase(m_windowActive, m_windowExposed, app == Qt::ApplicationActive,
                         app == Qt::ApplicationHidden || app == Qt::ApplicationSuspended);
}

void BrisvaneMacRootState::setWindowState(bool active, bool exposed)
{
    m_windowActive = active;
    m_windowExposed = exposed;
    setScenePhase(computedPhase());
}

void BrisvaneMacRootState::setScenePhase(MacScenePhase phase)
{
    if (m_scenePhase == phase)
        return;
    m_scenePhase = phase;
    // Before the window appears the phase is only recorded; windowAppeared later starts the
    // weather loop from it.
    if (m_appeared) {
        scenePhaseChanged(phase);
        m_weatherLoop->restart(phase == MacScenePhase::active);
    }
    changed();
}

void BrisvaneMacRootState::scenePhaseChanged(MacScenePhase phase)
{
    if (phase != MacScenePhase::active) {
        // Leaving the window drops what the pointer and the keys were holding.
        m_gregorianMouse = false;
        m_gregorianKeyboard = false;
        m_story->clearHover();
        return;
    }
    CalendarIdentityService *identity = m_identity.get();
    QPointer<BrisvaneMacRootState> self(this);
    // This lambda is itself a coroutine, so its captures live in the function object and not in
    // the coroutine's frame. That object has to stay alive until synchronize finishes.
    startDetached([identity, self]() -> QCoro::Task<> {
        if (self)
            co_await identity->synchronize();
    });
    MacDockIconRenderer::applyPersisted();
    startDetached([this] { return refreshAfterChange(); });
}

void BrisvaneMacRootState::showWeatherChanged()
{
    if (m_appeared && m_settings->showWeather())
        m_ambient->start();
}

void BrisvaneMacRootState::portableSettingsMaybeChanged()
{
    // Several settings written in one turn (an account's settings applied) count once.
    if (!m_appeared || m_preferencesCheckQueued)
        return;
    m_preferencesCheckQueued = true;
    // A zero timer fires once control is back in the event loop, after the whole batch of writes.
    // With this object as context, it is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_preferencesCheckQueued = false;
        CalendarPortablePreferences now = accountPreferences();
        // Compares values, not signals: a setting changed and changed back within one turn sends
        // nothing to the account.
        if (now == m_lastPreferences)
            return;
        m_lastPreferences = std::move(now);
        m_identity->localSettingsChanged();
    });
}

} // namespace brisvane

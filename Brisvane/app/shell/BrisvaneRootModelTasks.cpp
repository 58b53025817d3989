// The window's start-up, refresh and weather work, and its reactions to changes.
#include "app/shell/BrisvaneRootModel.h"

#include "app/shell/AppIconRenderer.h"
#include "app/shell/CalendarAppearance.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

namespace brisvane {

void BrisvaneRootModel::startDetached(std::function<QCoro::Task<>()> work) { m_tasks.start(std::move(work)); }

// Runs its work once, however often it is called. The flag is raised before contentShown goes out,
// so a handler that calls back in returns at once. Scene phases set earlier were only stored,
// which is why the weather loop is started here from the phase held now.
void BrisvaneRootModel::windowAppeared()
{
    if (m_appeared)
        return;
    m_appeared = true;
    Q_EMIT contentShown();
    // Changes are reactions from here on, measured from what the window first showed.
    m_lastPreferences = accountPreferences();
    startDetached([this] { return startUpAccount(); });
    startDetached([this] { return startUpApplication(); });
    m_weatherLoop->restart(m_scenePhase == ScenePhase::active);
}

QCoro::Task<> BrisvaneRootModel::startUpAccount()
{
    m_ambient->configureWeatherAccess(*m_identity);
    QPointer<BrisvaneRootModel> self(this);
    // Both callbacks are in place before the first synchronisation. They hold a guarded pointer:
    // once the window's model is gone, reading gives default preferences and applying reports a
    // settings error instead of success.
    m_identity->configure(
        [self]() -> CalendarPortablePreferences { return self ? self->accountPreferences() : CalendarPortablePreferences{}; },
        [self](const CalendarPortablePreferences &preferences) -> std::optional<CalendarPreferencesError> {
            if (!self)
                return CalendarIdentityError::settings;
            return self->applyAccountPreferences(preferences);
        });
    co_await m_identity->synchronize();
}

// The stored appearance and the icon come first, as they wait for nothing. Calendar and reminder
// access are then requested one after the other, and the weather starts after both.
QCoro::Task<> BrisvaneRootModel::startUpApplication()
{
    QPointer<BrisvaneRootModel> self(this);
    CalendarAppearance::apply(calendarAppearance(), *m_effective);
    AppIconRenderer::start();
    co_await m_model->requestCalendarAccessIfNeededOnStartup();
    // The model may be destroyed while the coroutine is suspended, so no member is touched after
    // an await until this check passes.
    if (!self)
        co_return;
    co_await m_model->requestReminderAccessIfNeededOnStartup();
    if (!self)
        co_return;
    m_ambient->start();
}

QCoro::Task<> BrisvaneRootModel::refreshAfterChange()
{
    QPointer<BrisvaneRootModel> self(this);
    co_await m_model->refreshCalendarEvents();
    if (!self)
        co_return;
    co_await m_model->refreshReminders();
    if (!self)
        co_return;
    // Read after both refreshes, so a search still open is run again over the new data and one
    // closed meanwhile is left alone.
    if (m_showingSearch)
        m_model->searchEvents();
}

void BrisvaneRootModel::calendarStoreChanged()
{
    // Each notice refreshes on its own; the model drops superseded answers itself.
    startDetached([this] { return refreshAfterChange(); });
}

ScenePhase BrisvaneRootModel::computedPhase() const
{
    const Qt::ApplicationState app = QGuiApplication::applicationState();
    return scenePhaseOf(m_windowActive, m_windowExposed, app == Qt::ApplicationActive,
                        app == Qt::ApplicationHidden || app == Qt::ApplicationSuspended);
}

void BrisvaneRootModel::setWindowState(bool active, bool exposed)
{
    m_windowActive = active;
    m_windowExposed = exposed;
    setScenePhase(computedPhase());
}

void BrisvaneRootModel::setScenePhase(ScenePhase phase)
{
    // A repeated phase stops here, so it causes no second synchronisation, refresh or weather
    // restart.
    if (m_scenePhase == phase)
        return;
    m_scenePhase = phase;
    if (m_appeared) {
        followScenePhase(phase);
        m_weatherLoop->restart(phase == ScenePhase::active);
    }
    // Comes last because followScenePhase may clear the held Gregorian flags without signalling
    // them itself.
    changed();
}

// Becoming active synchronises the account and refreshes the calendar as two separate tasks,
// neither waiting for the other. Any other phase only clears held input.
void BrisvaneRootModel::followScenePhase(ScenePhase phase)
{
    if (phase != ScenePhase::active) {
        // Leaving the window drops what the pointer and the keys were holding.
        m_gregorianMouse = false;
        m_gregorianKeyboard = false;
        m_story->clearHover();
        return;
    }
    CalendarIdentityService *identity = m_identity.get();
    QPointer<BrisvaneRootModel> self(this);
    startDetached([identity, self]() -> QCoro::Task<> {
        if (self)
            co_await identity->synchronize();
    });
    AppIconRenderer::applyPersisted();
    startDetached([this] { return refreshAfterChange(); });
}

void BrisvaneRootModel::showWeatherChanged()
{
    if (m_appeared && m_settings->showWeather())
        m_ambient->start();
}

void BrisvaneRootModel::portableSettingsMaybeChanged()
{
    // Several settings written in one turn (an account's settings applied) count once.
    if (!m_appeared || m_preferencesCheckQueued)
        return;
    m_preferencesCheckQueued = true;
    // The zero timer fires after the current turn, and not at all if this object is destroyed
    // first. A setting changed and put back within that turn compares equal and is not reported.
    QTimer::singleShot(0, this, [this] {
        m_preferencesCheckQueued = false;
        CalendarPortablePreferences now = accountPreferences();
        if (now == m_lastPreferences)
            return;
        m_lastPreferences = std::move(now);
        m_identity->localSettingsChanged();
    });
}

} // namespace brisvane

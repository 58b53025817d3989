/*
 * Holds the state behind one calendar window and turns what the user does there into calls on the
 * models that hold events, stories, drafts and settings. The constructor builds those models from
 * an environment whose blanks are filled with shared or empty defaults, then ties their signals to
 * a few reactions. View state is kept in plain members, and a setter that really changes one ends
 * in changed(), which re-checks the keyboard preview and emits stateChanged. Derived values are
 * computed afresh from the models when asked for. The window has to be handed over through
 * setWindow before application state changes can move the scene phase.
 */
#include "app/shell/BrisvaneMacRootState.h"

#include "app/shell/MacAccountPreferenceBridge.h"
#include "app/shell/MacCalendarAppearance.h"
#include "app/shell/MacEffectiveAppearance.h"
#include "app/shell/MacGregorianPreview.h"
#include "app/shell/MacHeaderIdentity.h"
#include "app/shell/MacToolbarRules.h"
#include "core/DayKeys.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace brisvane {

// The environment is moved into m_environment first and then read from there, so the member
// initializers depend on m_environment being declared ahead of them in the class. Defaults and
// appearances are borrowed pointers: a null one falls back to the process-wide shared object, and
// a supplied one has to outlive this object.
BrisvaneMacRootState::BrisvaneMacRootState(BrisvaneMacRootEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_defaults(m_environment.defaults ? m_environment.defaults : &UserDefaults::standard())
    , m_appearance(m_environment.appearance ? m_environment.appearance : &MacCalendarAppearance::shared())
    , m_effective(m_environment.effectiveAppearance ? m_environment.effectiveAppearance : &MacEffectiveAppearance::shared())
    , m_settingsOpener([this]() -> std::unique_ptr<MacSettingsWindowController> {
        if (m_environment.makeSettingsWindow)
            return m_environment.makeSettingsWindow();
        // m_window is read when the factory runs, not when it is stored, so a window given later
        // through setWindow is the one used.
        return makeSettingsPlaceholder(m_window);
    })
{
    // Without a store of its own, the model shares the one used by the settings, background and
    // year count, so all of them read and write the same preferences. This has to happen before
    // the model is built from m_environment.model.
    if (!m_environment.model.defaults)
        m_environment.model.defaults = m_defaults;
    m_model = std::make_unique<BrisvaneMacModel>(m_environment.model);
    m_ambient = m_environment.makeWeather ? m_environment.makeWeather(*m_defaults) : std::make_unique<NoMacAmbientWeather>();
    m_background = std::make_unique<BrisvaneBackgroundModel>(*m_defaults);
    m_yearCount = std::make_unique<YearCountModel>(*m_defaults);
    m_identity = m_environment.makeIdentity ? m_environment.makeIdentity() : std::make_unique<NoCalendarAccount>();
    m_loreArt = m_environment.makeLoreArt ? m_environment.makeLoreArt() : std::make_unique<NoMacLoreArt>();
    // These four are given this object as parent and are freed by QObject, while the models they
    // refer to are held by smart pointers. The models must exist first, since the story, creation
    // and weather objects take references to them here.
    m_settings = new MacWindowSettings(*m_defaults, this);
    m_story = new MacStoryOverlay(*m_loreArt, this);
    m_creation = new MacCreationFlow(*m_model, this);
    m_weatherLoop = new MacWeatherLoop(*m_ambient, this);

    BrisvaneMacModel *model = m_model.get();
    // Each of these can alter a derived value such as the title, the invitations label or the
    // keyboard preview, so they share one handler instead of being told apart.
    for (auto signal : {&BrisvaneMacModel::selectedDateChanged, &BrisvaneMacModel::projectionChanged,
                        &BrisvaneMacModel::showingCalendarErrorChanged, &BrisvaneMacModel::incomingInvitationsChanged})
        connect(model, signal, this, &BrisvaneMacRootState::changed);
    connect(m_creation, &MacCreationFlow::stateChanged, this, &BrisvaneMacRootState::changed);
    connect(m_story, &MacStoryOverlay::storyChanged, this, &BrisvaneMacRootState::changed);
    connect(m_appearance, &MacCalendarAppearance::selectionChanged, this, &BrisvaneMacRootState::appearanceChanged);
    connect(m_effective, &MacEffectiveAppearance::changed, this, &BrisvaneMacRootState::appearanceChanged);
    connect(&model->eventStore(), &CalendarStore::changed, this, &BrisvaneMacRootState::calendarStoreChanged);
    connect(m_settings, &MacWindowSettings::showWeatherChanged, this, &BrisvaneMacRootState::showWeatherChanged);

    // Everything the portable settings are made of.
    for (auto signal : {&MacWindowSettings::weekStartChanged, &MacWindowSettings::showGregorianDatesChanged,
                        &MacWindowSettings::showWeatherChanged, &MacWindowSettings::fullMoonHueRawChanged,
                        &MacWindowSettings::iconAppearanceChanged})
        connect(m_settings, signal, this, &BrisvaneMacRootState::portableSettingsMaybeChanged);
    connect(m_yearCount.get(), &YearCountModel::selectedIDChanged, this, &BrisvaneMacRootState::portableSettingsMaybeChanged);
    connect(m_yearCount.get(), &YearCountModel::customErasChanged, this, &BrisvaneMacRootState::portableSettingsMaybeChanged);
    for (auto signal : {&BrisvaneBackgroundModel::sourceChanged, &BrisvaneBackgroundModel::starfieldModeChanged,
                        &BrisvaneBackgroundModel::showsShootingStarsChanged, &BrisvaneBackgroundModel::showsRavensChanged,
                        &BrisvaneBackgroundModel::showsWeatherEffectsChanged, &BrisvaneBackgroundModel::pointsChanged,
                        &BrisvaneBackgroundModel::contrastChanged, &BrisvaneBackgroundModel::textureChanged,
                        &BrisvaneBackgroundModel::sumarAccentHexRGBAChanged, &BrisvaneBackgroundModel::winterAccentHexRGBAChanged,
                        &BrisvaneBackgroundModel::customPresetsChanged})
        connect(m_background.get(), signal, this, &BrisvaneMacRootState::portableSettingsMaybeChanged);

    // The cast gives null when the process runs a plain QCoreApplication or no application at all.
    // Scene phases then follow setWindowState alone.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] {
            // Until a window is set there is nothing to measure, so application state changes are
            // ignored and the phase keeps its current value.
            if (m_window)
                setScenePhase(computedPhase());
        });
    // Gives changed() a true starting point, so its first run compares against the state built
    // here. It comes last because the answer reads the story, the creation flow and the model.
    m_lastCanPreview = canPreviewGregorianWithKeyboard();
}

// The members holding the models are destroyed before QObject deletes its children, so the weather
// loop briefly outlives the weather source it refers to. Stopping it here, while both still exist,
// ends its work in time.
BrisvaneMacRootState::~BrisvaneMacRootState()
{
    // The views and tasks that still point at the models notice through their guards.
    m_weatherLoop->stop();
}

void BrisvaneMacRootState::setWindow(QQuickWindow *window)
{
    m_window = window;
}

// The common end of every view state setter and of the model signals connected to it. Callers
// update their members first, because listeners of stateChanged read the getters straight away.
void BrisvaneMacRootState::changed()
{
    // Disabling the key capture drops the keyboard half of the preview at once.
    const bool canPreview = canPreviewGregorianWithKeyboard();
    // Acts only on the step from available to unavailable. The member is written directly because
    // its setter would call changed() again from inside this call; the stateChanged below covers
    // both changes.
    if (m_lastCanPreview && !canPreview)
        m_gregorianKeyboard = false;
    m_lastCanPreview = canPreview;
    Q_EMIT stateChanged();
}

// --- View state ----------------------------------------------------------------------------

void BrisvaneMacRootState::setSurface(DesktopSurface surface)
{
    // Setting the current surface again must cost nothing: no signal is sent and a story preview
    // under the pointer stays up.
    if (m_surface == surface)
        return;
    m_surface = surface;
    // A hover preview belongs to the surface it was raised on. It is cleared after m_surface is
    // set, so anything reacting to the clearing already sees the new surface.
    m_story->clearHover();
    changed();
}

void BrisvaneMacRootState::setSurfaceRaw(const QString &raw)
{
    // A string that names no surface is ignored, and the current one stays.
    if (const auto surface = desktopSurface::fromRawValue(raw))
        setSurface(*surface);
}

QStringList BrisvaneMacRootState::surfaces() const
{
    QStringList out;
    for (DesktopSurface surface : desktopSurface::allCases())
        out << desktopSurface::rawValue(surface);
    return out;
}

// Writes the same compare, store and notify setter for each boolean. The comparison stops a
// binding that writes back the value it has just read from causing another round of signals.
#define BRISVANE_ROOT_SETTER(name, member)        \
    void BrisvaneMacRootState::name(bool on)      \
    {                                             \
        if (member == on)                         \
            return;                               \
        member = on;                              \
        changed();                                \
    }
BRISVANE_ROOT_SETTER(setShowingSearch, m_showingSearch)
BRISVANE_ROOT_SETTER(setShowingCalendars, m_showingCalendars)
BRISVANE_ROOT_SETTER(setShowingInvitations, m_showingInvitations)
BRISVANE_ROOT_SETTER(setShowingCreationChoices, m_showingCreationChoices)
BRISVANE_ROOT_SETTER(setGregorianMousePressed, m_gregorianMouse)
BRISVANE_ROOT_SETTER(setGregorianKeyboardPressed, m_gregorianKeyboard)
#undef BRISVANE_ROOT_SETTER

void BrisvaneMacRootState::setSettingsTab(int tab)
{
    if (m_settingsTab == tab)
        return;
    m_settingsTab = tab;
    changed();
}

QString BrisvaneMacRootState::scenePhaseRaw() const
{
    switch (m_scenePhase) {
    case MacScenePhase::active:
        return QStringLiteral("active");
    case MacScenePhase::inactive:
        return QStringLiteral("inactive");
    case MacScenePhase::background:
        return QStringLiteral("background");
    }
    // Reached only if m_scenePhase holds something other than the three phases. Leaving out a
    // default case lets the compiler warn when a phase is added.
    return {};
}

// --- Derived values ------------------------------------------------------------------------

bool BrisvaneMacRootState::canPreviewGregorianWithKeyboard() const
{
    // Collects whatever may take the keyboard away from the preview and leaves the verdict to a
    // free function that sees nothing else. A new popover or draft that should count must be added
    // here, and changes to it must reach changed().
    MacKeyboardPreviewInputs in;
    in.surface = m_surface;
    in.scenePhase = m_scenePhase;
    in.storyIsOpen = m_story->isOpen();
    in.showingSearch = m_showingSearch;
    in.showingInvitations = m_showingInvitations;
    in.showingCreationChoices = m_showingCreationChoices;
    in.eventDraftIsOpen = m_creation->addEventDraft().has_value();
    in.reminderDraftIsOpen = m_creation->addReminderDraft().has_value();
    in.calendarErrorIsShown = m_model->showingCalendarError().has_value();
    // The namespace qualifier is needed: inside the class the plain name finds this member, which
    // takes no arguments. The same goes for headerTitle and headerOpensStory.
    return brisvane::canPreviewGregorianWithKeyboard(in);
}

QString BrisvaneMacRootState::headerTitle() const
{
    return brisvane::headerTitle(m_surface, isGregorianPressed(), m_model->cycle(), m_model->moonTitle(showRunes()));
}

bool BrisvaneMacRootState::headerOpensStory() const
{
    return brisvane::headerOpensStory(m_surface);
}

QString BrisvaneMacRootState::calendarAppearance() const
{
    return m_appearance->selectionRaw();
}

QString BrisvaneMacRootState::appearanceSymbol() const
{
    return macToolbar::appearanceSymbol(calendarAppearance());
}

QString BrisvaneMacRootState::appearanceTooltip() const
{
    return macToolbar::appearanceTooltip(calendarAppearance());
}

bool BrisvaneMacRootState::isDark() const
{
    // A selection that fixes a scheme wins. One that gives no scheme falls through to the
    // effective appearance, so an empty scheme with a dark effective appearance gives true, while
    // a fixed light scheme gives false whatever the effective one is.
    const auto scheme = calendarAppearance::colorScheme(m_appearance->selection());
    return scheme.value_or(m_effective->effective()) == BrisvaneColorScheme::dark;
}

QString BrisvaneMacRootState::invitationsLabel() const
{
    return macToolbar::invitationsAccessibilityLabel(m_model->incomingInvitations().size());
}

// --- Account bridge ------------------------------------------------------------------------

CalendarPortablePreferences BrisvaneMacRootState::accountPreferences() const
{
    return macAccountPreferences(*m_settings, *m_yearCount, *m_background, showRunes());
}

std::optional<CalendarPreferencesError> BrisvaneMacRootState::applyAccountPreferences(const CalendarPortablePreferences &preferences)
{
    // Writing these settings fires the same change signals as a user's edit, so an applied account
    // also passes through portableSettingsMaybeChanged.
    return macApplyAccountPreferences(preferences, *m_settings, *m_yearCount, *m_background);
}

// --- Toolbar, surfaces, sidebar and search -------------------------------------------------

void BrisvaneMacRootState::navigate(int step)
{
    macToolbar::navigate(*m_model, m_surface, step);
}

void BrisvaneMacRootState::goToToday()
{
    m_model->goToToday();
}

void BrisvaneMacRootState::chooseNewEvent()
{
    // The choices close before the draft begins, so the two are not reported as open together. The
    // draft starts from the model's selected date.
    setShowingCreationChoices(false);
    m_creation->beginAddingEvent(m_model->selectedDate());
}

void BrisvaneMacRootState::chooseNewReminder()
{
    setShowingCreationChoices(false);
    m_creation->beginAddingReminder(m_model->selectedDate());
}

void BrisvaneMacRootState::closeSearch()
{
    setShowingSearch(false);
    m_model->stopSearching();
}

void BrisvaneMacRootState::chooseSearchResult(const MacEventSearchResult &result)
{
    // Search is closed and stopped first, then the model selects the result and returns its event.
    // The day surface is shown before the event opens, so the event appears over the day it
    // belongs to.
    setShowingSearch(false);
    m_model->stopSearching();
    const MacCalendarEvent event = m_model->selectSearchResult(result);
    setSurface(DesktopSurface::day);
    m_creation->openEvent(event);
}

void BrisvaneMacRootState::chooseSearchResult(const QVariant &result)
{
    // The QML-facing form. A variant holding anything else is dropped without a message.
    if (result.canConvert<MacEventSearchResult>())
        chooseSearchResult(result.value<MacEventSearchResult>());
}

void BrisvaneMacRootState::cycleAppearance()
{
    m_appearance->setSelection(macToolbar::nextAppearance(calendarAppearance()));
}

void BrisvaneMacRootState::openSettings()
{
    m_settingsOpener.openSettings();
}

void BrisvaneMacRootState::openMonthStory()
{
    if (!headerOpensStory())
        return;
    // The model may have no cycle, and then there is no month to tell about and nothing opens.
    if (const auto cycle = m_model->cycle())
        m_story->openCalendarLore(CalendarLoreTopic::month(cycle->moonNumber));
}

void BrisvaneMacRootState::hoverMonthStory(qreal x, qreal y)
{
    if (!headerOpensStory())
        return;
    if (const auto cycle = m_model->cycle())
        m_story->previewCalendarLore(CalendarLoreTopic::month(cycle->moonNumber), {QPointF(x, y)});
}

void BrisvaneMacRootState::endMonthStoryHover()
{
    if (!headerOpensStory())
        return;
    // Sends the same topic with no point, which ends the preview. If the surface has meanwhile
    // become one without a story, the check above returns early, and setSurface has already
    // cleared the hover.
    if (const auto cycle = m_model->cycle())
        m_story->previewCalendarLore(CalendarLoreTopic::month(cycle->moonNumber), {});
}

void BrisvaneMacRootState::dismissCalendarError()
{
    m_model->clearShowingCalendarError();
}

void BrisvaneMacRootState::openDay(Instant projectionDay)
{
    // The day is selected before the surface changes, so the day view starts on the right date
    // instead of the previous one.
    m_model->selectScheduleDay(projectionDay);
    setSurface(DesktopSurface::day);
}

void BrisvaneMacRootState::openDayKey(const QString &dayKey)
{
    // A key that does not parse as a day is ignored, leaving date and surface as they were.
    if (const auto day = parseDay(dayKey))
        openDay(*day);
}

void BrisvaneMacRootState::addEventOnDay(Instant projectionDay)
{
    m_creation->beginAddingEvent(projectionDay, false, false);
}

void BrisvaneMacRootState::addEventOnDayKey(const QString &dayKey)
{
    if (const auto day = parseDay(dayKey))
        addEventOnDay(*day);
}

void BrisvaneMacRootState::addEventAt(Instant start)
{
    // Differs from addEventOnDay only in the second argument: true here, where the start is an
    // exact instant, and false there, where it stands for a day.
    m_creation->beginAddingEvent(start, true, false);
}

bool BrisvaneMacRootState::isDayInteractionEnabled() const
{
    // Reads the same story, search and draft state as the keyboard preview, but leaves out the
    // popovers, the scene phase and the calendar error.
    return !m_story->isOpen() && !m_showingSearch && !m_creation->addEventDraft() && !m_creation->addReminderDraft();
}

} // namespace brisvane

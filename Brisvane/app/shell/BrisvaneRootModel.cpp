/*
 * Keeps the state of one calendar window for its views and carries their actions to the models for
 * events, lore, drafts, weather and settings. The constructor builds the models from an
 * environment with fallbacks, connects their signals, and ends by running changed() once. That
 * function is the hub: setters and model signals lead to it, and it compares each exposed value
 * with the copy last shown, emitting a signal only for those that differ. A property that depends
 * on this state therefore needs a row there to be noticed by a binding. Content readiness runs
 * apart from this, set once by the content or by a timer that setWindow starts.
 */
#include "app/shell/BrisvaneRootModel.h"

#include "platform/placesearch/GazetteerLocation.h"
#include "platform/placesearch/GazetteerPlaceSearch.h"

#include "app/shell/AccountPreferenceBridge.h"
#include "app/shell/CalendarAppearance.h"
#include "app/shell/EffectiveAppearance.h"
#include "app/shell/GregorianPreview.h"
#include "app/shell/HeaderIdentity.h"
#include "app/shell/SettingsPanel.h"
#include "app/shell/StartupTrace.h"
#include "app/shell/ToolbarRules.h"
#include "core/DayKeys.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

namespace brisvane {

// Each step uses the ones before it: the store feeds the models, the models feed the child
// objects, and the signals are connected once all of them exist. Pointers in the environment are
// borrowed and have to outlive this object, while those built by its factories are owned here.
BrisvaneRootModel::BrisvaneRootModel(BrisvaneRootEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_defaults(m_environment.defaults ? m_environment.defaults : &UserDefaults::standard())
    , m_appearance(m_environment.appearance ? m_environment.appearance : &CalendarAppearance::shared())
    , m_effective(m_environment.effectiveAppearance ? m_environment.effectiveAppearance : &EffectiveAppearance::shared())
    , m_settingsOpener([this]() -> std::unique_ptr<SettingsWindowController> {
        // The environment's factory wins when it is set. The built-in panel receives this model
        // and whatever window is current when the panel is made.
        if (m_environment.makeSettingsWindow)
            return m_environment.makeSettingsWindow();
        return makeSettingsPanel(*this, m_window);
    })
{
    // A model without its own store is given the shared one before it is built, so events and
    // settings do not end up in different places.
    if (!m_environment.model.defaults)
        m_environment.model.defaults = m_defaults;
    // The start-up work after the window's first frame scans them.
    m_environment.model.invitationsAfterStartup = true;
    m_model = std::make_unique<BrisvaneModel>(m_environment.model);
    m_ambient = m_environment.makeWeather ? m_environment.makeWeather(*m_defaults) : std::make_unique<UnfetchedWeather>();
    // The weather source reports through a plain callback, not a Qt signal, so nothing disconnects
    // it automatically. Capturing this is sound only while the source does not outlive this
    // object.
    m_ambient->onChange([this] { emit weatherChanged(); });
    m_background = std::make_unique<BrisvaneBackgroundModel>(*m_defaults);
    m_yearCount = std::make_unique<YearCountModel>(*m_defaults);
    m_identity = m_environment.makeIdentity ? m_environment.makeIdentity() : std::make_unique<NoCalendarAccount>();
    const CalendarLoreCatalogue *catalogue = m_environment.loreCatalogue;
    // A supplied catalogue comes first, then the shared one if it holds anything. The pointer can
    // still be null, so both the art and the overlay have to accept that. Its address is kept
    // beyond the constructor, so the catalogue must stay in place.
    if (!catalogue && CalendarLoreCatalogue::shared())
        catalogue = &*CalendarLoreCatalogue::shared();
    m_loreArt = m_environment.makeLoreArt ? m_environment.makeLoreArt() : std::make_unique<CatalogueLoreArt>(catalogue);
    // QObject frees these children after the members holding the models are gone. They keep
    // references to those models, so they must not use them while being destroyed.
    m_settings = new WindowSettings(*m_defaults, this);
    m_story = new LoreOverlay(*m_loreArt, catalogue, this);
    m_creation = new CreationFlow(*m_model, this);
    m_weatherLoop = new WeatherLoop(*m_ambient, this);

    BrisvaneModel *model = m_model.get();
    // All four signals have the same signature, which is what lets one list hold them. None
    // carries a value, because changed() reads the current state itself.
    for (auto signal : {&BrisvaneModel::selectedDateChanged, &BrisvaneModel::projectionChanged,
                        &BrisvaneModel::showingCalendarErrorChanged, &BrisvaneModel::incomingInvitationsChanged})
        connect(model, signal, this, &BrisvaneRootModel::changed);
    connect(m_creation, &CreationFlow::stateChanged, this, &BrisvaneRootModel::changed);
    connect(m_story, &LoreOverlay::storyChanged, this, &BrisvaneRootModel::changed);
    connect(m_appearance, &CalendarAppearance::selectionChanged, this, &BrisvaneRootModel::appearanceChanged);
    connect(m_effective, &EffectiveAppearance::changed, this, &BrisvaneRootModel::appearanceChanged);
    connect(&model->eventStore(), &CalendarStore::changed, this, &BrisvaneRootModel::calendarStoreChanged);
    connect(model, &BrisvaneModel::startupLoadedChanged, this, [] { StartupTrace::mark(QStringLiteral("events-loaded")); });
    connect(m_settings, &WindowSettings::showWeatherChanged, this, &BrisvaneRootModel::showWeatherChanged);

    // Everything the portable settings are made of.
    for (auto signal :
         {&WindowSettings::weekStartChanged, &WindowSettings::showGregorianDatesChanged, &WindowSettings::showWeatherChanged,
          &WindowSettings::fullMoonHueRawChanged, &WindowSettings::iconAppearanceChanged})
        connect(m_settings, signal, this, &BrisvaneRootModel::portableSettingsMaybeChanged);
    // The year count and background contribute to the portable settings as well. A new portable
    // value needs its signal in one of these lists, or editing it will not reach the account until
    // some other setting changes.
    connect(m_yearCount.get(), &YearCountModel::selectedIDChanged, this, &BrisvaneRootModel::portableSettingsMaybeChanged);
    connect(m_yearCount.get(), &YearCountModel::customErasChanged, this, &BrisvaneRootModel::portableSettingsMaybeChanged);
    for (auto signal : {&BrisvaneBackgroundModel::sourceChanged, &BrisvaneBackgroundModel::starfieldModeChanged,
                        &BrisvaneBackgroundModel::showsShootingStarsChanged, &BrisvaneBackgroundModel::showsRavensChanged,
                        &BrisvaneBackgroundModel::showsWeatherEffectsChanged, &BrisvaneBackgroundModel::pointsChanged,
                        &BrisvaneBackgroundModel::contrastChanged, &BrisvaneBackgroundModel::textureChanged,
                        &BrisvaneBackgroundModel::sumarAccentHexRGBAChanged, &BrisvaneBackgroundModel::winterAccentHexRGBAChanged,
                        &BrisvaneBackgroundModel::customPresetsChanged})
        connect(m_background.get(), signal, this, &BrisvaneRootModel::portableSettingsMaybeChanged);

    // Without a QGuiApplication there is no application state to follow, and the connection is
    // skipped.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] {
            if (m_window)
                setScenePhase(computedPhase());
        });
    m_lastCanPreview = canPreviewGregorianWithKeyboard();
    // Fills the shown copies with real values, so later comparisons start from the true state and
    // not from default-constructed members. It has to come after everything the getters read has
    // been built.
    changed();
}

// Stops the loop while the weather source still exists. The loop is a child object and is deleted
// only after the members have been destroyed.
BrisvaneRootModel::~BrisvaneRootModel()
{
    // The views and tasks that still point at the models notice through their guards.
    m_weatherLoop->stop();
}

void BrisvaneRootModel::setWindow(QQuickWindow *window)
{
    // The window is stored without being owned. The settings factory and the application state
    // handler both read it later.
    m_window = window;
    // A window whose content never completes still shows what it has.
    QTimer::singleShot(kContentReadyAtLatestMs, this, &BrisvaneRootModel::setContentReady);
}

void BrisvaneRootModel::setContentReady()
{
    // Readiness goes one way and is announced once, so the start-up trace gets a single mark even
    // when both the timer and the content report it.
    if (m_contentReady)
        return;
    m_contentReady = true;
    StartupTrace::mark(QStringLiteral("content-ready"));
    Q_EMIT contentReadyChanged();
}

void BrisvaneRootModel::changed()
{
    // Disabling the key capture drops the keyboard half of the preview at once.
    const bool canPreview = canPreviewGregorianWithKeyboard();
    // Cleared before the comparisons below, so the key state, the combined pressed state and the
    // header title all go out with the preview already released. Using the setter here would
    // re-enter this function.
    if (m_lastCanPreview && !canPreview)
        m_gregorianKeyboard = false;
    m_lastCanPreview = canPreview;

    using R = BrisvaneRootModel;
    // Each value is computed at its own call and compared with what was last announced. Changing
    // the selected date, for instance, emits selectedDayKeyChanged and perhaps headerTitleChanged,
    // while the search and popover signals stay silent.
    notify(m_shown.surface, surfaceRaw(), &R::surfaceChanged);
    notify(m_shown.showingSearch, showingSearch(), &R::showingSearchChanged);
    notify(m_shown.showingCalendars, showingCalendars(), &R::showingCalendarsChanged);
    notify(m_shown.showingInvitations, showingInvitations(), &R::showingInvitationsChanged);
    notify(m_shown.showingCreationChoices, showingCreationChoices(), &R::showingCreationChoicesChanged);
    notify(m_shown.gregorianMouse, isGregorianMousePressed(), &R::isGregorianMousePressedChanged);
    notify(m_shown.gregorianKeyboard, isGregorianKeyboardPressed(), &R::isGregorianKeyboardPressedChanged);
    notify(m_shown.gregorianPressed, isGregorianPressed(), &R::isGregorianPressedChanged);
    notify(m_shown.canPreviewWithKeyboard, canPreview, &R::canPreviewGregorianWithKeyboardChanged);
    notify(m_shown.scenePhase, viewPhase(), &R::scenePhaseChanged);
    notify(m_shown.settingsTab, settingsTab(), &R::settingsTabChanged);
    notify(m_shown.headerTitle, headerTitle(), &R::headerTitleChanged);
    notify(m_shown.headerOpensStory, headerOpensStory(), &R::headerOpensStoryChanged);
    notify(m_shown.dayInteractionEnabled, isDayInteractionEnabled(), &R::dayInteractionEnabledChanged);
    notify(m_shown.selectedDayKey, selectedDayKey(), &R::selectedDayKeyChanged);
    notify(m_shown.hasInvitations, hasInvitations(), &R::hasInvitationsChanged);
    notify(m_shown.invitationsLabel, invitationsLabel(), &R::invitationsLabelChanged);
    notify(m_shown.calendarErrorShown, calendarErrorShown(), &R::calendarErrorShownChanged);
    notify(m_shown.calendarErrorText, calendarErrorText(), &R::calendarErrorTextChanged);
}

// T is deduced from both the stored copy and the new value, so the field in m_shown must have
// exactly the getter's type. A mismatch fails to compile and is not converted.
template <typename T>
void BrisvaneRootModel::notify(T &shown, T now, void (BrisvaneRootModel::*signal)())
{
    if (shown == now)
        return;
    // Stored before the signal goes out. If a slot leads back into changed(), the copy already
    // matches: with false shown and true now, the first pass stores true and emits, and a nested
    // pass compares true with true and returns.
    shown = std::move(now);
    Q_EMIT(this->*signal)();
}

// --- View state ----------------------------------------------------------------------------

void BrisvaneRootModel::setSurface(DesktopSurface surface)
{
    // Returning early keeps a repeated choice of the same surface from clearing a hover preview.
    if (m_surface == surface)
        return;
    m_surface = surface;
    // The preview was anchored to a point on the old surface, so it goes when the surface does.
    m_story->clearHover();
    changed();
}

void BrisvaneRootModel::setSurfaceRaw(const QString &raw)
{
    // Text that matches no surface leaves the current one in place.
    if (const auto surface = desktopSurface::fromString(raw))
        setSurface(*surface);
}

BrisvaneRootModel::Surface BrisvaneRootModel::viewSurface() const
{
    switch (m_surface) {
    case DesktopSurface::day: return Surface::Day;
    case DesktopSurface::moon: return Surface::Month;
    // The last case leaves the switch so that the return below serves it and also ends the
    // function on every path. The moon surface is exposed to views as Month.
    case DesktopSurface::year: break;
    }
    return Surface::Year;
}

QStringList BrisvaneRootModel::surfaces() const
{
    QStringList out;
    for (DesktopSurface surface : desktopSurface::allValues())
        out << desktopSurface::toString(surface);
    return out;
}

// Covers the booleans that stand alone. Search, invitations and creation choices are written out
// below because setting one of them can clear another.
#define BRISVANE_ROOT_SETTER(name, member) \
    void BrisvaneRootModel::name(bool on)  \
    {                                      \
        if (member == on)                  \
            return;                        \
        member = on;                       \
        changed();                         \
    }
BRISVANE_ROOT_SETTER(setShowingCalendars, m_showingCalendars)
BRISVANE_ROOT_SETTER(setGregorianMousePressed, m_gregorianMouse)
BRISVANE_ROOT_SETTER(setGregorianKeyboardPressed, m_gregorianKeyboard)
#undef BRISVANE_ROOT_SETTER

// One toolbar popover at a time; search, once shown, takes over from either.
void BrisvaneRootModel::setShowingSearch(bool on)
{
    // Asking for search while it is already shown still has work to do if a popover was opened
    // over it: on equals m_showingSearch, but popoverOpen is true, so the call goes on and closes
    // the popover. With no popover open the same call returns at once.
    const bool popoverOpen = m_showingInvitations || m_showingCreationChoices;
    if (m_showingSearch == on && !(on && popoverOpen))
        return;
    m_showingSearch = on;
    // Hiding search leaves the popovers alone. Both flags are cleared before the one changed()
    // call, so bindings do not see search and a popover open together.
    if (on)
        m_showingInvitations = m_showingCreationChoices = false;
    changed();
}

void BrisvaneRootModel::setShowingInvitations(bool on)
{
    if (m_showingInvitations == on)
        return;
    m_showingInvitations = on;
    // Opening this popover closes the other but not search, so it can be shown while search stays
    // open. Closing it touches nothing else.
    if (on)
        m_showingCreationChoices = false;
    changed();
}

void BrisvaneRootModel::setShowingCreationChoices(bool on)
{
    if (m_showingCreationChoices == on)
        return;
    m_showingCreationChoices = on;
    // Mirrors setShowingInvitations: both members are settled before changed() runs, so the switch
    // from one popover to the other is announced as a single step.
    if (on)
        m_showingInvitations = false;
    changed();
}

void BrisvaneRootModel::setSettingsTab(int tab)
{
    if (m_settingsTab == tab)
        return;
    m_settingsTab = tab;
    changed();
}

BrisvaneRootModel::Phase BrisvaneRootModel::viewPhase() const
{
    switch (m_scenePhase) {
    case ScenePhase::active: return Phase::Active;
    case ScenePhase::inactive: return Phase::Inactive;
    // Background shares the final return, so a value outside the three phases would also read as
    // Background.
    case ScenePhase::background: break;
    }
    return Phase::Background;
}

// --- Derived values ------------------------------------------------------------------------

bool BrisvaneRootModel::canPreviewGregorianWithKeyboard() const
{
    // Each input here must also lead to changed() when it alters, or the keyboard preview keeps an
    // outdated answer. The story, the drafts and the calendar error do so through the signals
    // connected in the constructor.
    KeyboardPreviewInputs in;
    in.surface = m_surface;
    in.scenePhase = m_scenePhase;
    in.storyIsOpen = m_story->isOpen();
    in.showingSearch = m_showingSearch;
    in.showingInvitations = m_showingInvitations;
    in.showingCreationChoices = m_showingCreationChoices;
    in.eventDraftIsOpen = m_creation->addEventDraft().has_value();
    in.reminderDraftIsOpen = m_creation->addReminderDraft().has_value();
    in.calendarErrorIsShown = m_model->showingCalendarError().has_value();
    return brisvane::canPreviewGregorianWithKeyboard(in);
}

QString BrisvaneRootModel::headerTitle() const
{
    // The title depends on the surface, the pressed preview, the cycle and the rune setting. The
    // first three reach changed() through setters and model signals, which is how a new title is
    // announced.
    return brisvane::headerTitle(m_surface, isGregorianPressed(), m_model->cycle(), m_model->moonTitle(showRunes()));
}

bool BrisvaneRootModel::headerOpensStory() const { return brisvane::headerOpensStory(m_surface); }

QString BrisvaneRootModel::calendarAppearance() const { return m_appearance->selectionRaw(); }

QString BrisvaneRootModel::appearanceSymbol() const { return toolbarRules::appearanceSymbol(calendarAppearance()); }

QString BrisvaneRootModel::appearanceTooltip() const { return toolbarRules::appearanceTooltip(calendarAppearance()); }

bool BrisvaneRootModel::isDark() const
{
    // The selection may leave the scheme open. Then the effective appearance decides, so the same
    // selection can give a different answer when that appearance changes, which is why both
    // sources are connected to appearanceChanged.
    const auto scheme = calendarAppearance::colorScheme(m_appearance->selection());
    return scheme.value_or(m_effective->effective()) == BrisvaneColorScheme::dark;
}

QString BrisvaneRootModel::invitationsLabel() const
{
    return toolbarRules::invitationsAccessibilityLabel(m_model->incomingInvitations().size());
}

// --- Account bridge ------------------------------------------------------------------------

CalendarPortablePreferences BrisvaneRootModel::accountPreferences() const
{
    // Built anew from the live settings on each call, so the result is a snapshot that can be kept
    // and compared later.
    return portablePreferences(*m_settings, *m_yearCount, *m_background, showRunes());
}

std::optional<CalendarPreferencesError> BrisvaneRootModel::applyAccountPreferences(const CalendarPortablePreferences &preferences)
{
    // The setters called in here raise their usual signals. Those are gathered into one later
    // check, so an applied account is compared once, after all its values are in.
    return applyPortablePreferences(preferences, *m_settings, *m_yearCount, *m_background);
}

// --- Toolbar, surfaces, sidebar and search -------------------------------------------------

void BrisvaneRootModel::navigate(int step) { toolbarRules::navigate(*m_model, m_surface, step); }

void BrisvaneRootModel::goToToday() { m_model->goToToday(); }

void BrisvaneRootModel::chooseNewEvent()
{
    // Clearing the popover first matters for the day view too: once the draft exists,
    // isDayInteractionEnabled turns false, and no popover is left over it.
    setShowingCreationChoices(false);
    m_creation->beginAddingEvent(m_model->selectedDate());
}

void BrisvaneRootModel::chooseNewReminder()
{
    setShowingCreationChoices(false);
    m_creation->beginAddingReminder(m_model->selectedDate());
}

void BrisvaneRootModel::closeSearch()
{
    // The view flag and the model's search are separate. Dropping only the flag would leave the
    // model searching behind a closed field.
    setShowingSearch(false);
    m_model->stopSearching();
}

void BrisvaneRootModel::chooseSearchResult(const EventSearchResult &result)
{
    // The order carries meaning: leave search, let the model select the result and hand back its
    // event, switch to the day surface, then open the event there.
    setShowingSearch(false);
    m_model->stopSearching();
    const CalendarEvent event = m_model->selectSearchResult(result);
    setSurface(DesktopSurface::day);
    m_creation->openEvent(event);
}

void BrisvaneRootModel::chooseSearchResult(const QVariant &result)
{
    // Views pass results as variants. One that cannot become a search result is ignored, and
    // search stays open.
    if (result.canConvert<EventSearchResult>())
        chooseSearchResult(result.value<EventSearchResult>());
}

void BrisvaneRootModel::cycleAppearance() { m_appearance->setSelection(toolbarRules::nextAppearance(calendarAppearance())); }

void BrisvaneRootModel::openSettings() { m_settingsOpener.openSettings(); }

void BrisvaneRootModel::openMonthStory()
{
    // Not every surface has a header that leads to a story. The check is repeated here, so a view
    // may call this without asking first.
    if (!headerOpensStory())
        return;
    if (const auto cycle = m_model->cycle())
        m_story->openCalendarLore(CalendarLoreTopic::month(cycle->moonNumber));
}

void BrisvaneRootModel::hoverMonthStory(qreal x, qreal y)
{
    if (!headerOpensStory())
        return;
    // Passes the pointer's position along with the topic, where openMonthStory passes only the
    // topic. Without a cycle no preview is raised.
    if (const auto cycle = m_model->cycle())
        m_story->previewCalendarLore(CalendarLoreTopic::month(cycle->moonNumber), {QPointF(x, y)});
}

void BrisvaneRootModel::endMonthStoryHover()
{
    if (!headerOpensStory())
        return;
    // An empty position for the same topic marks the end of the hover.
    if (const auto cycle = m_model->cycle())
        m_story->previewCalendarLore(CalendarLoreTopic::month(cycle->moonNumber), {});
}

void BrisvaneRootModel::dismissCalendarError() { m_model->clearShowingCalendarError(); }

void BrisvaneRootModel::openDay(Instant projectionDay)
{
    // Selecting first means the surface change finds its date ready. If the day surface is already
    // shown, setSurface returns early and the model's own signal announces the new date.
    m_model->selectScheduleDay(projectionDay);
    setSurface(DesktopSurface::day);
}

void BrisvaneRootModel::openDayKey(const QString &dayKey)
{
    if (const auto day = parseDay(dayKey))
        openDay(*day);
}

void BrisvaneRootModel::addEventOnDay(Instant projectionDay) { m_creation->beginAddingEvent(projectionDay, false, false); }

void BrisvaneRootModel::addEventOnDayKey(const QString &dayKey)
{
    // An unreadable key starts no draft.
    if (const auto day = parseDay(dayKey))
        addEventOnDay(*day);
}

// Passes true where addEventOnDay passes false, because this start is a chosen instant and not
// just a day.
void BrisvaneRootModel::addEventAt(Instant start) { m_creation->beginAddingEvent(start, true, false); }

bool BrisvaneRootModel::isDayInteractionEnabled() const
{
    // An open story, search or draft takes the day's input for itself. The invitation and creation
    // popovers are not counted here, though they are among the inputs to the keyboard preview.
    return !m_story->isOpen() && !m_showingSearch && !m_creation->addEventDraft() && !m_creation->addReminderDraft();
}

std::shared_ptr<PlaceSearch> BrisvaneRootModel::makePlaceSearch() const
{
    if (m_environment.makePlaceSearch)
        return m_environment.makePlaceSearch();
    // Without a factory, each call builds a new search over the gazetteer path. The caller shares
    // ownership of the result, and no copy is kept here.
    return std::make_shared<GazetteerPlaceSearch>(gazetteerPath());
}

} // namespace brisvane

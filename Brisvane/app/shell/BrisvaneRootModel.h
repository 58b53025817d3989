#pragma once

#include "account/CalendarIdentityService.h"
#include "app/shell/AmbientWeather.h"
#include "app/shell/CreationFlow.h"
#include "app/shell/DesktopSurface.h"
#include "app/shell/LoreArt.h"
#include "app/shell/LoreOverlay.h"
#include "app/shell/ScenePhase.h"
#include "app/shell/SettingsOpener.h"
#include "app/shell/WeatherLoop.h"
#include "app/shell/WindowSettings.h"
#include "calendars/BrisvaneModel.h"
#include "core/ViewTasks.h"
#include "platform/placesearch/PlaceSearch.h"
#include "preferences/BrisvaneBackgroundModel.h"
#include "preferences/YearCountModel.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

class QQuickWindow;

namespace brisvane {

class CalendarAppearance;
class CalendarStoreChoice;
class EffectiveAppearance;

// What one main window is built on. The application gives the shared calendar store and takes
// the defaults for the rest; tests give their own.
struct BrisvaneRootEnvironment
{
    BrisvaneModelEnvironment model; // its store is required
    UserDefaults *defaults = nullptr; // the standard defaults when none
    CalendarAppearance *appearance = nullptr; // the process-wide holder when none
    EffectiveAppearance *effectiveAppearance = nullptr; // the application's when none
    std::function<std::unique_ptr<AmbientWeather>(UserDefaults &)> makeWeather;
    std::function<std::unique_ptr<CalendarIdentityService>()> makeIdentity;
    std::function<std::unique_ptr<LoreArt>()> makeLoreArt; // the catalogue's pictures when none
    // The stories; the application's catalogue when none.
    const CalendarLoreCatalogue *loreCatalogue = nullptr;
    // The settings panel; the real panel over the window when none.
    SettingsOpener::Factory makeSettingsWindow;
    // The place search of one location field; the offline gazetteer when none.
    std::function<std::shared_ptr<PlaceSearch>()> makePlaceSearch;
    // The application's choice of calendar store; none when the store was given.
    CalendarStoreChoice *storeChoice = nullptr;
};

// The composition root of one main window: it builds and owns the window's models, holds its
// view state (surface, panels, the held Gregorian preview, story and creation), derives the
// values the views show, runs the window's start-up, refresh and weather work, and is the
// bridge of its settings to the account. Main thread only.
class BrisvaneRootModel : public QObject
{
    Q_OBJECT
    // Types in full: QML and qmllint match them by their qualified names.
    Q_PROPERTY(brisvane::BrisvaneModel *model READ modelObject CONSTANT)
    Q_PROPERTY(brisvane::WindowSettings *settings READ settingsObject CONSTANT)
    Q_PROPERTY(brisvane::LoreOverlay *story READ storyObject CONSTANT)
    Q_PROPERTY(brisvane::CreationFlow *creation READ creationObject CONSTANT)
    Q_PROPERTY(Surface surface READ viewSurface NOTIFY surfaceChanged)
    // The label of the surface shown, as the picker names it.
    Q_PROPERTY(QString surfaceName READ surfaceRaw WRITE setSurfaceRaw NOTIFY surfaceChanged)
    Q_PROPERTY(QStringList surfaces READ surfaces CONSTANT)
    Q_PROPERTY(bool showingSearch READ showingSearch WRITE setShowingSearch NOTIFY showingSearchChanged)
    Q_PROPERTY(bool showingCalendars READ showingCalendars WRITE setShowingCalendars NOTIFY showingCalendarsChanged)
    Q_PROPERTY(bool showingInvitations READ showingInvitations WRITE setShowingInvitations NOTIFY showingInvitationsChanged)
    Q_PROPERTY(bool showingCreationChoices READ showingCreationChoices WRITE setShowingCreationChoices NOTIFY
                   showingCreationChoicesChanged)
    Q_PROPERTY(bool isGregorianMousePressed READ isGregorianMousePressed WRITE setGregorianMousePressed NOTIFY
                   isGregorianMousePressedChanged)
    Q_PROPERTY(bool isGregorianKeyboardPressed READ isGregorianKeyboardPressed WRITE setGregorianKeyboardPressed NOTIFY
                   isGregorianKeyboardPressedChanged)
    Q_PROPERTY(bool isGregorianPressed READ isGregorianPressed NOTIFY isGregorianPressedChanged)
    Q_PROPERTY(
        bool canPreviewGregorianWithKeyboard READ canPreviewGregorianWithKeyboard NOTIFY canPreviewGregorianWithKeyboardChanged)
    Q_PROPERTY(Phase scenePhase READ viewPhase NOTIFY scenePhaseChanged)
    Q_PROPERTY(int settingsTab READ settingsTab WRITE setSettingsTab NOTIFY settingsTabChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerTitleChanged)
    Q_PROPERTY(bool headerOpensStory READ headerOpensStory NOTIFY headerOpensStoryChanged)
    Q_PROPERTY(bool dayInteractionEnabled READ isDayInteractionEnabled NOTIFY dayInteractionEnabledChanged)
    Q_PROPERTY(QString selectedDayKey READ selectedDayKey NOTIFY selectedDayKeyChanged)
    Q_PROPERTY(QString calendarAppearance READ calendarAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearanceSymbol READ appearanceSymbol NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearanceTooltip READ appearanceTooltip NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)
    Q_PROPERTY(bool hasInvitations READ hasInvitations NOTIFY hasInvitationsChanged)
    Q_PROPERTY(QString invitationsLabel READ invitationsLabel NOTIFY invitationsLabelChanged)
    Q_PROPERTY(bool calendarErrorShown READ calendarErrorShown NOTIFY calendarErrorShownChanged)
    Q_PROPERTY(QString calendarErrorText READ calendarErrorText NOTIFY calendarErrorTextChanged)
    // The window's content is complete (the lunation it opens on with the user's events, laid
    // out at the window's size): until then the window draws only its background.
    Q_PROPERTY(bool contentReady READ contentReady NOTIFY contentReadyChanged)

public:
    // The surface and the scene phase as the views compare them.
    enum class Surface { Day, Month, Year };
    Q_ENUM(Surface)
    enum class Phase { Active, Inactive, Background };
    Q_ENUM(Phase)

    explicit BrisvaneRootModel(BrisvaneRootEnvironment environment, QObject *parent = nullptr);
    // A place search of its own for each location field the window shows.
    std::shared_ptr<PlaceSearch> makePlaceSearch() const;
    ~BrisvaneRootModel() override;

    // --- Models ------------------------------------------------------------------------
    BrisvaneModel &model() const { return *m_model; }
    AmbientWeather &ambientModel() const { return *m_ambient; }
    BrisvaneBackgroundModel &backgroundModel() const { return *m_background; }
    YearCountModel &yearCountModel() const { return *m_yearCount; }
    CalendarIdentityService &identityModel() const { return *m_identity; }
    WindowSettings &settings() const { return *m_settings; }
    CalendarAppearance &appearance() const { return *m_appearance; }
    EffectiveAppearance &effectiveAppearance() const { return *m_effective; }
    LoreOverlay &story() const { return *m_story; }
    CreationFlow &creation() const { return *m_creation; }
    SettingsOpener &settingsOpener() { return m_settingsOpener; }
    CalendarStoreChoice *storeChoice() const { return m_environment.storeChoice; }
    WeatherLoop &weatherLoop() const { return *m_weatherLoop; }
    BrisvaneModel *modelObject() const { return m_model.get(); }
    WindowSettings *settingsObject() const { return m_settings; }
    LoreOverlay *storyObject() const { return m_story; }
    CreationFlow *creationObject() const { return m_creation; }
    // The window it belongs to (owner of the settings panel).
    void setWindow(QQuickWindow *window);

    // --- View state --------------------------------------------------------------------
    DesktopSurface surface() const { return m_surface; }
    void setSurface(DesktopSurface surface);
    QString surfaceRaw() const { return desktopSurface::toString(m_surface); }
    void setSurfaceRaw(const QString &raw);
    Surface viewSurface() const;
    QStringList surfaces() const;
    bool showingSearch() const { return m_showingSearch; }
    void setShowingSearch(bool on);
    bool showingCalendars() const { return m_showingCalendars; }
    void setShowingCalendars(bool on);
    bool showingInvitations() const { return m_showingInvitations; }
    void setShowingInvitations(bool on);
    bool showingCreationChoices() const { return m_showingCreationChoices; }
    void setShowingCreationChoices(bool on);
    bool isGregorianMousePressed() const { return m_gregorianMouse; }
    void setGregorianMousePressed(bool on);
    bool isGregorianKeyboardPressed() const { return m_gregorianKeyboard; }
    void setGregorianKeyboardPressed(bool on);
    int settingsTab() const { return m_settingsTab; }
    void setSettingsTab(int tab);
    ScenePhase scenePhase() const { return m_scenePhase; }
    Phase viewPhase() const;

    // --- Derived values ----------------------------------------------------------------
    bool isGregorianPressed() const { return m_gregorianMouse || m_gregorianKeyboard; }
    bool canPreviewGregorianWithKeyboard() const;
    QString headerTitle() const;
    bool headerOpensStory() const;
    QString selectedDayKey() const { return m_model->selectedDayKey(); }
    QString calendarAppearance() const;
    QString appearanceSymbol() const;
    QString appearanceTooltip() const;
    bool isDark() const;
    bool hasInvitations() const { return !m_model->incomingInvitations().isEmpty(); }
    QString invitationsLabel() const;
    bool calendarErrorShown() const { return m_model->showingCalendarError().has_value(); }
    QString calendarErrorText() const { return m_model->showingCalendarErrorText(); }
    bool showRunes() const { return false; }

    // --- Account bridge ----------------------------------------------------------------
    CalendarPortablePreferences accountPreferences() const;
    std::optional<CalendarPreferencesError> applyAccountPreferences(const CalendarPortablePreferences &preferences);

    // --- Toolbar, surfaces, sidebar and search -----------------------------------------
    Q_INVOKABLE void navigate(int step);
    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void toggleCreationChoices() { setShowingCreationChoices(!m_showingCreationChoices); }
    Q_INVOKABLE void chooseNewEvent();
    Q_INVOKABLE void chooseNewReminder();
    Q_INVOKABLE void showSearch() { setShowingSearch(true); }
    Q_INVOKABLE void closeSearch();
    void chooseSearchResult(const EventSearchResult &result);
    Q_INVOKABLE void chooseSearchResult(const QVariant &result);
    Q_INVOKABLE void cycleAppearance();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openMonthStory();
    Q_INVOKABLE void hoverMonthStory(qreal x, qreal y);
    Q_INVOKABLE void endMonthStoryHover();
    Q_INVOKABLE void dismissCalendarError();
    // The month grid: a click opens the day on the schedule, a double click starts an event.
    void openDay(Instant projectionDay);
    Q_INVOKABLE void openDayKey(const QString &dayKey);
    void addEventOnDay(Instant projectionDay);
    Q_INVOKABLE void addEventOnDayKey(const QString &dayKey);
    // The schedule: a double click on empty time.
    void addEventAt(Instant start);
    // Nothing may be paged or edited on the day surface under a story, search or draft.
    bool isDayInteractionEnabled() const;

    // --- Lifecycle and tasks -----------------------------------------------------------
    bool contentReady() const { return m_contentReady; }
    // Once set, stays set. Also set by itself when the content takes too long.
    void setContentReady();
    static constexpr int kContentReadyAtLatestMs = 2000;
    // The window's content is shown for the first time: the start-up work begins.
    Q_INVOKABLE void windowAppeared();
    // The window's own state; the application's is followed here.
    Q_INVOKABLE void setWindowState(bool active, bool exposed);
    // For tests: the phase as the window and application would give it.
    void setScenePhase(ScenePhase phase);

Q_SIGNALS:
    void surfaceChanged();
    void showingSearchChanged();
    void showingCalendarsChanged();
    void showingInvitationsChanged();
    void showingCreationChoicesChanged();
    void isGregorianMousePressedChanged();
    void isGregorianKeyboardPressedChanged();
    void isGregorianPressedChanged();
    void canPreviewGregorianWithKeyboardChanged();
    void scenePhaseChanged();
    void settingsTabChanged();
    void headerTitleChanged();
    void headerOpensStoryChanged();
    void dayInteractionEnabledChanged();
    void selectedDayKeyChanged();
    void hasInvitationsChanged();
    void invitationsLabelChanged();
    void calendarErrorShownChanged();
    void calendarErrorTextChanged();
    void appearanceChanged();
    void contentReadyChanged();
    // The first frame with the content has been drawn.
    void contentShown();
    // What the weather model gives the calendar views changed.
    void weatherChanged();

private:
    void changed();
    void followScenePhase(ScenePhase phase);
    template <typename T>
    void notify(T &shown, T now, void (BrisvaneRootModel::*signal)());
    void showWeatherChanged();
    void portableSettingsMaybeChanged();
    void calendarStoreChanged();
    QCoro::Task<> startUpAccount();
    QCoro::Task<> startUpApplication();
    QCoro::Task<> refreshAfterChange();
    void startDetached(std::function<QCoro::Task<>()> work);
    ScenePhase computedPhase() const;

    BrisvaneRootEnvironment m_environment;
    UserDefaults *m_defaults;
    CalendarAppearance *m_appearance;
    EffectiveAppearance *m_effective;
    std::unique_ptr<BrisvaneModel> m_model;
    std::unique_ptr<AmbientWeather> m_ambient;
    std::unique_ptr<BrisvaneBackgroundModel> m_background;
    std::unique_ptr<YearCountModel> m_yearCount;
    std::unique_ptr<CalendarIdentityService> m_identity;
    std::unique_ptr<LoreArt> m_loreArt;
    WindowSettings *m_settings;
    LoreOverlay *m_story;
    CreationFlow *m_creation;
    WeatherLoop *m_weatherLoop;
    SettingsOpener m_settingsOpener;
    QPointer<QQuickWindow> m_window;

    DesktopSurface m_surface = DesktopSurface::moon;
    bool m_showingSearch = false;
    bool m_showingCalendars = false;
    bool m_showingInvitations = false;
    bool m_showingCreationChoices = false;
    bool m_gregorianMouse = false;
    bool m_gregorianKeyboard = false;
    int m_settingsTab = 0;
    ScenePhase m_scenePhase = ScenePhase::inactive;
    bool m_windowActive = false;
    bool m_windowExposed = false;
    bool m_appeared = false;
    bool m_contentReady = false;
    bool m_lastCanPreview = false;
    // What each property read when last notified: a change signals only the ones it moved.
    struct Shown
    {
        QString surface, headerTitle, selectedDayKey, invitationsLabel, calendarErrorText;
        Phase scenePhase = Phase::Inactive;
        bool showingSearch = false, showingCalendars = false, showingInvitations = false, showingCreationChoices = false;
        bool gregorianMouse = false, gregorianKeyboard = false, gregorianPressed = false, canPreviewWithKeyboard = false;
        bool headerOpensStory = false, dayInteractionEnabled = false, hasInvitations = false, calendarErrorShown = false;
        int settingsTab = 0;
    } m_shown;
    CalendarPortablePreferences m_lastPreferences;
    bool m_preferencesCheckQueued = false;
    ViewTasks m_tasks;
};

} // namespace brisvane

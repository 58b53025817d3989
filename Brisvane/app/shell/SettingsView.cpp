/*
 * Gives the settings pages one object to bind to and passes reads and writes on to the root model,
 * its stored settings and its calendar model. A write goes to the object that owns the value; that
 * object's change signal comes back through the connections made in the constructor and makes the
 * bindings read again. The only view state kept here is the two editing flags, the preset name and
 * the copied feed key. The root model is held by a bare pointer and must outlive this object.
 */
#include "app/shell/SettingsView.h"

#include "app/shell/AppIconRenderer.h"
#include "app/shell/BrisvaneRootModel.h"
#include "app/shell/CalendarAppearance.h"
#include "app/shell/CalendarStoreChoice.h"
#include "app/shell/LocalWeather.h"
#include "core/ResourceBundle.h"
#include "platform/workspace/Workspace.h"
#include "settings/SettingsAbout.h"
#include "settings/SettingsChoices.h"
#include "settings/SettingsTabs.h"

namespace brisvane {

namespace {

// Each choice becomes a map so that a page can read title and value by name. The order is kept, so
// an index found over the same choices also fits this list.
QVariantList choiceList(const QList<SettingsChoice> &choices)
{
    QVariantList list;
    for (const SettingsChoice &choice : choices)
        list.append(QVariantMap{{QStringLiteral("title"), choice.title}, {QStringLiteral("value"), choice.value}});
    return list;
}

QString pageName(SettingsPage page)
{
    // There is no default label, so a compiler that checks enum switches can point out a page
    // added without a name. The calendar case shares the final return, which also answers for a
    // value outside the enumerators.
    switch (page) {
    case SettingsPage::year: return QStringLiteral("year");
    case SettingsPage::weather: return QStringLiteral("weather");
    case SettingsPage::icon: return QStringLiteral("icon");
    case SettingsPage::account: return QStringLiteral("account");
    case SettingsPage::calendar: break;
    }
    return QStringLiteral("calendar");
}

// The bundle's path already begins with a colon, so "qrc" in front is enough: ":/Resources/x.png"
// becomes "qrc:/Resources/x.png". A missing picture gives an empty URL, not a bare "qrc".
QUrl resourceUrl(const QString &name)
{
    const QString path = ResourceBundle::main().pathForResource(name, QStringLiteral("png"));
    if (path.isEmpty())
        return {};
    // ":/Resources/x.png" as QML loads it.
    return QUrl(QStringLiteral("qrc") + path);
}

// Event and reminder calendars share this and differ in the visibility test passed in. The test
// runs while the rows are built, so a row is a snapshot: a later change reaches the page when
// calendarsChanged makes it read the list again.
template <typename IsVisible>
QVariantList calendarRows(const std::vector<StoreCalendar> &calendars, IsVisible isVisible)
{
    QVariantList rows;
    for (const StoreCalendar &calendar : calendars)
        rows.append(QVariantMap{{QStringLiteral("id"), calendar.calendarIdentifier},
                                {QStringLiteral("title"), calendar.title},
                                {QStringLiteral("color"), settingsChoices::calendarDotColor(calendar.color)},
                                {QStringLiteral("locked"), !calendar.allowsContentModifications},
                                {QStringLiteral("visible"), isVisible(calendar)}});
    return rows;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// It is null when nothing matches, and the first match wins among duplicates.
const StoreCalendar *findCalendar(const std::vector<StoreCalendar> &calendars, const QString &identifier)
{
    for (const StoreCalendar &calendar : calendars)
        if (calendar.calendarIdentifier == identifier)
            return &calendar;
    return nullptr;
}

} // namespace

SettingsView::SettingsView(BrisvaneRootModel &root, QObject *parent)
    : QObject(parent)
    , m_root(&root)
    , m_appearance(&root.appearance())
{
    WindowSettings &stored = root.settings();
    // Signals are joined to signals: no stored value is cached here, so passing the notice on is
    // enough for a binding to fetch the new value through its getter.
    connect(&stored, &WindowSettings::showGregorianButtonChanged, this, &SettingsView::showGregorianButtonChanged);
    connect(&stored, &WindowSettings::showWeatherChanged, this, &SettingsView::showWeatherChanged);
    connect(&stored, &WindowSettings::weekStartChanged, this, &SettingsView::weekStartChanged);
    connect(&stored, &WindowSettings::fullMoonHueRawChanged, this, &SettingsView::fullMoonHueRawChanged);
    connect(&root, &BrisvaneRootModel::settingsTabChanged, this, &SettingsView::selectedTabChanged);
    connect(&root, &BrisvaneRootModel::appearanceChanged, this, &SettingsView::colorSchemeChanged);
    connect(m_appearance, &CalendarAppearance::selectionChanged, this, &SettingsView::appearanceSelectionChanged);
    BrisvaneModel *calendars = &root.model();
    // Access and calendar lists share one notice because the rows depend on both: granting access
    // can turn an empty list into a filled one.
    for (auto signal : {&BrisvaneModel::eventAuthorizationChanged, &BrisvaneModel::reminderAuthorizationChanged,
                        &BrisvaneModel::calendarsChanged})
        connect(calendars, signal, this, &SettingsView::calendarsChanged);
    connect(&calendars->eventStore(), &CalendarStore::changed, this, &SettingsView::calendarsChanged);
}

WindowSettings &SettingsView::settings() const { return m_root->settings(); }

QString SettingsView::colorScheme() const { return m_root->isDark() ? QStringLiteral("dark") : QStringLiteral("light"); }

bool SettingsView::showGregorianButton() const { return settings().showGregorianButton(); }

void SettingsView::setShowGregorianButton(bool on) { settings().setShowGregorianButton(on); }

BrisvaneModel *SettingsView::model() const { return &m_root->model(); }

BrisvaneAmbientModel *SettingsView::ambientObject() const
{
    // The window's weather may be another implementation of the interface; one that is not a
    // LocalWeather gives null.
    auto *local = dynamic_cast<LocalWeather *>(&m_root->ambientModel());
    return local ? local->weatherModel() : nullptr;
}

BrisvaneBackgroundModel *SettingsView::backgroundModel() const { return &m_root->backgroundModel(); }

YearCountModel *SettingsView::yearCountModel() const { return &m_root->yearCountModel(); }

CalendarIdentityStore *SettingsView::identityObject() const
{
    // A null account store and a store of another class both come out of the cast as null.
    return qobject_cast<CalendarIdentityStore *>(m_root->identityModel().accountStore());
}

AmbientWeather &SettingsView::ambientModel() const { return m_root->ambientModel(); }

CalendarIdentityService &SettingsView::identityModel() const { return m_root->identityModel(); }

int SettingsView::selectedTab() const { return m_root->settingsTab(); }

void SettingsView::setSelectedTab(int tab) { m_root->setSettingsTab(tab); }

bool SettingsView::showWeather() const { return settings().showWeather(); }

void SettingsView::setShowWeather(bool on) { settings().setShowWeather(on); }

QString SettingsView::weekStart() const { return settings().weekStart(); }

void SettingsView::setWeekStart(const QString &raw) { settings().setWeekStart(raw); }

QString SettingsView::fullMoonHueRaw() const { return settings().fullMoonHueRaw(); }

void SettingsView::setFullMoonHueRaw(const QString &raw) { settings().setFullMoonHueRaw(raw); }

void SettingsView::setAddingYearEra(bool on)
{
    // The exchange stores the new value before the signal goes out, so a slot already reads the
    // new value. Setting the same value again emits nothing, which keeps a two-way binding from
    // looping. The three setters below work the same way.
    if (std::exchange(m_isAddingYearEra, on) != on)
        Q_EMIT isAddingYearEraChanged();
}

void SettingsView::setNamingPreset(bool on)
{
    if (std::exchange(m_isNamingPreset, on) != on)
        Q_EMIT isNamingPresetChanged();
}

void SettingsView::setPresetName(const QString &name)
{
    if (std::exchange(m_presetName, name) != name)
        Q_EMIT presetNameChanged();
}

void SettingsView::setCopiedFeedKey(const QString &key)
{
    if (std::exchange(m_copiedFeedKey, key) != key)
        Q_EMIT copiedFeedKeyChanged();
}

QVariantList SettingsView::tabSegments() const
{
    QVariantList list;
    for (const settingsTabs::Segment &segment : settingsTabs::segments())
        list.append(QVariantMap{{QStringLiteral("title"), segment.title}, {QStringLiteral("value"), segment.tag}});
    return list;
}

QString SettingsView::page() const { return pageName(settingsTabs::pageFor(selectedTab())); }

int SettingsView::selectedSegment() const { return settingsTabs::segmentIndex(selectedTab()); }

QVariantList SettingsView::appearanceChoices() const { return choiceList(settingsChoices::appearance()); }

QVariantList SettingsView::weekStartChoices() const { return choiceList(settingsChoices::weekStart()); }

QVariantList SettingsView::moonColorChoices() const { return choiceList(settingsChoices::moonColor()); }

int SettingsView::appearanceIndex() const
{
    // Looks up the raw stored text, not a parsed choice, so an unrecognised text selects no
    // segment instead of passing for a default.
    return settingsChoices::indexOf(settingsChoices::appearance(), m_appearance->selectionRaw());
}

int SettingsView::weekStartIndex() const { return settingsChoices::indexOf(settingsChoices::weekStart(), weekStart()); }

int SettingsView::moonColorIndex() const { return settingsChoices::indexOf(settingsChoices::moonColor(), fullMoonHueRaw()); }

bool SettingsView::hasCalendarAccess() const { return m_root->model().hasCalendarAccess(); }

bool SettingsView::hasReminderAccess() const { return m_root->model().hasReminderAccess(); }

QVariantList SettingsView::eventCalendars() const
{
    const BrisvaneModel &calendars = m_root->model();
    if (!calendars.hasCalendarAccess())
        return {};
    return calendarRows(calendars.eventCalendars(), [&](const StoreCalendar &c) { return calendars.isEventCalendarVisible(c); });
}

QVariantList SettingsView::reminderCalendars() const
{
    const BrisvaneModel &calendars = m_root->model();
    if (!calendars.hasReminderAccess())
        return {};
    return calendarRows(calendars.reminderCalendars(),
                        [&](const StoreCalendar &c) { return calendars.isReminderCalendarVisible(c); });
}

// The picture's name depends on the light or dark scheme, which is why its property is notified by
// colorSchemeChanged while iconPicture is constant.
QUrl SettingsView::aboutPicture() const { return resourceUrl(settingsAbout::brandPictureName(m_root->isDark())); }

QUrl SettingsView::iconPicture() const { return resourceUrl(QStringLiteral("calendar-app-icon")); }

QUrl SettingsView::privacyPage() const { return settingsAbout::privacyPage(); }

QUrl SettingsView::supportPage() const { return settingsAbout::supportPage(); }

QString SettingsView::placeDataCredit() const { return settingsAbout::placeDataCredit(); }

QUrl SettingsView::placeDataSource() const { return settingsAbout::placeDataSource(); }

void SettingsView::setEventCalendarVisible(const QString &identifier, bool visible)
{
    BrisvaneModel &calendars = m_root->model();
    // Holding the list here keeps the found calendar alive while the model changes its own state.
    // An identifier no longer listed, say from a row drawn before its calendar was removed, is
    // ignored without a signal.
    const std::vector<StoreCalendar> all = calendars.eventCalendars();
    if (const StoreCalendar *calendar = findCalendar(all, identifier)) {
        calendars.setEventCalendar(*calendar, visible);
        // Sent from here so that the rows are rebuilt with the new visible flag without relying on
        // the model to announce it.
        Q_EMIT calendarsChanged();
    }
}

void SettingsView::setReminderCalendarVisible(const QString &identifier, bool visible)
{
    BrisvaneModel &calendars = m_root->model();
    const std::vector<StoreCalendar> all = calendars.reminderCalendars();
    if (const StoreCalendar *calendar = findCalendar(all, identifier)) {
        calendars.setReminderCalendar(*calendar, visible);
        Q_EMIT calendarsChanged();
    }
}

void SettingsView::requestCalendarAccess()
{
    // The task can outlast this call, so it holds a guarded pointer to the model: if the model is
    // gone when the body starts, nothing is asked. No result is returned here; a change of access
    // shows through the authorization signals connected in the constructor.
    QPointer<BrisvaneModel> calendars = &m_root->model();
    m_tasks.start([calendars]() -> QCoro::Task<> {
        if (calendars)
            co_await calendars->requestCalendarAccess();
    });
}

void SettingsView::requestReminderAccess()
{
    QPointer<BrisvaneModel> calendars = &m_root->model();
    m_tasks.start([calendars]() -> QCoro::Task<> {
        if (calendars)
            co_await calendars->requestReminderAccess();
    });
}

void SettingsView::openLink(const QUrl &url)
{
    // An empty or malformed URL stops here and does not reach the workspace.
    if (url.isValid())
        m_root->model().workspace().openUrl(url);
}

void SettingsView::appeared() { AppIconRenderer::applyPersisted(m_root->effectiveAppearance(), ResourceBundle::main()); }

CalendarStoreChoice *SettingsView::storeChoice() const { return m_root->storeChoice(); }

} // namespace brisvane

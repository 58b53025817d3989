#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include "account/CalendarIdentityStore.h"
#include "core/ViewTasks.h"
#include "weather/model/BrisvaneAmbientModel.h"

namespace brisvane {

class AmbientWeather;
class BrisvaneBackgroundModel;
class BrisvaneModel;
class BrisvaneRootModel;
class CalendarAppearance;
class CalendarIdentityService;
class CalendarStoreChoice;
class WindowSettings;
class YearCountModel;

// What every page of one settings panel reads and writes: the main window's models, its
// selected tab and its stored settings, under the names the pages bind to, plus the panel's
// own view state. Nothing here is a copy: a change shows in the main window at once, and the
// reverse. Lives as long as the panel. Main thread only.
class SettingsView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(brisvane::CalendarAppearance *appearance READ appearance CONSTANT)
    // "light" or "dark": the scheme the panel is drawn in.
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(bool showGregorianButton READ showGregorianButton WRITE setShowGregorianButton NOTIFY showGregorianButtonChanged)
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model CONSTANT)
    // The weather model as QML sees it, none while the window's weather has none; the account
    // store the window's account leads to, none without an account.
    Q_PROPERTY(brisvane::BrisvaneAmbientModel *ambientModel READ ambientObject CONSTANT)
    Q_PROPERTY(brisvane::BrisvaneBackgroundModel *backgroundModel READ backgroundModel CONSTANT)
    Q_PROPERTY(brisvane::YearCountModel *yearCountModel READ yearCountModel CONSTANT)
    Q_PROPERTY(brisvane::CalendarIdentityStore *identityModel READ identityObject CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY showWeatherChanged)
    Q_PROPERTY(QString weekStart READ weekStart WRITE setWeekStart NOTIFY weekStartChanged)
    Q_PROPERTY(QString fullMoonHueRaw READ fullMoonHueRaw WRITE setFullMoonHueRaw NOTIFY fullMoonHueRawChanged)
    Q_PROPERTY(bool isAddingYearEra READ isAddingYearEra WRITE setAddingYearEra NOTIFY isAddingYearEraChanged)
    Q_PROPERTY(bool isNamingPreset READ isNamingPreset WRITE setNamingPreset NOTIFY isNamingPresetChanged)
    Q_PROPERTY(QString presetName READ presetName WRITE setPresetName NOTIFY presetNameChanged)
    // Empty while nothing is copied.
    Q_PROPERTY(QString copiedFeedKey READ copiedFeedKey WRITE setCopiedFeedKey NOTIFY copiedFeedKeyChanged)

    // What the frame and the Calendar and Icon pages draw, read anew at every change.
    Q_PROPERTY(QVariantList tabSegments READ tabSegments CONSTANT)
    Q_PROPERTY(QString page READ page NOTIFY selectedTabChanged)
    Q_PROPERTY(int selectedSegment READ selectedSegment NOTIFY selectedTabChanged)
    Q_PROPERTY(QVariantList appearanceChoices READ appearanceChoices CONSTANT)
    Q_PROPERTY(QVariantList weekStartChoices READ weekStartChoices CONSTANT)
    Q_PROPERTY(QVariantList moonColorChoices READ moonColorChoices CONSTANT)
    // The segment each picker shows selected, -1 for a stored text none stands for.
    Q_PROPERTY(int appearanceIndex READ appearanceIndex NOTIFY appearanceSelectionChanged)
    Q_PROPERTY(int weekStartIndex READ weekStartIndex NOTIFY weekStartChanged)
    Q_PROPERTY(int moonColorIndex READ moonColorIndex NOTIFY fullMoonHueRawChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY calendarsChanged)
    Q_PROPERTY(bool hasReminderAccess READ hasReminderAccess NOTIFY calendarsChanged)
    // Rows of {id, title, color, locked, visible}, in the model's order.
    Q_PROPERTY(QVariantList eventCalendars READ eventCalendars NOTIFY calendarsChanged)
    Q_PROPERTY(QVariantList reminderCalendars READ reminderCalendars NOTIFY calendarsChanged)
    // Empty when the picture is missing.
    Q_PROPERTY(QUrl aboutPicture READ aboutPicture NOTIFY colorSchemeChanged)
    Q_PROPERTY(QUrl iconPicture READ iconPicture CONSTANT)
    Q_PROPERTY(QUrl privacyPage READ privacyPage CONSTANT)
    Q_PROPERTY(QUrl supportPage READ supportPage CONSTANT)
    Q_PROPERTY(QString placeDataCredit READ placeDataCredit CONSTANT)
    // The Calendar tab's choice of store; none when the application was given its store.
    Q_PROPERTY(brisvane::CalendarStoreChoice *storeChoice READ storeChoice CONSTANT)
    Q_PROPERTY(QUrl placeDataSource READ placeDataSource CONSTANT)

public:
    explicit SettingsView(BrisvaneRootModel &root, QObject *parent = nullptr);

    CalendarAppearance *appearance() const { return m_appearance; }
    QString colorScheme() const;
    bool showGregorianButton() const;
    void setShowGregorianButton(bool on);
    BrisvaneModel *model() const;
    BrisvaneAmbientModel *ambientObject() const;
    BrisvaneBackgroundModel *backgroundModel() const;
    YearCountModel *yearCountModel() const;
    CalendarIdentityStore *identityObject() const;
    AmbientWeather &ambientModel() const;
    CalendarIdentityService &identityModel() const;
    int selectedTab() const;
    void setSelectedTab(int tab);
    bool showWeather() const;
    void setShowWeather(bool on);
    QString weekStart() const;
    void setWeekStart(const QString &raw);
    QString fullMoonHueRaw() const;
    void setFullMoonHueRaw(const QString &raw);
    bool isAddingYearEra() const { return m_isAddingYearEra; }
    void setAddingYearEra(bool on);
    bool isNamingPreset() const { return m_isNamingPreset; }
    void setNamingPreset(bool on);
    QString presetName() const { return m_presetName; }
    void setPresetName(const QString &name);
    QString copiedFeedKey() const { return m_copiedFeedKey; }
    void setCopiedFeedKey(const QString &key);

    QVariantList tabSegments() const;
    QString page() const;
    int selectedSegment() const;
    QVariantList appearanceChoices() const;
    QVariantList weekStartChoices() const;
    QVariantList moonColorChoices() const;
    int appearanceIndex() const;
    int weekStartIndex() const;
    int moonColorIndex() const;
    bool hasCalendarAccess() const;
    bool hasReminderAccess() const;
    QVariantList eventCalendars() const;
    QVariantList reminderCalendars() const;
    QUrl aboutPicture() const;
    QUrl iconPicture() const;
    QUrl privacyPage() const;
    QUrl supportPage() const;
    QString placeDataCredit() const;
    QUrl placeDataSource() const;
    CalendarStoreChoice *storeChoice() const;

    Q_INVOKABLE void setEventCalendarVisible(const QString &identifier, bool visible);
    Q_INVOKABLE void setReminderCalendarVisible(const QString &identifier, bool visible);
    // The access row's button: asks the calendar store, which answers for itself.
    Q_INVOKABLE void requestCalendarAccess();
    Q_INVOKABLE void requestReminderAccess();
    Q_INVOKABLE void openLink(const QUrl &url);
    // Each time the panel comes on screen: the application icon is brought up to date.
    Q_INVOKABLE void appeared();

Q_SIGNALS:
    void colorSchemeChanged();
    void appearanceSelectionChanged();
    void showGregorianButtonChanged();
    void selectedTabChanged();
    void showWeatherChanged();
    void weekStartChanged();
    void fullMoonHueRawChanged();
    void isAddingYearEraChanged();
    void isNamingPresetChanged();
    void presetNameChanged();
    void copiedFeedKeyChanged();
    void calendarsChanged();

private:
    WindowSettings &settings() const;

    BrisvaneRootModel *m_root;
    CalendarAppearance *m_appearance;
    bool m_isAddingYearEra = false;
    bool m_isNamingPreset = false;
    QString m_presetName;
    QString m_copiedFeedKey;
    ViewTasks m_tasks;
};

} // namespace brisvane

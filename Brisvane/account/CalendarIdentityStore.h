#pragma once

#include "account/CalendarAccountFailure.h"
#include "account/CalendarAccountService.h"
#include "account/CalendarAccountSettings.h"
#include "account/CalendarIdentityBrowserReply.h"
#include "account/CalendarIdentityClient.h"
#include "account/CalendarIdentityService.h"
#include "account/CalendarOIDC.h"
#include "account/CalendarPersonalFeeds.h"
#include "account/CalendarPortablePreferences.h"
#include "account/CalendarSettingsJournal.h"
#include "account/CalendarStoreTask.h"
#include "account/CalendarSyncTimer.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "credentials/CalendarAIAccess.h"
#include "credentials/CalendarIdentityError.h"
#include "credentials/CalendarWeatherCredential.h"
#include "weather/model/WeatherAccountAccess.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace brisvane {

class SecretStore;
class UserDefaults;
class WebAuthSession;

// The account state of the application: one store for the whole process, shared by every
// main window. It holds the signed-in session (kept in the keychain), the account's settings
// document, feed links and AI assistant setting, the busy flags and the one error text the
// settings window shows, the signed-in account's settings journal, the running account work
// and a generation token that every waiting operation compares after each wait, so that
// nothing from before a sign-in, sign-out or expiry is applied after it. Main thread only.
//
// Each main window registers through its own CalendarIdentityLink: the store reads portable
// settings from the window that changed them (or the one active last) and applies accepted
// settings to every registered window; the same for the windows' weather models.
class CalendarIdentityStore : public QObject, public CalendarIdentityService, public WeatherAccountAccess
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged)
    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY sessionChanged)
    Q_PROPERTY(QString accountSubject READ accountSubject NOTIFY sessionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    // Empty when there is none.
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    // Invalid when there is no journal or no completed synchronisation.
    Q_PROPERTY(QDateTime lastSuccessfulSync READ lastSuccessfulSyncTime NOTIFY journalChanged)
    // The personal feed links; empty when there is none.
    Q_PROPERTY(QString eventsFeedURL READ eventsFeedURL NOTIFY personalFeedsChanged)
    Q_PROPERTY(QString weatherFeedURL READ weatherFeedURL NOTIFY personalFeedsChanged)
    Q_PROPERTY(QString combinedFeedURL READ combinedFeedURL NOTIFY personalFeedsChanged)
    Q_PROPERTY(bool aiAccessLoaded READ aiAccessLoaded NOTIFY aiAccessChanged)
    Q_PROPERTY(bool aiEnabled READ aiEnabled NOTIFY aiAccessChanged)
    Q_PROPERTY(bool aiConfigured READ aiConfigured NOTIFY aiAccessChanged)
    Q_PROPERTY(bool aiKeyValid READ aiKeyValid NOTIFY aiAccessChanged)
    Q_PROPERTY(QString aiAccessError READ aiAccessErrorText NOTIFY aiAccessErrorChanged)
    Q_PROPERTY(bool aiBusy READ aiBusy NOTIFY aiBusyChanged)

public:
    using Session = CalendarOIDC::Session;
    using Failure = CalendarAccountFailure;
    template <typename T>
    using Outcome = Result<T, CalendarAccountFailure>;
    using Done = std::monostate;
    using StoreSession = std::function<QCoro::Task<std::optional<CalendarIdentityError>>(Session)>;
    using RemoveSession = std::function<QCoro::Task<std::optional<CalendarIdentityError>>()>;
    using LoadSession = std::function<QCoro::Task<std::optional<Session>>()>;

    // What the store is built on; the application's come from makeForApp(), tests give their own.
    struct Parts
    {
        std::unique_ptr<CalendarIdentityClient> client;
        UserDefaults *defaults = nullptr; // the standard defaults when none
        StoreSession storeSession;
        RemoveSession removeSession;
        // Reads the stored session while the first window draws; none starts signed out.
        LoadSession loadSession;
        std::shared_ptr<WebAuthSession> browser;
        // When a synchronisation completed.
        std::function<Instant()> now;
        // The time access tokens are judged by; the system time when none.
        std::function<QDateTime()> tokenClock;
        // Kept for the session functions above when they need it.
        std::unique_ptr<SecretStore> secrets;
    };

    static inline const QString expiredText = QStringLiteral("Your Quorlen session expired. Sign in again to reconnect.");
    static inline const QString unrevokedText = QStringLiteral(
        "Signed out of this app. Its previous server session could not be revoked and remains valid until expiry or central "
        "revocation.");
    static inline const QString fallbackText =
        QStringLiteral("Quorlen could not complete this request. Check your connection and try again.");
    // Tokens with this much life left or less are refreshed first.
    static constexpr qint64 kTokenMarginSeconds = 60;

    explicit CalendarIdentityStore(Parts parts, std::optional<Session> session = std::nullopt, QObject *parent = nullptr);
    ~CalendarIdentityStore() override;

    // The application's store: the built-in service, the keychain, the system browser and the
    // standard defaults; the stored session is read at once, without waiting for it.
    static std::unique_ptr<CalendarIdentityStore> makeForApp(QObject *parent = nullptr);
    // Reads the stored session (loadSession) unless a session or a sign-in came first; then
    // activates the journal and synchronises for the windows registered by then.
    QCoro::Task<> restoreSession();

    // The user text of a failure.
    static QString safe(const CalendarAccountFailure &failure);
    static QString safe(const CalendarIdentityError &error) { return error.message(); }
    static QString safe(const CalendarSettingsError &error);
    static QString safe(const CalendarPreferencesError &error);

    // --- observable state
    const std::optional<Session> &session() const { return m_session; }
    bool signedIn() const { return m_session.has_value(); }
    QString accountLabel() const;
    QString accountSubject() const;
    const std::optional<CalendarAccountSettings> &settings() const { return m_settings; }
    const std::optional<CalendarPersonalFeeds> &personalFeeds() const { return m_personalFeeds; }
    bool busy() const { return m_busy; }
    bool syncing() const { return m_syncing; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    std::optional<Instant> lastSuccessfulSync() const;
    QDateTime lastSuccessfulSyncTime() const;
    QString eventsFeedURL() const;
    QString weatherFeedURL() const;
    QString combinedFeedURL() const;
    const std::optional<CalendarAIAccess> &aiAccess() const { return m_aiAccess; }
    bool aiAccessLoaded() const { return m_aiAccess.has_value(); }
    bool aiEnabled() const { return m_aiAccess && m_aiAccess->enabled; }
    bool aiConfigured() const { return m_aiAccess && m_aiAccess->configured; }
    bool aiKeyValid() const { return m_aiAccess && m_aiAccess->key_valid; }
    const std::optional<QString> &aiAccessError() const { return m_aiAccessError; }
    QString aiAccessErrorText() const { return m_aiAccessError.value_or(QString()); }
    bool aiBusy() const { return m_aiBusy; }
    CalendarIdentityClient &client() const { return *m_client; }

    // --- the windows (CalendarIdentityService, for a single window; windows use links)
    void configure(Read read, Apply apply) override;
    void localSettingsChanged() override;
    QCoro::Task<> synchronize() override;
    QObject *accountStore() override { return this; }

    // Per-window registration, keyed by the window's link; a key registers once.
    void registerWindow(const void *window, Read read, Apply apply);
    void unregisterWindow(const void *window);
    // The window whose settings are read next.
    void windowActivated(const void *window);
    void registerWeather(const void *window, ApplyCredential apply, AccountChanged accountChanged);
    void windowSettingsChanged(const void *window);

    // --- sign-in and sign-out
    Q_INVOKABLE void startSignIn(bool switchAccount = false);
    Q_INVOKABLE void startSignOut();
    // Ends a sign-in that waits for the browser, as if the user had closed it: no text shows.
    Q_INVOKABLE void cancelSignIn();
    bool awaitingBrowser() const { return m_browser != nullptr; }
    QCoro::Task<> signIn(bool switchAccount = false);
    QCoro::Task<> signOut();

    // --- weather access (WeatherAccountAccess)
    std::optional<QString> sessionSubject() const override;
    void configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged) override;
    QCoro::Task<bool> refreshWeatherAccess() override;
    QCoro::Task<std::optional<WeatherAccessFailure>> setWeatherAccess(std::optional<CalendarWeatherAccess> access) override;
    // refreshWeatherAccess() with its failure.
    QCoro::Task<std::optional<WeatherAccessFailure>> fetchWeatherAccess();

    // --- the AI assistant
    QCoro::Task<> refreshAIAccess();
    QCoro::Task<> setAIEnabled(bool enabled);
    QCoro::Task<> saveOpenRouterKey(QString key);
    QCoro::Task<> removeOpenRouterKey();
    void clearAIAccess();

    // Tests fire the waits before scheduled synchronisations by hand.
    void setSyncTimer(std::unique_ptr<CalendarSyncTimer> timer) { m_syncTimer = std::move(timer); }

    // --- authorised access
    // A session whose access token has more than a minute left (or, forced, a fresh one).
    QCoro::Task<Outcome<Session>> authorized(bool force = false);

signals:
    void sessionChanged();
    void settingsChanged();
    void personalFeedsChanged();
    void busyChanged();
    void syncingChanged();
    void errorChanged();
    void journalChanged();
    void aiAccessChanged();
    void aiAccessErrorChanged();
    void aiBusyChanged();

private:
    struct Window
    {
        const void *key = nullptr;
        Read read;
        Apply apply;
    };
    struct WeatherSink
    {
        const void *key = nullptr;
        ApplyCredential apply;
        AccountChanged accountChanged;
    };
    // The running sign-in or sign-out, which holds `busy`; an expiry of the older session
    // meanwhile hands it the new generation, so that it still finishes (and frees `busy`).
    struct SignInAttempt
    {
        QUuid generation;
    };

    // One request with the session of authorized(); on HTTP 401 once more with a forced
    // refresh, unless the generation changed meanwhile.
    template <typename T>
    QCoro::Task<Outcome<T>> authorizedRequest(std::function<CalendarIdentityClient::Answer<T>(Session)> send);

    QCoro::Task<Outcome<Session>> refreshSession(Session starting, QUuid generation, std::stop_token stop);
    void expireSession();
    bool current(const QUuid &generation) const { return m_generation == generation; }
    bool current(const QUuid &generation, const QString &subject) const;
    void renewGeneration();
    // A new generation for a sign-in or sign-out, with the token refresh, the weather read and
    // the AI state of the one before it dropped.
    std::shared_ptr<SignInAttempt> beginAttempt();

    // --- the journal
    // Loads or starts the signed-in account's journal and reconciles the device's settings
    // with it; nothing is written on failure.
    std::optional<CalendarSettingsError> activateJournal();
    void persistJournal();
    void setJournal(std::optional<CalendarSettingsJournal> journal);
    // Announces a change made to the active journal in place.
    void journalEdited() { emit journalChanged(); }

    // --- the windows' functions
    void installWindowFunctions();
    std::optional<WeatherAccessFailure> noWeather() const;
    QCoro::Task<std::optional<WeatherAccessFailure>> applyWeatherToAll(CalendarWeatherCredential credential, QString subject);
    void tellWeatherAccount(const std::optional<QString> &subject);

    // --- sign-in
    QCoro::Task<Outcome<QUrl>> browserReturn(QUrl address);
    QCoro::Task<Outcome<Done>> signInSteps(bool switchAccount, std::shared_ptr<SignInAttempt> attempt);
    void finishAttempt(const std::shared_ptr<SignInAttempt> &attempt);

    // --- weather and AI requests
    QCoro::Task<Outcome<CalendarWeatherCredential>> accountWeatherCredential(std::optional<CalendarWeatherAccess> access,
                                                                             std::optional<qint64> revision,
                                                                             std::stop_token stop = {});
    QCoro::Task<> updateAIAccess(std::optional<bool> enabled, bool credentialChange, std::optional<QString> key);

    // --- synchronisation and feeds
    // How one attempt of a synchronisation ended: go to the closing step, try again later,
    // completed, or the next attempt.
    enum class SyncEnd { closed, unfinished, complete, again };
    void scheduleSynchronization(std::chrono::milliseconds delay = syncschedule::debounce);
    QCoro::Task<> synchronize(std::stop_token stop);
    QCoro::Task<SyncEnd> synchronizeAttempt(QUuid start, bool last, std::stop_token stop);
    QCoro::Task<Outcome<CalendarAccountSettings>> accountSettings(std::optional<CalendarIdentityClient::Values> values,
                                                                  std::optional<qint64> revision, std::stop_token stop = {});
    QCoro::Task<> refreshPersonalFeeds(std::stop_token stop = {});

    // --- setters that announce
    void setSession(std::optional<Session> session);
    void setSettings(std::optional<CalendarAccountSettings> settings);
    void setPersonalFeeds(std::optional<CalendarPersonalFeeds> feeds);
    void setBusy(bool busy);
    void setSyncing(bool syncing);
    void setError(std::optional<QString> error);
    void setAIAccess(std::optional<CalendarAIAccess> access);
    void setAIAccessError(std::optional<QString> error);
    void setAIBusy(bool busy);

    // Fixed at construction.
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<CalendarIdentityClient> m_client;
    UserDefaults *m_defaults = nullptr;
    StoreSession m_storeSession;
    RemoveSession m_removeSession;
    LoadSession m_loadSession;
    std::shared_ptr<WebAuthSession> m_webAuth;
    std::function<Instant()> m_now;
    std::function<QDateTime()> m_tokenClock;

    std::optional<Session> m_session;
    std::optional<CalendarAccountSettings> m_settings;
    std::optional<CalendarPersonalFeeds> m_personalFeeds;
    bool m_busy = false;
    std::optional<CalendarAIAccess> m_aiAccess;
    std::optional<QString> m_aiAccessError;
    bool m_aiBusy = false;
    std::optional<QString> m_error;

    std::vector<Window> m_windows;
    const void *m_activeWindow = nullptr;
    std::vector<WeatherSink> m_weatherSinks;
    Read m_readLocal;
    Apply m_applyLocal;
    ApplyCredential m_applyWeatherAccess;
    AccountChanged m_weatherAccountChanged;

    std::optional<CalendarStoreTask<Outcome<CalendarWeatherCredential>>> m_weatherRefreshTask;
    std::optional<CalendarSettingsJournal> m_journal;
    // Not Done: QCoro cannot make a task of std::monostate.
    std::optional<CalendarStoreTask<bool>> m_syncTask;
    std::unique_ptr<CalendarSyncTimer> m_syncTimer; // a Qt timer once first needed, unless a test set one
    int m_unfinishedSyncs = 0; // runs in a row that could not finish: they wait longer each time
    bool m_syncing = false;
    std::shared_ptr<CalendarIdentityBrowserReply> m_browser;
    std::shared_ptr<SignInAttempt> m_signIn;
    QUuid m_generation;
    std::optional<CalendarStoreTask<Outcome<Session>>> m_refreshTask;

    template <typename Task>
    static void cancelTask(std::optional<Task> &task)
    {
        if (task) {
            task->cancel();
            task.reset();
        }
    }
    bool m_needsPersistence = false;
    bool m_confirmed = false;
    bool m_restoring = false;
};

template <typename T>
QCoro::Task<CalendarIdentityStore::Outcome<T>>
CalendarIdentityStore::authorizedRequest(std::function<CalendarIdentityClient::Answer<T>(Session)> send)
{
    const QUuid generation = m_generation;
    Outcome<Session> session = co_await authorized(false);
    if (!session)
        co_return Outcome<T>::failure(session.error());
    Outcome<T> answer = co_await send(session.value());
    if (answer || !answer.error().isHttp(401))
        co_return answer;
    if (!current(generation))
        co_return Outcome<T>::failure(CalendarAccountFailure::cancellation());
    Outcome<Session> fresh = co_await authorized(true);
    if (!fresh)
        co_return Outcome<T>::failure(fresh.error());
    Outcome<T> repeated = co_await send(fresh.value());
    co_return repeated;
}

} // namespace brisvane

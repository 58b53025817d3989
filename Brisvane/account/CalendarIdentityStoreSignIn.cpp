/*
 * Runs sign-in and sign-out. Sign-in sends the user to the browser, exchanges the returned code
 * for a session, stores that session, and only then installs it in memory and synchronises.
 * Sign-out goes the other way: it removes the stored session, clears the memory and revokes at the
 * server last. Each holds the busy flag through an attempt, whose generation is compared before
 * session state changes, so that an overtaken attempt leaves the newer one's state alone.
 */
#include "account/CalendarIdentityStore.h"

#include "platform/webauth/WebAuthSession.h"

#include <QPointer>

namespace brisvane {

namespace {

// Runs the browser on its own and hands its one result to the reply.
QCoro::Task<> driveBrowser(std::shared_ptr<WebAuthSession> browser, QUrl address, QString scheme,
                           CalendarIdentityBrowserReply::Completion completion)
{
    // The completion's flag separates a cancelled browser, (nullopt, true), from any other
    // failure, (nullopt, false).
    Result<QUrl, WebAuthError> result = co_await browser->start(std::move(address), std::move(scheme));
    if (result)
        completion(result.value(), false);
    else
        completion(std::nullopt, result.error() == WebAuthError::cancelled);
}

} // namespace

void CalendarIdentityStore::startSignIn(bool switchAccount)
{
    // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while
    // captures would die with the temporary lambda at the end of this statement.
    [](QPointer<CalendarIdentityStore> store, bool switchAccount) -> QCoro::Task<> {
        if (store)
            co_await store->signIn(switchAccount);
    }(this, switchAccount);
}

void CalendarIdentityStore::cancelSignIn()
{
    // Leaves the attempt itself alone: the cancelled result travels back through the reply to
    // signIn(), which shows no text for it and frees the busy flag.
    if (m_browser && m_webAuth)
        m_webAuth->cancel();
}

void CalendarIdentityStore::startSignOut()
{
    [](QPointer<CalendarIdentityStore> store) -> QCoro::Task<> {
        if (store)
            co_await store->signOut();
    }(this);
}

QCoro::Task<> CalendarIdentityStore::signIn(bool switchAccount)
{
    if (m_busy)
        co_return;
    setBusy(true);
    setError(std::nullopt);
    const std::shared_ptr<SignInAttempt> attempt = beginAttempt();

    Outcome<Done> outcome = co_await signInSteps(switchAccount, attempt);
    // Read from the attempt and not from a copy made earlier, because an expiry of the older
    // session can give the attempt a new generation while it waits.
    const bool mine = current(attempt->generation);
    if (!outcome && outcome.error().kind != CalendarAccountFailure::Kind::cancelled && mine)
        setError(safe(outcome.error()));
    finishAttempt(attempt);
}

QCoro::Task<CalendarIdentityStore::Outcome<CalendarIdentityStore::Done>>
CalendarIdentityStore::signInSteps(bool switchAccount, std::shared_ptr<SignInAttempt> attempt)
{
    // Results are built in full: QCoro would store a bare Done as an empty task result.
    using Steps = Outcome<Done>;
    const CalendarAccountService &service = m_client->service();
    Result<CalendarOIDC::Request, CalendarIdentityError> request = CalendarOIDC::Request::make();
    if (!request)
        co_return Steps::failure(Failure::of(request.error()));

    Outcome<CalendarOIDC::Discovery> discovery = co_await m_client->discovery();
    if (!discovery)
        co_return Steps::failure(discovery.error());
    Result<QUrl, CalendarIdentityError> address = request->authorize(discovery->authorization_endpoint, switchAccount, service);
    if (!address)
        co_return Steps::failure(Failure::of(address.error()));

    Outcome<QUrl> callback = co_await browserReturn(address.value());
    if (!callback)
        co_return Steps::failure(callback.error());
    Result<QString, CalendarIdentityError> code = request->code(callback.value(), service);
    if (!code)
        co_return Steps::failure(Failure::of(code.error()));

    Outcome<Session> session = co_await m_client->exchange(code.value(), request.value());
    if (!session)
        co_return Steps::failure(session.error());
    // A sign-out meanwhile: the new session is dropped unstored.
    if (!current(attempt->generation))
        co_return Steps(Done{});

    // Stored before anything in memory changes, so a failure here leaves the previous session
    // state in place.
    const std::optional<CalendarIdentityError> storeFailed = co_await m_storeSession(session.value());
    if (storeFailed)
        co_return Steps::failure(Failure::of(*storeFailed));
    if (!current(attempt->generation))
        co_return Steps(Done{});

    // Waiting work of the older session (left by an expiry) has nobody to serve now.
    if (m_refreshTask) {
        m_refreshTask->cancel();
        m_refreshTask.reset();
    }
    // An expiry of the older session during this sign-in can have put this text up after signIn()
    // cleared the error; any other text stays.
    if (m_error == expiredText)
        setError(std::nullopt);
    setSession(session.value());
    setSettings(std::nullopt);
    setPersonalFeeds(std::nullopt);
    m_confirmed = false;
    m_needsPersistence = false;
    tellWeatherAccount(session->user.sub);
    setJournal(std::nullopt);
    // Needs the new session installed, since it works on the signed-in account's journal. On
    // failure the user stays signed in and sees the text, but nothing is synchronised.
    if (std::optional<CalendarSettingsError> failed = activateJournal()) {
        setError(safe(*failed));
        co_return Steps(Done{});
    }
    co_await synchronize();
    co_return Steps(Done{});
}

QCoro::Task<CalendarIdentityStore::Outcome<QUrl>> CalendarIdentityStore::browserReturn(QUrl address)
{
    QPointer<CalendarIdentityStore> self(this);
    std::shared_ptr<CalendarIdentityBrowserReply> reply = CalendarIdentityBrowserReply::make([self] {
        if (self)
            self->m_browser.reset();
    });
    // Set before either branch can finish the reply: set afterwards, it could undo a reset already
    // made by the callback and leave awaitingBrowser() true.
    m_browser = reply;
    if (!m_webAuth)
        reply->finish(Outcome<QUrl>::failure(Failure::of(CalendarIdentityError::identity)));
    else
        driveBrowser(m_webAuth, std::move(address), m_client->service().callback.scheme(), reply->completionHandler());
    Outcome<QUrl> callback = co_await reply->result();
    co_return callback;
}

QCoro::Task<> CalendarIdentityStore::signOut()
{
    if (!m_session)
        co_return;
    // A copy, because revoke() needs this session after m_session has been emptied.
    const Session leaving = *m_session;
    setBusy(true);
    setError(std::nullopt);

    // Called while the session and journal are still in place; a synchronisation held in
    // m_syncTask is cancelled only afterwards.
    localSettingsChanged();
    cancelTask(m_syncTask);
    const std::shared_ptr<SignInAttempt> attempt = beginAttempt();

    std::optional<CalendarIdentityError> removeFailed;
    if (m_removeSession) {
        const std::optional<CalendarIdentityError> removed = co_await m_removeSession();
        removeFailed = removed;
    }
    // When removal fails the user stays signed in and the session is not revoked, so memory and
    // storage still agree.
    if (removeFailed || !current(attempt->generation)) {
        if (removeFailed && current(attempt->generation))
            setError(safe(*removeFailed));
        finishAttempt(attempt);
        co_return;
    }

    setSession(std::nullopt);
    setSettings(std::nullopt);
    setPersonalFeeds(std::nullopt);
    setJournal(std::nullopt);
    m_confirmed = false;
    m_needsPersistence = false;
    tellWeatherAccount(std::nullopt);

    // The device is already signed out here, so a failed revocation only adds a text and restores
    // nothing.
    Outcome<CalendarIdentityClient::Done> revoked = co_await m_client->revoke(leaving);
    if (!revoked && current(attempt->generation))
        setError(unrevokedText);
    finishAttempt(attempt);
}

void CalendarIdentityStore::finishAttempt(const std::shared_ptr<SignInAttempt> &attempt)
{
    // A newer attempt may have taken the slot, and then both the slot and the busy flag are its
    // own to release.
    if (m_signIn == attempt)
        m_signIn.reset();
    if (current(attempt->generation))
        setBusy(false);
}

} // namespace brisvane

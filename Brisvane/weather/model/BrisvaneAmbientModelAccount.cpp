/*
 * Keeps the weather credential in step with the signed-in account. The account object calls back
 * into the model with new credentials and account changes; both paths go through the keychain
 * before the held credential is replaced. These methods are coroutines on a QObject that may be
 * destroyed while they wait, so each takes a QPointer first and tests it after a wait before
 * touching a member. Account switches can also overlap, and a counter lets only the latest one
 * finish.
 */
#include "weather/model/BrisvaneAmbientModel.h"

#include "credentials/CalendarWeatherKeychain.h"

namespace brisvane {

namespace {

// Two absent accesses count as equal, one absent and one present do not. The first test also
// guarantees that b holds a value when a does.
bool sameAccess(const std::optional<CalendarWeatherAccess> &a, const std::optional<CalendarWeatherAccess> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->endpoint == b->endpoint && a->password == b->password);
}

} // namespace

// Must run before setWeatherAccess or refreshWeatherAccess can do anything, since both give up
// without m_account.
void BrisvaneAmbientModel::configureWeatherAccess(WeatherAccountAccess &account)
{
    m_account = &account;
    QPointer<BrisvaneAmbientModel> self(this);
    // The callbacks hold a QPointer and not this, because the account may call them after the
    // model is gone. The first then answers with a cancellation, the second does nothing. The task
    // from changeWeatherAccount is not awaited here, so two switches can be in progress at once.
    account.configureWeatherAccess(
        [self](CalendarWeatherCredential credential, QString subject) {
            return applyThrough(self, std::move(credential), std::move(subject));
        },
        [self](const std::optional<QString> &subject) {
            if (self)
                self->changeWeatherAccount(subject);
        });
}

// Tests the pointer before entering the member coroutine, which could not be called on a destroyed
// model.
QCoro::Task<std::optional<WeatherAccessFailure>>
BrisvaneAmbientModel::applyThrough(QPointer<BrisvaneAmbientModel> self, CalendarWeatherCredential credential, QString subject)
{
    if (!self)
        co_return WeatherAccessFailure::cancellation();
    // Awaited into a local: GCC 12 leaks the frame of a task awaited inside another expression.
    const std::optional<WeatherAccessFailure> failure =
        co_await self->applyWeatherAccess(std::move(credential), std::move(subject));
    co_return failure;
}

// Switches to another account, or to none when subject is empty. Old keychain items go first, then
// the other account's cache, then the new credential is loaded. The stored subject is written
// last, so a switch that is overtaken leaves the previous account on record for the next one.
QCoro::Task<> BrisvaneAmbientModel::changeWeatherAccount(std::optional<QString> subject)
{
    QPointer<BrisvaneAmbientModel> self(this);
    // Each call takes a new number. After a wait, a call whose number is no longer the current one
    // stops and leaves the rest to the newer call.
    const quint64 change = ++m_accountChange;
    const std::optional<QString> previous = m_defaults.string(accountSubjectKey);
    // Accounts whose item could not be deleted are remembered until a deletion succeeds.
    QStringList stale = m_defaults.stringList(staleAccountsKey).value_or(QStringList());
    // Going from A to B puts A on the list. Going back to A takes it off again below, so that the
    // item of the account now in use is not deleted.
    if (previous && previous != subject && !stale.contains(*previous))
        stale.append(*previous);
    if (subject)
        stale.removeAll(*subject);
    // Without a secret store nothing can be deleted, and the list is saved unchanged for a later
    // switch.
    if (m_services.secrets) {
        QStringList kept;
        for (const QString &account : std::as_const(stale)) {
            const std::optional<CalendarIdentityError> refused =
                co_await CalendarWeatherKeychain(*m_services.secrets).remove(account);
            if (!self || change != m_accountChange)
                co_return;
            // A refused deletion does not stop the switch: the account stays on the list and an
            // error is shown.
            if (refused)
                kept.append(account);
        }
        stale = kept;
        if (!stale.isEmpty())
            setWeatherAccessError(CalendarIdentityError::storage.message());
    }
    if (stale.isEmpty())
        m_defaults.remove(staleAccountsKey);
    else
        m_defaults.setStringList(staleAccountsKey, stale);
    // Another account's weather is not shown to this one.
    if (previous != subject)
        clearCache();
    // Set before the load, because applyWeatherAccess turns away credentials for a subject other
    // than this one.
    m_weatherSubject = subject;
    std::optional<CalendarWeatherCredential> credential;
    if (subject && m_services.secrets) {
        credential = co_await CalendarWeatherKeychain(*m_services.secrets).load(*subject);
        if (!self || change != m_accountChange)
            co_return;
    }
    // With no subject or no secret store this is empty and drops the credential of the previous
    // account.
    setWeatherCredential(credential);
    if (subject)
        m_defaults.setString(accountSubjectKey, *subject);
    else
        m_defaults.remove(accountSubjectKey);
    // Comes after the account fields are set. After a change of account the cache was cleared
    // above, so a record is found here only when the subject stayed the same.
    if (m_enabled && m_location.authorization() == LocationAuthorization::authorized)
        restoreCache();
    if (m_enabled)
        refreshIfAuthorized();
}

// Takes in a credential for one subject; an empty result means success. It is saved to the
// keychain before it is held in memory, so a failed save leaves the current credential in use.
QCoro::Task<std::optional<WeatherAccessFailure>> BrisvaneAmbientModel::applyWeatherAccess(CalendarWeatherCredential credential,
                                                                                          QString subject)
{
    const std::optional<QString> signedIn = m_account ? m_account->sessionSubject() : std::nullopt;
    // Both the session and the model must be on this subject. When signed out, signedIn is empty
    // and never equals it.
    if (signedIn != subject || m_weatherSubject != subject)
        co_return WeatherAccessFailure::cancellation();
    // An older credential never replaces a newer one.
    const qint64 heldRevision = m_weatherCredential ? m_weatherCredential->revision : 0;
    // With revision 5 held, revision 4 is ignored and reported as success, while another 5 goes on
    // and is saved again.
    if (credential.revision < heldRevision)
        co_return std::nullopt;
    if (!m_services.secrets)
        co_return WeatherAccessFailure::of(CalendarIdentityError::storage);
    QPointer<BrisvaneAmbientModel> self(this);
    const std::optional<CalendarIdentityError> saved =
        co_await CalendarWeatherKeychain(*m_services.secrets).save(credential, subject);
    if (!self)
        co_return WeatherAccessFailure::cancellation();
    if (saved)
        co_return WeatherAccessFailure::of(*saved);
    // A different endpoint or password counts as a change even under the same revision number.
    const bool changed = !m_weatherCredential || m_weatherCredential->revision != credential.revision ||
        !sameAccess(m_weatherCredential->credential, credential.credential);
    setWeatherCredential(credential);
    setWeatherAccessError(std::nullopt);
    // An unchanged credential leaves the weather on screen and starts no fetch.
    if (changed) {
        clearCache();
        if (m_enabled)
            refreshIfAuthorized();
    }
    co_return std::nullopt;
}

QCoro::Task<> BrisvaneAmbientModel::refreshWeatherAccess()
{
    if (!m_account || !m_account->sessionSubject())
        co_return;
    QPointer<BrisvaneAmbientModel> self(this);
    const bool refreshed = co_await m_account->refreshWeatherAccess();
    if (!self)
        co_return;
    if (refreshed)
        setWeatherAccessError(std::nullopt);
    else
        setWeatherAccessError(QStringLiteral("Shared weather access could not be refreshed."));
}

// An empty access skips the URL check and is passed on to the account. The result is true only
// when the account reports no failure; otherwise the error text is set, unless the model was
// destroyed meanwhile.
QCoro::Task<bool> BrisvaneAmbientModel::setWeatherAccess(std::optional<CalendarWeatherAccess> access)
{
    if (!m_account)
        co_return false;
    if (access && !access->url()) {
        setWeatherAccessError(QStringLiteral("Enter a valid HTTPS access URL and password."));
        co_return false;
    }
    QPointer<BrisvaneAmbientModel> self(this);
    const std::optional<WeatherAccessFailure> failure = co_await m_account->setWeatherAccess(std::move(access));
    if (!self)
        co_return false;
    if (!failure) {
        setWeatherAccessError(std::nullopt);
        co_return true;
    }
    setWeatherAccessError(failure->kind == WeatherAccessFailure::Kind::identity
                              ? failure->identity.message()
                              : QStringLiteral("Shared weather access could not be updated."));
    co_return false;
}

// A credential can be held without an access inside it, so both levels are tested.
std::optional<QString> BrisvaneAmbientModel::weatherAccessEndpoint() const
{
    if (!m_weatherCredential || !m_weatherCredential->credential)
        return std::nullopt;
    return m_weatherCredential->credential->endpoint;
}

void BrisvaneAmbientModel::setWeatherCredential(std::optional<CalendarWeatherCredential> credential)
{
    m_weatherCredential = std::move(credential);
    emit weatherCredentialChanged();
}

} // namespace brisvane

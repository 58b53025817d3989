#pragma once

#include "account/CalendarAccountFailure.h"
#include "account/CalendarAccountJSON.h"
#include "account/CalendarAccountService.h"
#include "account/CalendarAccountSettings.h"
#include "account/CalendarOIDC.h"
#include "account/CalendarPersonalFeeds.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "credentials/CalendarAIAccess.h"
#include "credentials/CalendarOpenRouterCredential.h"
#include "credentials/CalendarWeatherCredential.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

namespace brisvane {

// The one object that speaks HTTP to the account service: discovery, tokens, user info,
// revocation and the account's documents. It follows no redirect, keeps no cookie, ends a
// request that receives nothing for 30 seconds or is not done by its deadline, and refuses
// an answer past its size cap while it streams. Its only state is the cached discovery
// document; tokens pass through it and are never kept. Every operation can be stopped
// through its stop token, which ends it as a cancellation.
class CalendarIdentityClient
{
public:
    template <typename T>
    using Answer = QCoro::Task<Result<T, CalendarAccountFailure>>;
    // What an operation with nothing to give gives on success.
    struct Done
    {
    };
    using FormFields = QList<std::pair<QString, QString>>;
    using Values = CalendarAccountJSON::Object;

    // Answers past these are refused while they stream, so a broken or hostile server cannot
    // fill memory. The provider's answers (discovery, tokens, user info, revocation) are a
    // few kilobytes: a discovery document names five addresses and what the provider
    // supports, a token answer two tokens and an ID token of a handful of claims.
    static constexpr qint64 kProviderAnswerCap = 64 * 1024;
    // The account's documents are as small, but the settings document also carries the
    // values of the maker's other apps, whose size is not ours to know: more room.
    static constexpr qint64 kDocumentAnswerCap = 1024 * 1024;
    // The longest one request may take from start to its last byte.
    static constexpr std::chrono::milliseconds kDownloadDeadline{60'000};

    // The app passes CalendarAccountService::builtIn(); tests a local service.
    explicit CalendarIdentityClient(CalendarAccountService service);
    ~CalendarIdentityClient();
    CalendarIdentityClient(const CalendarIdentityClient &) = delete;
    CalendarIdentityClient &operator=(const CalendarIdentityClient &) = delete;

    const CalendarAccountService &service() const { return m_service; }
    // The cached discovery document, once one was fetched and accepted.
    const std::optional<CalendarOIDC::Discovery> &configuration() const { return m_configuration; }
    // Tests fix the time the ID token and the session expiry are judged by.
    void setClock(std::function<Instant()> clock) { m_clock = std::move(clock); }
    // How long a request may go without receiving anything before it fails; 30 seconds
    // unless a test shortens it.
    void setRequestTimeout(std::chrono::milliseconds timeout);
    // Bounds each request from start to last byte, however steadily bytes trickle in;
    // kDownloadDeadline unless a test needs a quicker give-up.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

    // An HTTP status (none: the answer was not HTTP): 409 is `conflict`, 2xx passes, any
    // other status (every 3xx too, as redirects are not followed) is `http(status)`.
    static std::optional<CalendarIdentityError> check(std::optional<int> status);
    // name=value pairs joined by "&", everything outside RFC 3986's unreserved characters
    // percent-encoded (so "+", "&", "=" and blanks never change the fields).
    static QByteArray form(const FormFields &fields);
    // The subject of an ID token that passes the checks (RS256 header; issuer, audience,
    // azp and nonce; exp after `now`; iat no later than `now` + 60 s; non-empty sub). The
    // signature is not verified: the token only ever comes from the token endpoint over TLS.
    static Result<QString, CalendarAccountFailure> validateIdentity(const QString &token, const QString &nonce,
                                                                    const CalendarAccountService &service, Instant now);

    // The issuer's discovery document, validated; cached after the first success.
    Answer<CalendarOIDC::Discovery> discovery(std::stop_token stop = {});
    // The code grant: tokens, ID token checks and user info make the new session.
    Answer<CalendarOIDC::Session> exchange(QString code, CalendarOIDC::Request request, std::stop_token stop = {});
    // A new session for the same account; keeps the refresh token when none comes back.
    Answer<CalendarOIDC::Session> refresh(CalendarOIDC::Session session, std::stop_token stop = {});
    // Revokes the refresh token, then the access token; the first failure ends it.
    Answer<Done> revoke(CalendarOIDC::Session session, std::stop_token stop = {});

    // Reads the settings document, or replaces its values when both values and the revision
    // they were based on are given (a stale revision fails with `conflict`).
    Answer<CalendarAccountSettings> settings(CalendarOIDC::Session session, std::optional<Values> values = {},
                                             std::optional<qint64> revision = {}, std::stop_token stop = {});
    Answer<CalendarPersonalFeeds> personalFeeds(CalendarOIDC::Session session, std::stop_token stop = {});
    // No revision: a read. With one: a replacement when `access` is given (refused with
    // `settings`, unsent, when it is unusable), else a deletion.
    Answer<CalendarWeatherCredential> weatherCredential(CalendarOIDC::Session session,
                                                        std::optional<CalendarWeatherAccess> access = {},
                                                        std::optional<qint64> revision = {}, std::stop_token stop = {});
    // No value: a read; with one, switches the assistant on or off.
    Answer<CalendarAIAccess> aiAccess(CalendarOIDC::Session session, std::optional<bool> enabled = {}, std::stop_token stop = {});
    // Stores the key as given (a blank key is refused with `settings`, unsent), or deletes
    // it when none is given.
    Answer<CalendarOpenRouterCredential> openRouterCredential(CalendarOIDC::Session session, std::optional<QString> key = {},
                                                              std::stop_token stop = {});
    // Confirms the account connection; `connection` unless the service's answer is the
    // expected connection document.
    Answer<Done> confirm(CalendarOIDC::Session session, std::stop_token stop = {});

private:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };
    // An answer past `cap` bytes fails as a transport fault.
    Answer<Reply> send(QNetworkRequest request, QByteArray method, QByteArray body, qint64 cap, std::stop_token stop);
    Answer<QByteArray> post(QUrl url, FormFields fields, std::stop_token stop);
    Answer<QByteArray> document(QUrl url, QByteArray method, std::optional<QByteArray> body, bool accept, QString accessToken,
                                std::stop_token stop);
    struct Tokens;
    Answer<CalendarOIDC::Session> session(Tokens tokens, std::optional<QString> previousRefresh, QString subject,
                                          Instant requested, std::stop_token stop);
    Instant now() const;

    CalendarAccountService m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<CalendarOIDC::Discovery> m_configuration;
    std::function<Instant()> m_clock;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_deadline = kDownloadDeadline;
};

} // namespace brisvane

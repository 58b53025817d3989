#pragma once

#include "account/CalendarAccountService.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace brisvane {

// The pure building blocks of the browser sign-in: an OpenID Connect authorisation-code flow
// for a public client with a PKCE S256 challenge. Nothing here does input or output; the
// fixed addresses come from the `CalendarAccountService` the caller passes.
struct CalendarOIDC
{
    // Fills `size` bytes at `out` with secure random bytes; false when the source failed.
    using RandomBytes = std::function<bool(char *out, qsizetype size)>;

    // The kernel's generator (getrandom), every failure reported.
    static bool systemRandomBytes(char *out, qsizetype size);

    // Unpadded base64url (RFC 4648 section 5).
    static QString base64URL(const QByteArray &bytes);
    // 32 fresh random bytes as base64url (43 characters); storage when the source fails.
    static Result<QString, CalendarIdentityError> random(const RandomBytes &source = systemRandomBytes);
    // Whether requests may go to `url` as an endpoint of `service`: its scheme, host and port,
    // and no user, password or fragment. Path and query are not examined.
    static bool trusted(const QUrl &url, const CalendarAccountService &service);
    // UTF-8 bytes percent-encoded except the RFC 3986 unreserved characters, for query items.
    static QString percentEncoded(const QString &text);

    // One sign-in attempt.
    struct Request
    {
        QString state;
        QString nonce;
        QString verifier;

        // Fresh state, nonce and verifier, in that order; the first failure is returned.
        static Result<Request, CalendarIdentityError> make(const RandomBytes &source = systemRandomBytes);

        // The PKCE S256 challenge of `verifier`.
        QString challenge() const;
        // The authorisation page to open: `endpoint` with its query replaced by the sign-in
        // items, and "prompt=login" last when switching accounts. identity when not trusted.
        Result<QUrl, CalendarIdentityError> authorize(const QUrl &endpoint, bool switchAccount,
                                                      const CalendarAccountService &service) const;
        // The authorisation code carried by the returning callback; identity for any callback
        // that is not ours, has another state, carries an error or no usable code.
        Result<QString, CalendarIdentityError> code(const QUrl &callback, const CalendarAccountService &service) const;
    };

    // The account service's discovery document.
    struct Discovery
    {
        QString issuer;
        QUrl authorization_endpoint;
        QUrl token_endpoint;
        QUrl userinfo_endpoint;
        QUrl revocation_endpoint;

        // identity unless the issuer is the service's exactly and every endpoint is trusted.
        std::optional<CalendarIdentityError> validate(const CalendarAccountService &service) const;

        static Result<Discovery, json::JsonError> fromJson(const QJsonValue &value);
        bool operator==(const Discovery &) const = default;
    };

    // The account identity.
    struct User
    {
        QString sub;
        std::optional<QString> email;
        std::optional<QString> name;

        // The e-mail when present (even empty), else the name, else a generic label.
        QString label() const;

        QJsonObject toJson() const;
        static Result<User, json::JsonError> fromJson(const QJsonValue &value, const QString &path = {});
        bool operator==(const User &) const = default;
    };

    // The signed-in session, the content of the session keychain item.
    struct Session
    {
        QString accessToken;
        QString refreshToken;
        QDateTime expiresAt; // written as seconds since 2001-01-01 00:00:00 UTC
        User user;

        QJsonObject toJson() const;
        QByteArray encoded() const;
        static Result<Session, json::JsonError> fromJson(const QJsonValue &value);
        static Result<Session, json::JsonError> decode(const QByteArray &bytes);
        bool operator==(const Session &) const = default;
    };

    // Seconds since 2001-01-01 00:00:00 UTC, the reference instant of stored sessions.
    static double referenceSeconds(const QDateTime &instant);
    // None when the seconds lie outside what a date can hold.
    static std::optional<QDateTime> fromReferenceSeconds(double seconds);
};

} // namespace brisvane

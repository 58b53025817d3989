#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace brisvane {

// The account's shared access to the alternative weather provider: its address and password.
struct CalendarWeatherAccess
{
    QString endpoint;
    QString password;

    // The endpoint when the access is usable: an https address of at most 2048 bytes with a
    // host and nothing else (no user, query, fragment, path beyond "/"), and a password of 1
    // to 8192 bytes. Never says why not.
    std::optional<QUrl> url() const;

    QJsonObject toJson() const;
    static Result<CalendarWeatherAccess, json::JsonError> fromJson(const QJsonValue &value, const QString &path = {});
    bool operator==(const CalendarWeatherAccess &) const = default;
};

// The account service's revisioned document around that access; the same document is kept
// in the keychain.
struct CalendarWeatherCredential
{
    static constexpr auto kSchema = "quorlen.zazivizazir-credential.v1";

    QString schema;
    qint64 revision = 0;
    std::optional<CalendarWeatherAccess> credential; // none: the account has no shared access
    std::optional<QString> updatedAt; // carried as written, never read

    // settings when the schema differs, the revision is negative or a present access is unusable.
    std::optional<CalendarIdentityError> validate() const;

    QJsonObject toJson() const;
    QByteArray encoded() const;
    static Result<CalendarWeatherCredential, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarWeatherCredential, json::JsonError> decode(const QByteArray &bytes);
};

} // namespace brisvane

#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"
#include "credentials/CalendarIdentityError.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <optional>

namespace brisvane {

// The status of the account's shared OpenRouter key, as the account service answers a key
// change. Only ever read.
struct CalendarOpenRouterCredential
{
    static constexpr auto kSchema = "quorlen.openrouter-credential.v1";

    QString schema;
    bool configured = false;
    bool key_valid = false;
    std::optional<QString> validated_at; // ISO 8601 date and time, checked, never used
    QString manage_url;

    // settings unless the schema is the known one, `manage_url` is `manageURL` (the account
    // service's profile page) exactly and a present `validated_at` is an internet date-time.
    std::optional<CalendarIdentityError> validate(const QUrl &manageURL) const;

    static Result<CalendarOpenRouterCredential, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarOpenRouterCredential, json::JsonError> decode(const QByteArray &bytes);
};

// An RFC 3339 internet date and time ("2026-01-02T03:04:05Z", fractional seconds and a "+hh:mm"
// offset allowed) naming a real date and time of day.
bool isInternetDateTime(const QString &text);

} // namespace brisvane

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

// The account's AI assistant for this application: whether a shared key is connected and
// valid, whether it is switched on here, and which model it uses. Only ever read.
struct CalendarAIAccess
{
    static constexpr auto kSchema = "quorlen.project-ai.v1";
    static constexpr auto kProject = "calendar";
    static constexpr auto kModel = "deepseek/deepseek-v4-flash-0731";

    QString schema;
    QString project;
    bool configured = false;
    bool key_valid = false;
    bool enabled = false;
    QString model;
    QString manage_url;

    // settings unless schema, project and model are the known ones and `manage_url` is
    // `manageURL` (the account service's profile page) exactly. The flags are not related.
    std::optional<CalendarIdentityError> validate(const QUrl &manageURL) const;

    static Result<CalendarAIAccess, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarAIAccess, json::JsonError> decode(const QByteArray &bytes);
    bool operator==(const CalendarAIAccess &) const = default;
};

} // namespace brisvane

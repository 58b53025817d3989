#pragma once

#include "credentials/CalendarIdentityError.h"

#include <QString>
#include <optional>

namespace brisvane {

// Why an account request gave nothing: the account service's own error, a transport failure,
// a cancellation, or an answer that did not decode. The descriptions never hold a token.
struct CalendarAccountFailure
{
    enum class Kind { account, transport, cancelled, decoding };

    Kind kind = Kind::account;
    CalendarIdentityError error; // for `account`
    QString description; // for `transport` and `decoding`

    static CalendarAccountFailure of(CalendarIdentityError error) { return {Kind::account, error, {}}; }
    static CalendarAccountFailure transportFailure(QString why) { return {Kind::transport, {}, std::move(why)}; }
    static CalendarAccountFailure decodingFailure(QString why) { return {Kind::decoding, {}, std::move(why)}; }
    static CalendarAccountFailure cancellation() { return {Kind::cancelled, {}, {}}; }

    std::optional<CalendarIdentityError> identityError() const
    {
        return kind == Kind::account ? std::optional(error) : std::nullopt;
    }
    bool isHttp(int status) const
    {
        return kind == Kind::account && error.kind == CalendarIdentityError::Kind::http && error.status == status;
    }
    bool operator==(const CalendarAccountFailure &) const = default;
};

} // namespace brisvane

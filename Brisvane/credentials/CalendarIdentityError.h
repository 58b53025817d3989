/*
 * Carries an account failure as a small value: a kind, plus a status that matters for `http`.
 * Callers use the named constants or build one with httpStatus(), compare values with ==, and turn
 * them into text with message().
 */
#pragma once

#include <QString>

namespace brisvane {

// The account service's error. Each case has one fixed message; `http` adds the status.
struct CalendarIdentityError
{
    enum class Kind { http, identity, storage, signedOut, conflict, settings, connection };

    // A default-constructed error is therefore `settings`, not "no error"; the absence of an error
    // needs an optional around this type.
    Kind kind = Kind::settings;
    int status = 0; // the HTTP status, for `http` only

    static CalendarIdentityError httpStatus(int status) { return {Kind::http, status}; }
    static const CalendarIdentityError identity;
    static const CalendarIdentityError storage;
    static const CalendarIdentityError signedOut;
    static const CalendarIdentityError conflict;
    static const CalendarIdentityError settings;
    static const CalendarIdentityError connection;

    QString message() const;
    // Compares the status too, so httpStatus(404) and httpStatus(500) differ although both are
    // `http`.
    bool operator==(const CalendarIdentityError &) const = default;
};

// Defined after the struct because its type is still incomplete inside its own body; inline lets
// several sources include this header.
inline const CalendarIdentityError CalendarIdentityError::identity{Kind::identity, 0};
inline const CalendarIdentityError CalendarIdentityError::storage{Kind::storage, 0};
inline const CalendarIdentityError CalendarIdentityError::signedOut{Kind::signedOut, 0};
inline const CalendarIdentityError CalendarIdentityError::conflict{Kind::conflict, 0};
inline const CalendarIdentityError CalendarIdentityError::settings{Kind::settings, 0};
inline const CalendarIdentityError CalendarIdentityError::connection{Kind::connection, 0};

inline QString message(const CalendarIdentityError &error) { return error.message(); }

} // namespace brisvane

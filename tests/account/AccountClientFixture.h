#pragma once

#include "account/CalendarIdentityClient.h"
#include "support/FakeAccountService.h"

#include <QDateTime>
#include <QTest>

namespace brisvane {

namespace testing {

// A live session at the fake for its account, as after a sign-in.
inline CalendarOIDC::Session sessionAt(FakeAccountService &fake)
{
    const FakeAccountService::Tokens tokens = fake.issueTokens();
    CalendarOIDC::Session session;
    session.accessToken = tokens.accessToken;
    session.refreshToken = tokens.refreshToken;
    session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    session.user.sub = fake.account().sub;
    return session;
}

// What an operation came to, as tests compare it: "ok", the account error's message, or the
// kind of any other failure (its description varies with the platform).
inline QString describe(const CalendarAccountFailure &failure)
{
    switch (failure.kind) {
    case CalendarAccountFailure::Kind::account: return failure.error.message();
    case CalendarAccountFailure::Kind::transport: return QStringLiteral("transport");
    case CalendarAccountFailure::Kind::cancelled: return QStringLiteral("cancelled");
    case CalendarAccountFailure::Kind::decoding: return QStringLiteral("decoding");
    }
    return {};
}

template <typename T>
QString outcome(const Result<T, CalendarAccountFailure> &result)
{
    return result.ok() ? QStringLiteral("ok") : describe(result.error());
}

inline QString text(CalendarIdentityError error) { return error.message(); }

} // namespace testing
} // namespace brisvane

Q_DECLARE_METATYPE(brisvane::testing::LocalHttpServer::Response)

#include "settings/AccountTabRules.h"

#include <QTimeZone>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace brisvane::accountTab {

QList<FeedRow> feedRows(const std::optional<QString> &events, const std::optional<QString> &weather,
                        const std::optional<QString> &combined)
{
    QList<FeedRow> rows;
    if (events)
        rows.append({QStringLiteral("events"), QStringLiteral("Brisvane Events"), *events});
    if (weather)
        rows.append({QStringLiteral("weather"), QStringLiteral("MET Norway Weather"), *weather});
    if (combined)
        rows.append({QStringLiteral("combined"), QStringLiteral("Events + Weather"), *combined});
    return rows;
}

QString copiedMark(const QString &key, const QString &subject, const QString &address)
{
    // Keys and subjects hold no line breaks; the address, last, may hold anything.
    return key + QLatin1Char('\n') + subject + QLatin1Char('\n') + address;
}

bool readsCopied(const QString &mark, const FeedRow &row, const QString &subject)
{
    return !mark.isEmpty() && mark == copiedMark(row.key, subject, row.address);
}

QString copyButtonText(bool copied) { return copied ? QStringLiteral("Copied") : QStringLiteral("Copy"); }

AccountRows accountRows(bool signedIn, bool busy, const QString &error)
{
    AccountRows rows;
    rows.signInButton = !signedIn;
    rows.signedInRows = signedIn;
    rows.progress = !signedIn && busy;
    rows.error = error;
    return rows;
}

QString abbreviatedDateText(QDate date, const QLocale &locale)
{
    if (!date.isValid())
        return {};
    // Abbreviated month, day and year, in the order and with the marks of the locale; Qt's
    // own date formats are numeric or spell the month out.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale.name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMd"), status);
    icu::SimpleDateFormat format(pattern, where, status);
    if (U_FAILURE(status))
        return {};
    // The date is already the user's: it is written as the UTC day it names.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    icu::UnicodeString out;
    format.format(double(QDateTime(date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QString lastSyncedText(const QDateTime &at, const QLocale &locale)
{
    if (!at.isValid())
        return {};
    const QDateTime local = at.toLocalTime();
    return QStringLiteral("Last synced ") + abbreviatedDateText(local.date(), locale) + QStringLiteral(", ") +
        locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace brisvane::accountTab

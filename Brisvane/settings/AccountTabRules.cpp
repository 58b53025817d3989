#include "settings/AccountTabRules.h"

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

QString lastSyncedText(const QDateTime &at, const QLocale &locale)
{
    if (!at.isValid())
        return {};
    const QDateTime local = at.toLocalTime();
    return QStringLiteral("Last synced ") + locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
        locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace brisvane::accountTab

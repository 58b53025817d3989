#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace brisvane::accountTab {

// What the Account tab shows of the account store, and which feed row reads "Copied".

struct FeedRow
{
    QString key; // names the row for the copied state only
    QString title;
    QString address;

    bool operator==(const FeedRow &) const = default;
};

// The rows of the feeds document, in the order shown, each only with an address.
QList<FeedRow> feedRows(const std::optional<QString> &events, const std::optional<QString> &weather,
                        const std::optional<QString> &combined);

// What the copied state remembers of a copy: the row, the account and the address copied.
// A row reads "Copied" only for the same row of the same account with the same address, so
// a copy never outlives a change of account or of the feeds document, even one made while
// the tab was not on screen.
QString copiedMark(const QString &key, const QString &subject, const QString &address);
bool readsCopied(const QString &mark, const FeedRow &row, const QString &subject);
QString copyButtonText(bool copied);

// The rows of the account section.
struct AccountRows
{
    bool signInButton = false;
    bool progress = false;
    // Empty when there is no error to show; signed in, a failed synchronisation or a
    // sign-out that kept the session shows here too.
    QString error;
    bool signedInRows = false;
};
AccountRows accountRows(bool signedIn, bool busy, const QString &error);

// The locale's abbreviated date: "Dec 17, 2026" in American English, "17. Dez. 2026" in
// German; empty for an invalid date.
QString abbreviatedDateText(QDate date, const QLocale &locale = QLocale());
// "Last synced " and the time in the user's time zone: the abbreviated date and the short
// time; empty for an invalid time.
QString lastSyncedText(const QDateTime &at, const QLocale &locale = QLocale());

} // namespace brisvane::accountTab

/*
 * Settles which calendar store to open from a forced value, a remembered answer and whether the
 * desktop offers its calendars. decide reads both texts through parse, the forced one first, and
 * stops at the first it can read; raw writes a text that parse reads back.
 */
#include "settings/CalendarStoreRules.h"

namespace brisvane::calendarStoreRules {

std::optional<CalendarStoreKind> parse(const QString &raw)
{
    const QString value = raw.trimmed().toLower();
    if (value == QLatin1String("local"))
        return CalendarStoreKind::local;
    if (value == QLatin1String("desktop"))
        return CalendarStoreKind::desktop;
    return std::nullopt;
}

QString raw(CalendarStoreKind kind)
{
    return kind == CalendarStoreKind::desktop ? QStringLiteral("desktop") : QStringLiteral("local");
}

Decision decide(const std::optional<QString> &forced, const std::optional<QString> &remembered, bool desktopOffered)
{
    Decision out;
    // An empty variable is the same as none.
    if (forced && !forced->isEmpty()) {
        if (const auto kind = parse(*forced)) {
            out.store = *kind;
            out.forced = true;
            return out;
        }
        // An unreadable forced value only leaves this warning in the result: the remembered answer
        // may still decide below.
        out.warning = QStringLiteral("%1=\"%2\" is neither \"local\" nor \"desktop\"; it is ignored.")
                          .arg(QLatin1String(kForceVariable), *forced);
    }
    // An answer we cannot read is no answer.
    if (const auto kind = remembered ? parse(*remembered) : std::nullopt) {
        out.store = *kind;
        return out;
    }
    // The store is still local here, the default, even when the user is to be asked.
    out.ask = desktopOffered;
    return out;
}

bool rowShown(bool desktopOffered, CalendarStoreKind inUse) { return desktopOffered || inUse == CalendarStoreKind::desktop; }

} // namespace brisvane::calendarStoreRules

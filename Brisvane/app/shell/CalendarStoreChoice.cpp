/*
 * Holds the calendar store decided at start-up and takes the user's answer to it. An answer is
 * saved first, then closes the question, and only a different store leads to a switch request. The
 * switch itself is left to whoever receives that signal.
 */
#include "app/shell/CalendarStoreChoice.h"

#include "platform/defaults/UserDefaults.h"

namespace brisvane {

CalendarStoreChoice::CalendarStoreChoice(UserDefaults &defaults, const calendarStoreRules::Decision &decision,
                                         bool desktopOffered, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_store(decision.store)
    , m_asking(decision.ask)
    , m_forced(decision.forced)
    , m_offered(desktopOffered)
{
}

bool CalendarStoreChoice::rowShown() const { return calendarStoreRules::rowShown(m_offered, m_store); }

QVariantList CalendarStoreChoice::choices() const
{
    return {QVariantMap{{QStringLiteral("title"), QStringLiteral("Brisvane's Own")},
                        {QStringLiteral("value"), calendarStoreRules::raw(CalendarStoreKind::local)}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Desktop Calendars")},
                        {QStringLiteral("value"), calendarStoreRules::raw(CalendarStoreKind::desktop)}}};
}

// The index must match the order of the list built in choices().
int CalendarStoreChoice::selectedIndex() const { return m_store == CalendarStoreKind::desktop ? 1 : 0; }

void CalendarStoreChoice::choose(const QString &raw)
{
    const auto kind = calendarStoreRules::parse(raw);
    if (!kind || m_forced)
        return;
    // Saved even when it names the current store: with local in use and the question open,
    // answering "local" is remembered and closes the question, but requests no switch.
    m_defaults->setString(QLatin1String(calendarStoreRules::kChoiceKey), calendarStoreRules::raw(*kind));
    if (m_asking) {
        m_asking = false;
        Q_EMIT askingChanged();
    }
    if (*kind == m_store)
        return;
    // Updated before the signals, so selectedIndex and rowShown already read the new store.
    m_store = *kind;
    Q_EMIT storeChanged();
    Q_EMIT switchRequested(*kind);
}

void CalendarStoreChoice::dismiss()
{
    if (!m_asking)
        return;
    m_asking = false;
    Q_EMIT askingChanged();
}

} // namespace brisvane

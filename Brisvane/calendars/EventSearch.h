#pragma once

#include "calendars/EventSearchResult.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"

#include <QLocale>
#include <QStringList>
#include <vector>

namespace brisvane {

// The pure rules of event search: search windows, query matching, occurrence ids and the
// ranking of title suggestions.
namespace EventSearch {

// Contiguous windows, earliest first, from the start of `from`'s day to the start of the
// day after `through`'s day, each one calendar year long except the last. None when
// `through` falls on an earlier day than `from`.
std::vector<DateInterval> windows(Instant from, Instant through, const CivilCalendar &calendar);

// Whether some field contains the query, trimmed, as one run, ignoring case and
// diacritics. A blank query matches nothing.
bool matches(QStringView query, const QStringList &fields);

// The one name of an occurrence: the event identifier, "|" and the start as seconds since
// 2001-01-01T00:00:00Z in default double text. Built and compared, never taken apart.
QString occurrenceID(const QString &eventID, Instant start);

// The results whose titles hold the query, best first (exact title, title prefix, word
// prefix, elsewhere; then newest; then by id), one per folded title and calendar.
std::vector<EventSearchResult> titleSuggestions(const std::vector<EventSearchResult> &results, QStringView query,
                                                const QLocale &locale = QLocale());

// A query folded once for matching many fields.
class Matcher
{
public:
    explicit Matcher(QStringView query);

    bool isBlank() const { return m_folded.isEmpty(); }
    bool matches(QStringView field) const;

private:
    QString m_folded;
    bool m_asciiQuery = true;
};

} // namespace EventSearch
} // namespace brisvane

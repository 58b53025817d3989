/*
 * Supports event search with fetch windows, text matching and ranked title suggestions. A query is
 * folded once in a Matcher and then tested against each field. titleSuggestions filters by that
 * match, ranks and sorts the hits, then removes repeats, so the sort order decides which repeat
 * survives.
 */
#include "calendars/EventSearch.h"

#include "calendars/DoubleText.h"
#include "calendars/TextFolding.h"
#include "core/UnicodeText.h"

#include <QSet>
#include <algorithm>

namespace brisvane {

QString EventSearchResult::id() const { return EventSearch::occurrenceID(eventID, start); }

namespace EventSearch {
namespace {

QString normalized(QStringView text, const QLocale &locale) { return foldedText(text.trimmed(), locale); }

// Lower is better. For the query "lunch", the title "lunch" gets 0, "lunch with friends" 1, "team
// lunch" 2 and "prelunch" 3. Both texts must already be normalized.
int rank(const QString &title, const QString &query)
{
    if (title == query)
        return 0;
    if (title.startsWith(query))
        return 1;
    // Words are the runs between whitespace, so a query with a space is never a word prefix.
    qsizetype i = 0;
    while (i < title.size()) {
        while (i < title.size() && title.at(i).isSpace())
            ++i;
        const qsizetype wordStart = i;
        while (i < title.size() && !title.at(i).isSpace())
            ++i;
        if (i > wordStart && QStringView(title).mid(wordStart, i - wordStart).startsWith(query))
            return 2;
    }
    return 3;
}

} // namespace

std::vector<DateInterval> windows(Instant from, Instant through, const CivilCalendar &calendar)
{
    if (!isFinite(from) || !isFinite(through))
        return {};
    const Instant first = calendar.startOfDay(from);
    const Instant last = calendar.startOfDay(through);
    // The day after may begin later than midnight, or a skipped day may lie between.
    const std::optional<Instant> dayAfter = calendar.addingDays(last, 1);
    if (!dayAfter)
        return {};
    const Instant end = calendar.startOfDay(*dayAfter);
    std::vector<DateInterval> out;
    Instant cursor = first;
    // Cuts the span into adjoining pieces of at most a year: 10 March 2024 through 1 June 2025
    // gives one piece up to 10 March 2025 and one up to 2 June 2025. The check on next ends the
    // loop if the calendar cannot step forward.
    while (cursor < end) {
        const std::optional<Instant> next = calendar.addingYears(cursor, 1);
        if (!next || !(*next > cursor))
            break;
        out.push_back({cursor, std::min(*next, end)});
        cursor = out.back().end;
    }
    return out;
}

Matcher::Matcher(QStringView query)
    : m_folded(foldedText(query.trimmed()))
    , m_asciiQuery(isAsciiText(m_folded))
{
}

bool Matcher::matches(QStringView field) const
{
    if (m_folded.isEmpty())
        return false;
    // ASCII fields skip the folding. They cannot contain a query that still has other characters
    // after folding, so that case fails at once.
    if (isAsciiText(field))
        return m_asciiQuery && field.contains(m_folded, Qt::CaseInsensitive);
    return foldedText(field).contains(m_folded);
}

bool matches(QStringView query, const QStringList &fields)
{
    const Matcher matcher(query);
    return std::any_of(fields.begin(), fields.end(), [&](const QString &f) { return matcher.matches(f); });
}

QString occurrenceID(const QString &eventID, Instant start)
{
    return eventID + QLatin1Char('|') + doubleDescription(referenceSeconds(start));
}

std::vector<EventSearchResult> titleSuggestions(const std::vector<EventSearchResult> &results, QStringView query,
                                                const QLocale &locale)
{
    const QString q = normalized(query, locale);
    if (q.isEmpty())
        return {};
    const Matcher matcher(q);

    struct Ranked
    {
        // Points into results, which must outlive the ranking; the events are copied only into the
        // output.
        const EventSearchResult *result;
        QString title;
        QString id;
        int rank;
    };
    std::vector<Ranked> kept;
    for (const auto &r : results) {
        if (!matcher.matches(r.title))
            continue;
        QString t = normalized(r.title, locale);
        const int rk = rank(t, q);
        kept.push_back({&r, std::move(t), r.id(), rk});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        // Within a rank the latest start comes first, and the id settles ties.
        if (a.result->start != b.result->start)
            return a.result->start > b.result->start;
        return textLess(a.id, b.id);
    });

    std::vector<EventSearchResult> out;
    QSet<QString> seen;
    for (const auto &k : kept) {
        // Equal normalized titles have equal rank, so the one kept for each calendar is the
        // latest: of a weekly "Standup" on 3 and 10 May, 10 May stays.
        const QString key = k.title + QLatin1Char('|') + k.result->calendarID;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.push_back(*k.result);
    }
    return out;
}

} // namespace EventSearch
} // namespace brisvane

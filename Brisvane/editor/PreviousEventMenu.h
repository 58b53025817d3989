#pragma once

#include "core/Instant.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace brisvane {

// The texts and the query of the previous-event suggestions under a new event's title.
namespace previousevents {

// Rows the menu shows and the keyboard reaches; the list itself is kept whole.
inline constexpr int menuLimit = 8;

// The trimmed title to look up, or empty: only for a new event, while the title has focus,
// and not for the title that the last used suggestion gave (compared untrimmed).
QString query(const QString &title, bool isNewEvent, bool titleFocused, const std::optional<QString> &dismissedTitle);

// The length in hours and minutes, abbreviated, zero units left out ("1 hr, 30 mins" in en_GB);
// a negative length counts as none.
QString durationText(Instant start, Instant end, const QLocale &locale = QLocale());
// The duration, calendar name and location, the empty ones left out, joined by " · ".
QString detailLine(Instant start, Instant end, const QString &calendarName, const QString &location,
                   const QLocale &locale = QLocale());
// The error text of a failed lookup.
QString lookupFailureText(const QString &description);
// The menu's caption and accessible name, and a row's accessible name.
QString caption();
QString menuAccessibleName();
QString rowAccessibleName(const QString &title);

} // namespace previousevents

// The menu's state: the last lookup's answer, the keyboard highlight, the error and the
// dismissed title. `Suggestion` is the search's result type. Main thread only.
template <typename Suggestion>
class PreviousEventMenu
{
public:
    const std::vector<Suggestion> &suggestions() const { return m_suggestions; }
    int highlighted() const { return m_highlighted; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &dismissedTitle() const { return m_dismissedTitle; }
    int shownRows() const { return std::min<int>(previousevents::menuLimit, static_cast<int>(m_suggestions.size())); }
    // Shown while there is something to show for a live query.
    bool isShown(const QString &query) const { return !query.isEmpty() && !m_suggestions.empty(); }

    // Every lookup run starts here, whenever the query changes, to empty as well.
    void beginLookup()
    {
        m_suggestions.clear();
        m_error.reset();
        m_highlighted = 0;
    }
    void setAnswer(std::vector<Suggestion> suggestions) { m_suggestions = std::move(suggestions); }
    void setLookupFailure(const QString &description) { m_error = previousevents::lookupFailureText(description); }

    // Down and Up: handled only in the title field with suggestions to move through.
    bool highlightNext(bool titleFocused)
    {
        if (!titleFocused || m_suggestions.empty())
            return false;
        m_highlighted = std::min(m_highlighted + 1, shownRows() - 1);
        return true;
    }
    bool highlightPrevious(bool titleFocused)
    {
        if (!titleFocused || m_suggestions.empty())
            return false;
        m_highlighted = std::max(0, m_highlighted - 1);
        return true;
    }
    // Return without a modifier in the title field: the highlighted suggestion to use; none
    // leaves the press to the field (Ctrl+Return saves).
    std::optional<Suggestion> suggestionForReturn(bool titleFocused, bool hasModifier) const
    {
        if (hasModifier || !titleFocused || m_highlighted < 0 || m_highlighted >= static_cast<int>(m_suggestions.size()))
            return std::nullopt;
        return m_suggestions[static_cast<std::size_t>(m_highlighted)];
    }

    // A suggestion was used and gave a draft with this title: the menu closes and stays
    // closed for that title. The card then moves the focus to the time.
    void suggestionUsed(const QString &newTitle)
    {
        m_dismissedTitle = newTitle;
        m_suggestions.clear();
    }
    // Using it failed: the message shows, everything else stays.
    void suggestionFailed(const QString &description) { m_error = description; }

private:
    std::vector<Suggestion> m_suggestions;
    int m_highlighted = 0;
    std::optional<QString> m_error;
    std::optional<QString> m_dismissedTitle;
};

} // namespace brisvane

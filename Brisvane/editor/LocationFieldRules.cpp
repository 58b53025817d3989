/*
 * Decides how the location field's state changes on typing, key presses, a chosen suggestion and a
 * resolved place, without touching a widget or the lookup itself. The state is reduced to a
 * LocationRequest, and dismissedText is the shared marker that both silences completions for a
 * text and tells a text written here from a newly typed one.
 */
#include "editor/LocationFieldRules.h"

#include <QStringList>

namespace brisvane {

QString locationQuery(const LocationFieldState &state)
{
    if (!state.focused || state.readOnly || state.dismissedText == state.text)
        return {};
    return state.text.trimmed();
}

LocationRequest locationRequest(const LocationFieldState &state)
{
    // The chosen suggestion stays set after its place is applied, so the request still compares
    // equal and the lookup isn't started over.
    if (state.chosen)
        return {.kind = LocationRequest::Kind::place, .query = {}, .place = state.chosen->id};
    return {.kind = LocationRequest::Kind::query, .query = locationQuery(state), .place = {}};
}

LocationKeyDecision decideLocationKey(const LocationFieldState &state, int key, Qt::KeyboardModifiers modifiers, int count,
                                      bool resolving)
{
    using Action = LocationKeyDecision::Action;
    if (!state.focused || state.readOnly)
        return {};
    switch (key) {
    case Qt::Key_Down:
        // With 3 rows, -1 moves to 0 and 2 stays at 2: the mark stops at the last row instead of
        // wrapping.
        if (count > 0)
            return {.action = Action::highlight, .row = std::min(count - 1, state.highlighted + 1)};
        break;
    case Qt::Key_Up:
        if (count > 0)
            return {.action = Action::highlight, .row = std::max(0, state.highlighted - 1)};
        break;
    case Qt::Key_Return:
        // The mark may point past a list that has since shrunk, so it is checked against count.
        if (modifiers == Qt::NoModifier && state.highlighted >= 0 && state.highlighted < count)
            return {.action = Action::choose, .row = state.highlighted};
        break;
    case Qt::Key_Escape:
        if (count > 0 || resolving)
            return {.action = Action::dismiss, .row = -1};
        break;
    default: break;
    }
    return {};
}

QString chosenLocationText(const LocationSuggestion &suggestion)
{
    QStringList parts;
    for (const QString &part : {suggestion.title, suggestion.subtitle})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

void changeLocationText(LocationFieldState &state, const QString &text)
{
    state.text = text;
    if (!state.selectedPlace || state.selectedPlace->title != text)
        state.selectedPlace.reset();
    if (state.dismissedText != text)
        state.chosen.reset();
}

void chooseLocation(LocationFieldState &state, const LocationSuggestion &suggestion)
{
    const QString text = chosenLocationText(suggestion);
    state.dismissedText = text;
    // Cleared explicitly, since changeLocationText() would keep an earlier place whose title
    // equals the new text.
    state.selectedPlace.reset();
    changeLocationText(state, text);
    state.chosen = suggestion;
    state.focused = false;
}

void applyResolvedPlace(LocationFieldState &state, const EventPlace &place)
{
    // Must precede changeLocationText(), which would otherwise drop the chosen suggestion when the
    // resolved title differs from the suggestion's text.
    state.dismissedText = place.title;
    state.selectedPlace = place;
    changeLocationText(state, place.title);
}

void dismissLocationList(LocationFieldState &state)
{
    state.dismissedText = state.text;
    state.chosen.reset();
}

} // namespace brisvane

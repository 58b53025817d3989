#pragma once

#include "editor/EventPlace.h"
#include "editor/LocationSuggestion.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace brisvane {

// What the location field holds between redraws, beside its lookup.
struct LocationFieldState
{
    QString text;
    std::optional<EventPlace> selectedPlace;
    bool readOnly = false;
    bool focused = false;
    int highlighted = -1; // row of the suggestions the arrow keys marked; -1 for none
    // A text for which no suggestions are wanted: as it stood when a suggestion was chosen, a
    // place resolved or Escape dismissed the list.
    std::optional<QString> dismissedText;
    std::optional<LocationSuggestion> chosen; // being, or having been, resolved

    bool operator==(const LocationFieldState &) const = default;
};

// What the field's lookup works on: completions of a query, or the place of the chosen
// suggestion. A change of it starts the lookup over.
struct LocationRequest
{
    enum class Kind { query, place };
    Kind kind = Kind::query;
    QString query;
    QUuid place;

    bool operator==(const LocationRequest &) const = default;
};

// The trimmed text while suggestions are wanted (focused, editable, not dismissed), else empty.
QString locationQuery(const LocationFieldState &state);
LocationRequest locationRequest(const LocationFieldState &state);

// The answer to a key press while the field sees it.
struct LocationKeyDecision
{
    enum class Action {
        pass, // not handled: the text field and the card see the key
        highlight, // mark `row`
        choose, // choose the suggestion of `row`
        dismiss, // Escape: dismissLocationList(), then cancel the lookup
    };
    Action action = Action::pass;
    int row = -1;

    bool operator==(const LocationKeyDecision &) const = default;
};

// Down, Up, Return and Escape over `count` suggestions; a read-only field handles none.
LocationKeyDecision decideLocationKey(const LocationFieldState &state, int key, Qt::KeyboardModifiers modifiers, int count,
                                      bool resolving);

// The text a chosen suggestion puts into the field: title and subtitle, either left out when
// empty, joined by ", ".
QString chosenLocationText(const LocationSuggestion &suggestion);

// A new text, by anyone: drops a place whose title no longer matches, and the chosen
// suggestion unless the text is the one that choosing or resolving wrote.
void changeLocationText(LocationFieldState &state, const QString &text);
// A row chosen: its text goes into the field, to be resolved; the field gives up focus.
void chooseLocation(LocationFieldState &state, const LocationSuggestion &suggestion);
// The chosen suggestion's place came back for an unchanged text.
void applyResolvedPlace(LocationFieldState &state, const EventPlace &place);
// Escape: no suggestions for the text as it stands, and the chosen suggestion forgotten.
void dismissLocationList(LocationFieldState &state);

} // namespace brisvane

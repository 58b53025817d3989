#pragma once

#include "editor/EventEditChoices.h"

#include <QString>
#include <vector>

// The card's bottom bar and its delete question.
namespace brisvane::editoractions {

// What the bar shows for a draft.
struct BarState
{
    QString dismissLabel; // "Close" for a read-only draft, else "Cancel"
    bool showsDelete = false; // an existing editable event
    bool showsSave = false; // every editable draft
    QString saveLabel; // "Add Event" or "Save Event"
    bool canSave = false; // there is a calendar to save to

    bool operator==(const BarState &) const = default;
};

BarState barState(bool isReadOnly, bool isExistingEvent, bool hasCalendars);

inline constexpr char kDeleteTitle[] = "Delete event?";

// One destructive button of the question; the cancel button follows them.
struct DeleteChoice
{
    QString label;
    OccurrenceScope scope = OccurrenceScope::thisEvent;

    bool operator==(const DeleteChoice &) const = default;
};

std::vector<DeleteChoice> deleteChoices(bool isRecurring);
QString deleteMessage(bool isRecurring, const QString &calendarName);

} // namespace brisvane::editoractions

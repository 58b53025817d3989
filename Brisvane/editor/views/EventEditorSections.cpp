#include "editor/views/EventEditorState.h"

using namespace brisvane;

// The sections see the draft as it is after every change, whoever made it.
void EventEditorState::pushSections()
{
    const auto calendar = selectedCalendar();
    AdvancedFieldsModel::Inputs inputs;
    inputs.edit = m_draft.advancedEdit;
    inputs.metadata = m_draft.advancedMetadata;
    inputs.occurrenceScope = m_draft.occurrenceScope;
    inputs.isExistingEvent = isExistingEvent();
    inputs.isReadOnly = m_draft.isReadOnly;
    if (calendar)
        inputs.supportedAvailabilities = calendar->supportedEventAvailabilities;
    inputs.startDate = m_draft.startDate;
    m_advanced.setInputs(inputs);
}

// A changed zone choice or chosen zone keeps an all-day event on its days, but only while the
// time section is there to see it.
void EventEditorState::advancedEdited()
{
    const AdvancedEventEdit &after = m_advanced.edit();
    if (after == m_draft.advancedEdit && m_advanced.occurrenceScope() == m_draft.occurrenceScope)
        return;
    const EditorZoneInputs zoneBefore{m_draft.advancedEdit.timeZoneChoice, m_draft.advancedMetadata.timeZoneIdentifier,
                                      m_draft.advancedEdit.timeZoneIdentifier};
    const EditorZoneInputs zoneAfter{after.timeZoneChoice, m_draft.advancedMetadata.timeZoneIdentifier, after.timeZoneIdentifier};
    edit([&](EventDraft &d) {
        d.advancedEdit = after;
        d.occurrenceScope = m_advanced.occurrenceScope();
        if (m_expanded) {
            EditorDates dates{d.startDate, d.endDate, d.isAllDay};
            editortime::zoneInputsChanged(dates, d.advancedEdit.repeatEndDate, zoneBefore, zoneAfter, systemZone());
            d.startDate = dates.start;
            d.endDate = dates.end;
        }
    });
}

#include "editor/views/EventEditorModel.h"

#include <QScopedValueRollback>

using namespace brisvane;

namespace {

// Until the host gives the card its place search, lookups say the service is unavailable.
class NoPlaceSearch final : public PlaceSearch
{
public:
    QCoro::Task<Result<Suggestions, PlaceSearchFailure>> complete(QString) override
    {
        co_return Result<Suggestions, PlaceSearchFailure>::failure(PlaceSearchFailure{PlaceSearchError::unavailable});
    }
    QCoro::Task<Result<PlaceLocation, PlaceSearchFailure>> resolve(QString) override
    {
        co_return Result<PlaceLocation, PlaceSearchFailure>::failure(PlaceSearchFailure{PlaceSearchError::unavailable});
    }
    void cancel() override {}
};

} // namespace

std::shared_ptr<PlaceSearch> EventEditorModel::noPlaceSearch() { return std::make_shared<NoPlaceSearch>(); }

// The sections see the draft as it is after every change, whoever made it.
void EventEditorModel::pushSections()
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

    {
        // The field's echo of what it is given is no edit of the user's.
        const QScopedValueRollback pushing(m_pushingSections, true);
        m_location->setReadOnly(m_draft.isReadOnly);
        m_location->setSelectedPlace(m_draft.selectedPlace);
        m_location->setText(m_draft.location);
    }
}

void EventEditorModel::setPlaceSearch(std::shared_ptr<PlaceSearch> search, std::unique_ptr<DebounceTimer> timer)
{
    if (m_location)
        m_location->disappear();
    m_location = std::make_unique<LocationFieldModel>(std::move(search), std::move(timer));
    connect(m_location.get(), &LocationFieldModel::valueChanged, this, &EventEditorModel::locationEdited);
    pushSections();
    Q_EMIT locationChanged();
}

// The field's text and chosen place, typed or resolved, go into the draft.
void EventEditorModel::locationEdited()
{
    if (m_pushingSections)
        return;
    if (m_location->text() == m_draft.location && m_location->selectedPlace() == m_draft.selectedPlace)
        return;
    const QString text = m_location->text();
    const auto place = m_location->selectedPlace();
    edit([&](EventDraft &d) {
        d.location = text;
        d.selectedPlace = place;
    });
}

// A changed zone choice or chosen zone keeps an all-day event on its days, but only while the
// time section is there to see it.
void EventEditorModel::advancedEdited()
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

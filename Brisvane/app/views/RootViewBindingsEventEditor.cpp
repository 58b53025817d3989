/*
 * Joins the event card to the root's creation flow in both directions. Wiring hands the card its
 * calendars, place search and suggestion callbacks; after that, the flow's state changes are
 * pushed into the card, and the card's edits and requests go back to the flow. Nothing is
 * connected until both the card and the root are set.
 */
#include "RootViewBindings.h"

#include "app/shell/BrisvaneRootModel.h"
#include "calendars/BrisvaneModel.h"
#include "editor/views/EventEditorModel.h"

using namespace brisvane;

EventEditorModel *RootViewBindings::eventEditor() const { return m_eventEditor; }

void RootViewBindings::setEventEditor(EventEditorModel *editor)
{
    if (m_eventEditor == editor)
        return;
    m_eventEditor = editor;
    wireEventEditor();
    Q_EMIT eventEditorChanged();
}

void RootViewBindings::wireEventEditor()
{
    // Old links go first, even when the card or root is null, so a replaced card can no longer
    // change the flow's draft.
    dropAll(m_eventEditorConnections);
    if (!m_eventEditor || !m_root)
        return;
    CreationFlow *flow = &m_root->creation();
    EventEditorModel *card = m_eventEditor;
    QPointer<BrisvaneModel> model = &m_root->model();
    card->setCalendars(model->eventCalendars());
    card->setPlaceSearch(m_root->makePlaceSearch());
    // The callbacks hold a guarded pointer because the card may keep them past the model's life;
    // they then answer with an empty failure.
    card->setSuggestionSource(
        [model](QString query, std::stop_token stop) -> QCoro::Task<EventEditorModel::Suggestions> {
            if (!model)
                co_return EventEditorModel::Suggestions::failure(QString());
            auto lookup = model->titleSuggestions(std::move(query), std::move(stop));
            co_return co_await std::move(lookup);
        },
        [model](const EventSearchResult &result, const EventDraft &draft) -> Result<EventDraft, QString> {
            if (!model)
                return Result<EventDraft, QString>::failure(QString());
            auto reused = model->reuseSuggestion(result, draft);
            if (!reused.ok())
                return Result<EventDraft, QString>::failure(reused.error().localizedDescription());
            return std::move(reused.value());
        });
    // The first push comes before draftChanged is connected, so filling the card here cannot write
    // back into the flow.
    pushEventDraft();
    m_eventEditorConnections << connect(flow, &CreationFlow::stateChanged, this, &RootViewBindings::pushEventDraft);
    // With the flow as context object, the link ends when either the flow or the card goes, so the
    // captured raw pointers stay valid.
    m_eventEditorConnections << connect(card, &EventEditorModel::draftChanged, flow,
                                        [flow, card] { flow->updateEventDraft(card->draft()); });
    m_eventEditorConnections << connect(card, &EventEditorModel::expandedChanged, flow,
                                        [flow, card] { flow->setAddEventExpanded(card->isExpanded()); });
    m_eventEditorConnections << connect(card, &EventEditorModel::saveRequested, flow, &CreationFlow::saveDraft);
    m_eventEditorConnections << connect(card, &EventEditorModel::cancelRequested, flow, &CreationFlow::dismissAddEvent);
    m_eventEditorConnections << connect(card, &EventEditorModel::deleteRequested, flow, &CreationFlow::deleteDraft);
}

void RootViewBindings::pushEventDraft()
{
    if (!m_eventEditor || !m_root)
        return;
    const CreationFlow &flow = m_root->creation();
    // With no draft in the flow the card keeps its last one, while the expansion and error text
    // are still updated.
    if (const auto &draft = flow.addEventDraft())
        m_eventEditor->setDraft(*draft);
    m_eventEditor->setExpanded(flow.addEventExpanded());
    m_eventEditor->setErrorMessage(flow.addEventError());
}

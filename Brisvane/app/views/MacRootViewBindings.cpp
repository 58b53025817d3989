/*
 * Connects the view models of a window to its root in both directions: the root's weather, story
 * and calendar objects are handed to the views, and the views' requests become calls on the root
 * or its creation flow. The root and the views may be set in whatever order; each setter stores
 * its pointer and reruns the wiring concerned, which does its work once both ends are there. Each
 * wiring step has its own connection list, so it can be rerun without linking a signal twice.
 */
#include "MacRootViewBindings.h"

#include "app/shell/BrisvaneMacRootState.h"
#include "calendars/views/MacReminderEditorState.h"
#include "calendars/views/MacSearchPanelState.h"
#include "month/views/MacMonthGridModel.h"
#include "schedule/views/MacScheduleSurface.h"

using namespace brisvane;

namespace {
// Cuts the links of one wiring step and empties its list. Qt has already cut a link whose sender
// or receiver is gone, so this also works after either end was destroyed.
void dropAll(QList<QMetaObject::Connection> &connections)
{
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}
} // namespace

QObject *MacRootViewBindings::root() const { return m_root; }
QObject *MacRootViewBindings::monthGrid() const { return m_grid; }
QObject *MacRootViewBindings::scheduleSurface() const { return m_schedule; }
QObject *MacRootViewBindings::searchPanel() const { return m_search; }
QObject *MacRootViewBindings::reminderEditor() const { return m_editor; }

void MacRootViewBindings::setRoot(QObject *root)
{
    // An object of another type casts to null and so counts as clearing the root; the other
    // setters do the same.
    auto *state = qobject_cast<BrisvaneMacRootState *>(root);
    if (m_root == state)
        return;
    m_root = state;
    // Every step uses the root, so a new one reruns all four.
    wireMonthGrid();
    wireScheduleSurface();
    wireSearchPanel();
    wireReminderEditor();
    Q_EMIT rootChanged();
}

void MacRootViewBindings::setMonthGrid(QObject *grid)
{
    auto *model = qobject_cast<MacMonthGridModel *>(grid);
    if (m_grid == model)
        return;
    m_grid = model;
    wireMonthGrid();
    Q_EMIT monthGridChanged();
}

void MacRootViewBindings::setScheduleSurface(QObject *surface)
{
    auto *schedule = qobject_cast<MacScheduleSurface *>(surface);
    if (m_schedule == schedule)
        return;
    m_schedule = schedule;
    wireScheduleSurface();
    Q_EMIT scheduleSurfaceChanged();
}

void MacRootViewBindings::setSearchPanel(QObject *panel)
{
    auto *search = qobject_cast<MacSearchPanelState *>(panel);
    if (m_search == search)
        return;
    m_search = search;
    wireSearchPanel();
    Q_EMIT searchPanelChanged();
}

void MacRootViewBindings::setReminderEditor(QObject *editor)
{
    auto *state = qobject_cast<MacReminderEditorState *>(editor);
    if (m_editor == state)
        return;
    m_editor = state;
    wireReminderEditor();
    Q_EMIT reminderEditorChanged();
}

void MacRootViewBindings::wireMonthGrid()
{
    // Dropped before the check, so that clearing the grid or the root also ends the old links.
    dropAll(m_gridConnections);
    if (!m_grid || !m_root)
        return;
    m_grid->setWeatherSource(&m_root->ambientModel());
    m_grid->setLoreOpener(&m_root->story());
    // The lambdas hold a plain pointer; root is also the context object, so Qt cuts the link when
    // it is destroyed.
    BrisvaneMacRootState *root = m_root;
    m_gridConnections << connect(m_grid, &MacMonthGridModel::openDayRequested, root,
                                 [root](const QDateTime &day) { root->openDay(fromDateTime(day)); });
    m_gridConnections << connect(m_grid, &MacMonthGridModel::addEventRequested, root,
                                 [root](const QDateTime &day) { root->addEventOnDay(fromDateTime(day)); });
}

void MacRootViewBindings::wireScheduleSurface()
{
    dropAll(m_scheduleConnections);
    if (!m_schedule || !m_root)
        return;
    m_schedule->setWeatherSource(&m_root->ambientModel());
    m_schedule->setLoreOpener(&m_root->story());
    BrisvaneMacRootState *root = m_root;
    m_scheduleConnections << connect(m_schedule, &MacScheduleSurface::openEventRequested, root,
                                     [root](const QVariant &event, const QString &) {
                                         // The event comes as a QVariant; one that cannot become a
                                         // MacCalendarEvent is ignored.
                                         if (event.canConvert<MacCalendarEvent>())
                                             root->creation().openEvent(qvariant_cast<MacCalendarEvent>(event));
                                     });
    m_scheduleConnections << connect(m_schedule, &MacScheduleSurface::addEventRequested, root,
                                     [root](const QDateTime &start) { root->addEventAt(fromDateTime(start)); });
}

void MacRootViewBindings::wireSearchPanel()
{
    dropAll(m_searchConnections);
    if (!m_search || !m_root)
        return;
    BrisvaneMacRootState *root = m_root;
    m_searchConnections << connect(m_search, &MacSearchPanelState::closeRequested, root, [root] { root->closeSearch(); });
    m_searchConnections << connect(m_search, &MacSearchPanelState::resultSelected, root,
                                   [root](const MacEventSearchResult &result) { root->chooseSearchResult(result); });
}

void MacRootViewBindings::wireReminderEditor()
{
    dropAll(m_editorConnections);
    if (!m_editor || !m_root)
        return;
    MacCreationFlow *flow = &m_root->creation();
    MacReminderEditorState *editor = m_editor;
    editor->setCalendar(m_root->model().calendar());
    editor->setCalendars(m_root->model().writableReminderCalendars());
    // Filled before the links below exist, so this first push is not sent back to the flow as an
    // edit.
    pushReminderDraft();
    m_editorConnections << connect(flow, &MacCreationFlow::reminderDraftChanged, this, &MacRootViewBindings::pushReminderDraft);
    m_editorConnections << connect(flow, &MacCreationFlow::stateChanged, editor,
                                   [flow, editor] { editor->setErrorMessage(flow->addEventError()); });
    m_editorConnections << connect(editor, &MacReminderEditorState::draftChanged, flow,
                                   [flow, editor] { flow->updateReminderDraft(editor->draft()); });
    m_editorConnections << connect(editor, &MacReminderEditorState::saveRequested, flow, &MacCreationFlow::saveReminderDraft);
    m_editorConnections << connect(editor, &MacReminderEditorState::cancelRequested, flow, &MacCreationFlow::dismissAddEvent);
}

void MacRootViewBindings::pushReminderDraft()
{
    if (!m_editor || !m_root)
        return;
    const auto &draft = m_root->creation().addReminderDraft();
    // The comparison ends the round trip: an edit goes from the form to the flow, and if the flow
    // then announces it, the form already holds an equal draft and is left alone. With no draft in
    // the flow the form keeps what it shows.
    if (draft && !(m_editor->draft() == *draft))
        m_editor->setDraft(*draft);
    // The error is refreshed even when the draft was not pushed.
    m_editor->setErrorMessage(m_root->creation().addEventError());
}

/*
 * Joins the window's root to its month grid, day schedule, year wheel, search panel and reminder
 * form, and decides when the first content may be shown. Setters may come in any order; each
 * stores its pointer and reruns the wiring that depends on it. Startup is a separate path: model,
 * surface and grid size are watched until checkContentReady finds all it needs, rebuilds the grid
 * if the month is shown, and marks the root ready. Reminder drafts travel both ways between form
 * and creation flow, with an equality test to stop the echo.
 */
#include "RootViewBindings.h"

#include "app/shell/BrisvaneRootModel.h"
#include "calendars/views/ReminderEditorModel.h"
#include "calendars/views/SearchPanelModel.h"
#include "month/views/MonthGridModel.h"
#include "schedule/views/ScheduleSurface.h"

using namespace brisvane;

// Cuts the links made by an earlier run, so wiring again cannot make one signal call its handler
// twice.
void RootViewBindings::dropAll(QList<QMetaObject::Connection> &connections)
{
    for (const auto &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}

BrisvaneRootModel *RootViewBindings::root() const { return m_root; }
MonthGridModel *RootViewBindings::monthGrid() const { return m_grid; }
ScheduleSurface *RootViewBindings::scheduleSurface() const { return m_schedule; }
YearWheelScene *RootViewBindings::yearWheel() const { return m_yearWheel; }
SearchPanelModel *RootViewBindings::searchPanel() const { return m_search; }
ReminderEditorModel *RootViewBindings::reminderEditor() const { return m_editor; }

void RootViewBindings::setRoot(BrisvaneRootModel *root)
{
    if (m_root == root)
        return;
    m_root = root;
    wireStartup();
    wireMonthGrid();
    wireScheduleSurface();
    wireYearWheel();
    wireSearchPanel();
    wireReminderEditor();
    wireEventEditor();
    Q_EMIT rootChanged();
}

void RootViewBindings::setMonthGrid(MonthGridModel *model)
{
    if (m_grid == model)
        return;
    m_grid = model;
    // The startup check reads the grid's size, so a new grid has to be watched and tested too.
    wireStartup();
    wireMonthGrid();
    Q_EMIT monthGridChanged();
}

void RootViewBindings::setScheduleSurface(ScheduleSurface *schedule)
{
    if (m_schedule == schedule)
        return;
    m_schedule = schedule;
    wireScheduleSurface();
    Q_EMIT scheduleSurfaceChanged();
}

void RootViewBindings::setYearWheel(YearWheelScene *wheel)
{
    if (m_yearWheel == wheel)
        return;
    m_yearWheel = wheel;
    wireYearWheel();
    Q_EMIT yearWheelChanged();
}

void RootViewBindings::setSearchPanel(SearchPanelModel *search)
{
    if (m_search == search)
        return;
    m_search = search;
    wireSearchPanel();
    Q_EMIT searchPanelChanged();
}

void RootViewBindings::setReminderEditor(ReminderEditorModel *state)
{
    if (m_editor == state)
        return;
    m_editor = state;
    wireReminderEditor();
    Q_EMIT reminderEditorChanged();
}

void RootViewBindings::wireMonthGrid()
{
    dropAll(m_gridConnections);
    if (!m_grid || !m_root)
        return;
    m_grid->setWeatherSource(&m_root->ambientModel());
    m_grid->setLoreOpener(&m_root->story());
    BrisvaneRootModel *root = m_root;
    MonthGridModel *grid = m_grid;
    // ambientModel() is asked again on each weatherChanged, so the grid does not depend on the
    // object it was given above.
    m_gridConnections << connect(root, &BrisvaneRootModel::weatherChanged, grid,
                                 [root, grid] { grid->setWeatherSource(&root->ambientModel()); });
    m_gridConnections << connect(m_grid, &MonthGridModel::openDayRequested, root,
                                 [root](const QDateTime &day) { root->openDay(fromDateTime(day)); });
    m_gridConnections << connect(m_grid, &MonthGridModel::addEventRequested, root,
                                 [root](const QDateTime &day) { root->addEventOnDay(fromDateTime(day)); });
}

// Watches for the moment the first content can be shown. Once the root is ready there is nothing
// left to wait for, and the old links are dropped without making new ones.
void RootViewBindings::wireStartup()
{
    dropAll(m_startupConnections);
    if (!m_root || m_root->contentReady())
        return;
    const auto check = [this] { checkContentReady(); };
    // Three signals lead to the same check, as the model, the surface or the grid size can be the
    // last condition to come true.
    m_startupConnections << connect(&m_root->model(), &BrisvaneModel::startupLoadedChanged, this, check);
    // Shown before the model had its lunation (it took too long): the grid draws what there is.
    m_startupConnections << connect(m_root, &BrisvaneRootModel::contentReadyChanged, this, [this] {
        if (m_grid && m_grid->revision() == 0)
            m_grid->rebuildNow();
    });
    m_startupConnections << connect(m_root, &BrisvaneRootModel::surfaceChanged, this, check);
    if (m_grid)
        m_startupConnections << connect(m_grid, &MonthGridModel::gridSizeChanged, this, check);
    // The conditions may already hold, in which case none of these signals need come.
    checkContentReady();
}

void RootViewBindings::checkContentReady()
{
    // May run many times before it succeeds: while the model is still loading, the return leaves
    // the startup links in place, so the next signal retries.
    if (!m_root || m_root->contentReady() || !m_root->model().startupLoaded())
        return;
    // Only the month surface has to wait for a layout. On another surface a loaded model is
    // enough, even without a grid.
    if (m_root->viewSurface() == BrisvaneRootModel::Surface::Month) {
        if (!m_grid || m_grid->gridSize().isEmpty())
            return; // not laid out yet
        // At once, not on the grid's next turn: the frame waiting for it is the first one.
        m_grid->rebuildNow();
    }
    // Dropped before setContentReady, so the contentReadyChanged handler of wireStartup does not
    // run for a window made ready here; it serves the case where the root becomes ready by another
    // way.
    dropAll(m_startupConnections);
    m_root->setContentReady();
}

void RootViewBindings::wireScheduleSurface()
{
    dropAll(m_scheduleConnections);
    if (!m_schedule || !m_root)
        return;
    m_schedule->setWeatherSource(&m_root->ambientModel());
    m_schedule->setLoreOpener(&m_root->story());
    BrisvaneRootModel *root = m_root;
    m_scheduleConnections << connect(root, &BrisvaneRootModel::weatherChanged, m_schedule, &ScheduleSurface::reloadWeather);
    m_scheduleConnections << connect(m_schedule, &ScheduleSurface::openEventRequested, root,
                                     [root](const QVariant &event, const QString &) {
                                         if (event.canConvert<CalendarEvent>())
                                             root->creation().openEvent(qvariant_cast<CalendarEvent>(event));
                                     });
    m_scheduleConnections << connect(m_schedule, &ScheduleSurface::addEventRequested, root,
                                     [root](const QDateTime &start) { root->addEventAt(fromDateTime(start)); });
}

void RootViewBindings::wireYearWheel()
{
    // Only pointers are handed over and no signal is connected, so this step has no list to drop.
    if (m_yearWheel && m_root) {
        m_yearWheel->setLoreOpener(&m_root->story());
        m_yearWheel->setLoreLookup(&m_root->story().lookup());
    }
}

void RootViewBindings::wireSearchPanel()
{
    dropAll(m_searchConnections);
    if (!m_search || !m_root)
        return;
    BrisvaneRootModel *root = m_root;
    m_searchConnections << connect(m_search, &SearchPanelModel::closeRequested, root, [root] { root->closeSearch(); });
    m_searchConnections << connect(m_search, &SearchPanelModel::resultSelected, root,
                                   [root](const EventSearchResult &result) { root->chooseSearchResult(result); });
}

void RootViewBindings::wireReminderEditor()
{
    dropAll(m_editorConnections);
    if (!m_editor || !m_root)
        return;
    CreationFlow *flow = &m_root->creation();
    ReminderEditorModel *editor = m_editor;
    editor->setCalendar(m_root->model().calendar());
    editor->setCalendars(m_root->model().writableReminderCalendars());
    // Done before connecting, so that filling the form is not reported back as a user's edit.
    pushReminderDraft();
    m_editorConnections << connect(flow, &CreationFlow::reminderDraftChanged, this, &RootViewBindings::pushReminderDraft);
    m_editorConnections << connect(flow, &CreationFlow::stateChanged, editor,
                                   [flow, editor] { editor->setErrorMessage(flow->addEventError()); });
    m_editorConnections << connect(editor, &ReminderEditorModel::draftChanged, flow,
                                   [flow, editor] { flow->updateReminderDraft(editor->draft()); });
    m_editorConnections << connect(editor, &ReminderEditorModel::saveRequested, flow, &CreationFlow::saveReminderDraft);
    m_editorConnections << connect(editor, &ReminderEditorModel::cancelRequested, flow, &CreationFlow::dismissAddEvent);
}

void RootViewBindings::pushReminderDraft()
{
    if (!m_editor || !m_root)
        return;
    const auto &draft = m_root->creation().addReminderDraft();
    // An equal draft is not set again. When a typed title reaches the flow and comes back as
    // reminderDraftChanged, both sides match and the loop stops after one round.
    if (draft && !(m_editor->draft() == *draft))
        m_editor->setDraft(*draft);
    m_editor->setErrorMessage(m_root->creation().addEventError());
}

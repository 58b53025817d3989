/*
 * Lists the model's incoming invitations and asks the workspace to open the calendar application
 * that answers them, keeping an error text when that fails. The rows are rebuilt in
 * updateInvitations, which runs from setModel and on the model's signal; refresh and
 * connectCalendars only call the model and leave the rows alone.
 */
#include "calendars/views/InvitationInboxState.h"
#include "calendars/ModelBinding.h"

using namespace brisvane;

InvitationInboxState::InvitationInboxState(QObject *parent)
    : QObject(parent)
{
}

void InvitationInboxState::setModel(brisvane::BrisvaneModel *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    if (m_model) {
        connect(m_model, &BrisvaneModel::incomingInvitationsChanged, this, &InvitationInboxState::updateInvitations);
        connect(m_model, &BrisvaneModel::eventAuthorizationChanged, this, &InvitationInboxState::accessChanged);
    }
    // The rows are replaced before the two signals, so listeners never find the former model's
    // invitations.
    updateInvitations();
    Q_EMIT accessChanged();
    Q_EMIT modelChanged();
}

Workspace *InvitationInboxState::workspace() const
{
    // Falls back to the shared workspace when none was given or the given one has been destroyed.
    return m_workspace ? m_workspace.data() : &Workspace::shared();
}

void InvitationInboxState::setWorkspace(Workspace *workspace)
{
    if (workspace == m_workspace)
        return;
    m_workspace = workspace;
    Q_EMIT workspaceChanged();
}

void InvitationInboxState::updateInvitations()
{
    if (m_model)
        m_invitations.setInvitations(m_model->incomingInvitations(), m_model->calendar());
    else
        m_invitations.setInvitations({}, CivilCalendar::current());
}

void InvitationInboxState::refresh()
{
    if (m_model)
        m_model->refreshInvitations();
}

void InvitationInboxState::connectCalendars()
{
    QPointer<BrisvaneModel> model = m_model;
    m_tasks.start([model]() -> QCoro::Task<> {
        if (!model)
            co_return;
        co_await model->requestCalendarAccess();
        // The model can disappear during the await, so the weak pointer is tested a second time
        // before use.
        if (model)
            model->refreshInvitations();
    });
}

void InvitationInboxState::openAppleCalendar()
{
    Workspace *target = workspace();
    // The workspace answers at once: false when no application stands in for the calendar.
    if (!target->openApplication(QStringLiteral("com.apple.iCal"))) {
        setHandoffError(QStringLiteral("Apple Calendar could not be found."));
        return;
    }
    // A successful opening clears the message of an earlier failed one.
    setHandoffError(std::nullopt);
}

void InvitationInboxState::setHandoffError(std::optional<QString> error)
{
    if (error == m_handoffError)
        return;
    m_handoffError = std::move(error);
    Q_EMIT handoffErrorChanged();
}

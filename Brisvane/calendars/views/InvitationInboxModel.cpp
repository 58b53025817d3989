/*
 * Fills the inbox rows from the model and hands answering over to the program the workspace names
 * for one fixed application identifier. That name is cached in m_calendarProgram and looked up
 * again at construction, on a new workspace, on refresh and after a failed hand-off. The footer
 * and button texts are derived from it and share its change signal.
 */
#include "calendars/views/InvitationInboxModel.h"
#include "calendars/ModelBinding.h"

using namespace brisvane;

namespace {

// The application the desktop's calendar program stands in for.
const QString kCalendarApplication = QStringLiteral("com.apple.iCal");

} // namespace

InvitationInboxModel::InvitationInboxModel(QObject *parent)
    : QObject(parent)
{
    updateCalendarProgram();
}

void InvitationInboxModel::setModel(brisvane::BrisvaneModel *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    if (m_model) {
        connect(m_model, &BrisvaneModel::incomingInvitationsChanged, this, &InvitationInboxModel::updateInvitations);
        // Signal to signal is enough here, because the access getters read the model on each call
        // and nothing is cached.
        connect(m_model, &BrisvaneModel::eventAuthorizationChanged, this, &InvitationInboxModel::accessChanged);
    }
    updateInvitations();
    Q_EMIT accessChanged();
    Q_EMIT modelChanged();
}

// The QPointer turns null when a given workspace is destroyed, and the shared one takes over.
Workspace *InvitationInboxModel::workspace() const { return m_workspace ? m_workspace.data() : &Workspace::shared(); }

void InvitationInboxModel::setWorkspace(Workspace *workspace)
{
    // Compares the stored pointer, not workspace(), so passing the shared workspace explicitly
    // after none was given still counts as a change.
    if (workspace == m_workspace)
        return;
    m_workspace = workspace;
    // Looked up before workspaceChanged, so its listeners already read the new program name.
    updateCalendarProgram();
    Q_EMIT workspaceChanged();
}

void InvitationInboxModel::updateCalendarProgram()
{
    const QString program = workspace()->applicationName(kCalendarApplication);
    if (program == m_calendarProgram)
        return;
    m_calendarProgram = program;
    Q_EMIT calendarProgramChanged();
}

QString InvitationInboxModel::footerText() const
{
    if (m_calendarProgram.isEmpty())
        return QStringLiteral("Brisvane cannot answer invitations itself, and this computer has no calendar program set up "
                              "to answer them.");
    return QStringLiteral("Respond to invitations in %1.").arg(m_calendarProgram);
}

QString InvitationInboxModel::openButtonText() const
{
    return m_calendarProgram.isEmpty() ? QString() : QStringLiteral("Open %1 to respond").arg(m_calendarProgram);
}

void InvitationInboxModel::updateInvitations()
{
    if (m_model)
        m_invitations.setInvitations(m_model->incomingInvitations(), m_model->calendar());
    else
        m_invitations.setInvitations({}, CivilCalendar::current());
}

void InvitationInboxModel::refresh()
{
    updateCalendarProgram();
    if (m_model)
        m_model->refreshInvitations();
}

void InvitationInboxModel::connectCalendars()
{
    QPointer<BrisvaneModel> model = m_model;
    m_tasks.start([model]() -> QCoro::Task<> {
        if (!model)
            co_return;
        co_await model->requestCalendarAccess();
        // The model is checked again because it may have been destroyed while the request was
        // suspended. The refresh does not depend on the answer.
        if (model)
            model->refreshInvitations();
    });
}

void InvitationInboxModel::openCalendarProgram()
{
    // The workspace answers at once: false when the program is gone or would not start.
    if (!workspace()->openApplication(kCalendarApplication)) {
        // The cached name may date from the last refresh, so it is renewed before it decides
        // between no message and an error.
        updateCalendarProgram();
        // A program gone meanwhile takes its button away, and the line under the list says so.
        if (m_calendarProgram.isEmpty())
            setHandoffError(std::nullopt);
        else
            setHandoffError(QStringLiteral("%1 could not be opened.").arg(m_calendarProgram));
        return;
    }
    setHandoffError(std::nullopt);
}

void InvitationInboxModel::setHandoffError(std::optional<QString> error)
{
    // No error and an empty text are different values here. The same failure twice in a row emits
    // the signal once.
    if (error == m_handoffError)
        return;
    m_handoffError = std::move(error);
    Q_EMIT handoffErrorChanged();
}

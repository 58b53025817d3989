#pragma once

#include "calendars/BrisvaneModel.h"
#include "calendars/views/InvitationListModel.h"
#include "core/ViewTasks.h"
#include "platform/workspace/Workspace.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The invitations inbox over the window's calendar model: the pending invitations, the
// access prompt and the hand-off to the desktop's calendar program, which answers them; where
// the desktop has none, the inbox says that Brisvane cannot answer them itself. A new one for
// every showing, so an earlier hand-off message is not carried over.
class InvitationInboxModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    // The workspace the hand-off goes through; the desktop's when none is given.
    Q_PROPERTY(brisvane::Workspace *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY accessChanged)
    Q_PROPERTY(QString authorizationLabel READ authorizationLabel NOTIFY accessChanged)
    Q_PROPERTY(InvitationListModel *invitations READ invitations CONSTANT)
    // What the desktop calls its calendar program; empty when it has none.
    Q_PROPERTY(QString calendarProgram READ calendarProgram NOTIFY calendarProgramChanged)
    // The line under the list, and the hand-off button's text (empty: no button).
    Q_PROPERTY(QString footerText READ footerText NOTIFY calendarProgramChanged)
    Q_PROPERTY(QString openButtonText READ openButtonText NOTIFY calendarProgramChanged)
    Q_PROPERTY(bool hasHandoffError READ hasHandoffError NOTIFY handoffErrorChanged)
    Q_PROPERTY(QString handoffError READ handoffError NOTIFY handoffErrorChanged)

public:
    explicit InvitationInboxModel(QObject *parent = nullptr);

    brisvane::BrisvaneModel *model() const { return m_model; }
    void setModel(brisvane::BrisvaneModel *model);
    brisvane::Workspace *workspace() const;
    void setWorkspace(brisvane::Workspace *workspace);
    bool hasCalendarAccess() const { return m_model && m_model->hasCalendarAccess(); }
    QString authorizationLabel() const { return m_model ? m_model->authorizationLabel() : QString(); }
    InvitationListModel *invitations() { return &m_invitations; }
    QString calendarProgram() const { return m_calendarProgram; }
    QString footerText() const;
    QString openButtonText() const;
    bool hasHandoffError() const { return m_handoffError.has_value(); }
    QString handoffError() const { return m_handoffError.value_or(QString()); }

    // The inbox was shown: the list is rebuilt from the store once, and the desktop asked
    // for its calendar program.
    Q_INVOKABLE void refresh();
    // "Connect calendars": asks for full access to events, then rebuilds the list.
    Q_INVOKABLE void connectCalendars();
    // "Open <calendar program> to respond".
    Q_INVOKABLE void openCalendarProgram();

Q_SIGNALS:
    void modelChanged();
    void workspaceChanged();
    void accessChanged();
    void handoffErrorChanged();
    void calendarProgramChanged();

private:
    void updateInvitations();
    void setHandoffError(std::optional<QString> error);
    void updateCalendarProgram();

    QPointer<brisvane::BrisvaneModel> m_model;
    QPointer<brisvane::Workspace> m_workspace;
    InvitationListModel m_invitations;
    std::optional<QString> m_handoffError;
    QString m_calendarProgram;
    brisvane::ViewTasks m_tasks;
};

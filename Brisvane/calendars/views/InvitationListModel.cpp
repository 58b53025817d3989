/*
 * Holds the inbox rows as a flat list, each an invitation with its date text already written.
 * setInvitations replaces the whole list in one model reset, and data only reads from it.
 */
#include "calendars/views/InvitationListModel.h"

#include "editor/EventTextFormat.h"

using namespace brisvane;

QString brisvane::invitationDateText(Instant start, const CivilCalendar &calendar)
{
    return eventtext::mediumDateShortTime(start, calendar.timeZone());
}

void InvitationListModel::setInvitations(const QList<CalendarInvitation> &invitations, const CivilCalendar &calendar)
{
    beginResetModel();
    m_rows.clear();
    // The date text is made once here, so a changed zone or locale shows only after the next
    // setInvitations.
    for (const CalendarInvitation &invitation : invitations)
        m_rows.append({invitation, invitationDateText(invitation.start, calendar)});
    endResetModel();
    // Emitted after the reset is complete, and also when the number of rows stays the same.
    Q_EMIT countChanged();
}

// Rows have no children, so a valid parent has none to count.
int InvitationListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant InvitationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case IdentifierRole: return row.invitation.id;
    case TitleRole: return row.invitation.title;
    case DateTextRole: return row.dateText;
    case OrganizerRole: return row.invitation.organizer;
    case CalendarTitleRole: return row.invitation.calendarTitle;
    case ColorRole: return row.invitation.color;
    }
    return {};
}

QHash<int, QByteArray> InvitationListModel::roleNames() const
{
    // QML delegates bind to these names; the colour is called dotColor there.
    return {{IdentifierRole, "identifier"},       {TitleRole, "title"},
            {DateTextRole, "dateText"},           {OrganizerRole, "organizer"},
            {CalendarTitleRole, "calendarTitle"}, {ColorRole, "dotColor"}};
}

#pragma once

#include "calendars/CalendarInvitation.h"
#include "core/CivilCalendar.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace brisvane {
// The start of an invitation as its row writes it: an abbreviated date with a short time,
// in the user's locale and the calendar's zone.
QString invitationDateText(Instant start, const CivilCalendar &calendar);
} // namespace brisvane

// The rows of the invitations inbox, in the model's order.
class InvitationListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the inbox.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdentifierRole = Qt::UserRole + 1, TitleRole, DateTextRole, OrganizerRole, CalendarTitleRole, ColorRole };

    using QAbstractListModel::QAbstractListModel;

    void setInvitations(const QList<brisvane::CalendarInvitation> &invitations, const brisvane::CivilCalendar &calendar);
    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        brisvane::CalendarInvitation invitation;
        QString dateText;
    };
    QList<Row> m_rows;
};

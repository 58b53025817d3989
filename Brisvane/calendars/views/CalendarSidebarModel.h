#pragma once

#include "calendars/BrisvaneModel.h"
#include "calendars/views/CalendarEditorModel.h"
#include "calendars/views/CalendarRowModel.h"
#include "core/ViewTasks.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The calendar sidebar over the window's calendar model: the event calendars grouped by
// account, the reminder lists, their visibility and the details sheet being shown. It keeps
// no calendar data of its own; everything is read from the model again whenever the model
// announces a change.
class CalendarSidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY accessChanged)
    Q_PROPERTY(bool hasReminderAccess READ hasReminderAccess NOTIFY accessChanged)
    Q_PROPERTY(QString authorizationLabel READ authorizationLabel NOTIFY accessChanged)
    Q_PROPERTY(CalendarRowModel *calendarRows READ calendarRows CONSTANT)
    Q_PROPERTY(CalendarRowModel *reminderRows READ reminderRows CONSTANT)
    Q_PROPERTY(CalendarEditorModel *editingCalendar READ editingCalendar NOTIFY editingCalendarChanged)

public:
    explicit CalendarSidebarModel(QObject *parent = nullptr);

    brisvane::BrisvaneModel *model() const { return m_model; }
    void setModel(brisvane::BrisvaneModel *model);
    bool hasCalendarAccess() const { return m_model && m_model->hasCalendarAccess(); }
    bool hasReminderAccess() const { return m_model && m_model->hasReminderAccess(); }
    QString authorizationLabel() const { return m_model ? m_model->authorizationLabel() : QString(); }
    CalendarRowModel *calendarRows() { return &m_calendarRows; }
    CalendarRowModel *reminderRows() { return &m_reminderRows; }
    CalendarEditorModel *editingCalendar() const { return m_editing; }

    // The checkbox of an event calendar or a reminder list changed.
    Q_INVOKABLE void setCalendarVisible(const QString &identifier, bool isVisible);
    // Opens the details sheet of a calendar or list shown in the sidebar.
    Q_INVOKABLE void editCalendar(const QString &identifier);
    Q_INVOKABLE void closeEditor();
    // "Connect calendars": asks for full access to events.
    Q_INVOKABLE void connectCalendars();
    // Reads the lists, visibility and access from the model again.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void modelChanged();
    void accessChanged();
    void editingCalendarChanged();

private:
    std::optional<brisvane::StoreCalendar> shownCalendar(const QString &identifier) const;
    void scheduleReload() { m_reloadTimer.start(); }

    QPointer<brisvane::BrisvaneModel> m_model;
    CalendarRowModel m_calendarRows;
    CalendarRowModel m_reminderRows;
    QPointer<CalendarEditorModel> m_editing;
    // A burst of model announcements redraws once.
    QTimer m_reloadTimer;
    brisvane::ViewTasks m_tasks;
};

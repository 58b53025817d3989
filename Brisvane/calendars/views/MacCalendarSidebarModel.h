#pragma once

#include "calendars/views/MacCalendarEditorState.h"
#include "calendars/views/MacCalendarRowModel.h"
#include "calendars/views/MacViewTasks.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The calendar sidebar over the window's calendar model: the event calendars grouped by
// account, the reminder lists, their visibility and the details sheet being shown. It keeps
// no calendar data of its own; everything is read from the model again whenever the model
// announces a change.
class MacCalendarSidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY accessChanged)
    Q_PROPERTY(bool hasReminderAccess READ hasReminderAccess NOTIFY accessChanged)
    Q_PROPERTY(QString authorizationLabel READ authorizationLabel NOTIFY accessChanged)
    Q_PROPERTY(MacCalendarRowModel *calendarRows READ calendarRows CONSTANT)
    Q_PROPERTY(MacCalendarRowModel *reminderRows READ reminderRows CONSTANT)
    Q_PROPERTY(MacCalendarEditorState *editingCalendar READ editingCalendar NOTIFY editingCalendarChanged)

public:
    explicit MacCalendarSidebarModel(QObject *parent = nullptr);

    QObject *model() const { return m_model; }
    void setModel(QObject *model);
    bool hasCalendarAccess() const { return m_model && m_model->hasCalendarAccess(); }
    bool hasReminderAccess() const { return m_model && m_model->hasReminderAccess(); }
    QString authorizationLabel() const { return m_model ? m_model->authorizationLabel() : QString(); }
    MacCalendarRowModel *calendarRows() { return &m_calendarRows; }
    MacCalendarRowModel *reminderRows() { return &m_reminderRows; }
    MacCalendarEditorState *editingCalendar() const { return m_editing; }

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

    QPointer<brisvane::BrisvaneMacModel> m_model;
    MacCalendarRowModel m_calendarRows;
    MacCalendarRowModel m_reminderRows;
    QPointer<MacCalendarEditorState> m_editing;
    // A burst of model announcements redraws once.
    QTimer m_reloadTimer;
    brisvane::MacViewTasks m_tasks;
};

#pragma once

#include "app/shell/BrisvaneRootState.h"
#include "calendars/views/ReminderEditorState.h"
#include "calendars/views/SearchPanelState.h"
#include "editor/views/EventEditorState.h"
#include "month/views/MonthGridModel.h"
#include "schedule/views/ScheduleSurface.h"
#include "year/views/YearWheelScene.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Wires the views of a main window that speak in C++ values to the window's root: the month
// grid (weather, stories, day clicks, and when it is complete for the first frame), the day
// schedule (weather, stories, opening and adding events), the year wheel (stories), the search
// panel (closing, a chosen result), the event card (its draft, calendars, suggestions, save,
// delete and cancel) and the reminder form (its draft, save and cancel).
class RootViewBindings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneRootState *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(MonthGridModel *monthGrid READ monthGrid WRITE setMonthGrid NOTIFY monthGridChanged)
    Q_PROPERTY(ScheduleSurface *scheduleSurface READ scheduleSurface WRITE setScheduleSurface NOTIFY scheduleSurfaceChanged)
    Q_PROPERTY(brisvane::YearWheelScene *yearWheel READ yearWheel WRITE setYearWheel NOTIFY yearWheelChanged)
    Q_PROPERTY(SearchPanelState *searchPanel READ searchPanel WRITE setSearchPanel NOTIFY searchPanelChanged)
    Q_PROPERTY(ReminderEditorState *reminderEditor READ reminderEditor WRITE setReminderEditor NOTIFY reminderEditorChanged)
    Q_PROPERTY(EventEditorState *eventEditor READ eventEditor WRITE setEventEditor NOTIFY eventEditorChanged)

public:
    using QObject::QObject;

    brisvane::BrisvaneRootState *root() const;
    void setRoot(brisvane::BrisvaneRootState *root);
    MonthGridModel *monthGrid() const;
    void setMonthGrid(MonthGridModel *grid);
    ScheduleSurface *scheduleSurface() const;
    void setScheduleSurface(ScheduleSurface *surface);
    brisvane::YearWheelScene *yearWheel() const;
    void setYearWheel(brisvane::YearWheelScene *wheel);
    SearchPanelState *searchPanel() const;
    void setSearchPanel(SearchPanelState *panel);
    ReminderEditorState *reminderEditor() const;
    void setReminderEditor(ReminderEditorState *editor);
    EventEditorState *eventEditor() const;
    void setEventEditor(EventEditorState *editor);

Q_SIGNALS:
    void rootChanged();
    void monthGridChanged();
    void scheduleSurfaceChanged();
    void yearWheelChanged();
    void searchPanelChanged();
    void reminderEditorChanged();
    void eventEditorChanged();

private:
    static void dropAll(QList<QMetaObject::Connection> &connections);
    void wireMonthGrid();
    void wireStartup();
    // The window's content is ready once the model has the lunation it opens on and, on the
    // month surface, the grid has been laid out and built from it.
    void checkContentReady();
    void wireScheduleSurface();
    void wireYearWheel();
    void wireSearchPanel();
    void wireReminderEditor();
    void pushReminderDraft();
    void wireEventEditor();
    void pushEventDraft();

    QPointer<brisvane::BrisvaneRootState> m_root;
    QPointer<MonthGridModel> m_grid;
    QPointer<ScheduleSurface> m_schedule;
    QPointer<brisvane::YearWheelScene> m_yearWheel;
    QPointer<SearchPanelState> m_search;
    QPointer<ReminderEditorState> m_editor;
    QPointer<EventEditorState> m_eventEditor;
    QList<QMetaObject::Connection> m_gridConnections;
    QList<QMetaObject::Connection> m_startupConnections;
    QList<QMetaObject::Connection> m_scheduleConnections;
    QList<QMetaObject::Connection> m_searchConnections;
    QList<QMetaObject::Connection> m_editorConnections;
    QList<QMetaObject::Connection> m_eventEditorConnections;
};

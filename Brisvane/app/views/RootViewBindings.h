#pragma once

#include "app/shell/BrisvaneRootModel.h"
#include "calendars/views/ReminderEditorModel.h"
#include "calendars/views/SearchPanelModel.h"
#include "editor/views/EventEditorModel.h"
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
    Q_PROPERTY(brisvane::BrisvaneRootModel *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(MonthGridModel *monthGrid READ monthGrid WRITE setMonthGrid NOTIFY monthGridChanged)
    Q_PROPERTY(ScheduleSurface *scheduleSurface READ scheduleSurface WRITE setScheduleSurface NOTIFY scheduleSurfaceChanged)
    Q_PROPERTY(brisvane::YearWheelScene *yearWheel READ yearWheel WRITE setYearWheel NOTIFY yearWheelChanged)
    Q_PROPERTY(SearchPanelModel *searchPanel READ searchPanel WRITE setSearchPanel NOTIFY searchPanelChanged)
    Q_PROPERTY(ReminderEditorModel *reminderEditor READ reminderEditor WRITE setReminderEditor NOTIFY reminderEditorChanged)
    Q_PROPERTY(EventEditorModel *eventEditor READ eventEditor WRITE setEventEditor NOTIFY eventEditorChanged)

public:
    using QObject::QObject;

    brisvane::BrisvaneRootModel *root() const;
    void setRoot(brisvane::BrisvaneRootModel *root);
    MonthGridModel *monthGrid() const;
    void setMonthGrid(MonthGridModel *grid);
    ScheduleSurface *scheduleSurface() const;
    void setScheduleSurface(ScheduleSurface *surface);
    brisvane::YearWheelScene *yearWheel() const;
    void setYearWheel(brisvane::YearWheelScene *wheel);
    SearchPanelModel *searchPanel() const;
    void setSearchPanel(SearchPanelModel *panel);
    ReminderEditorModel *reminderEditor() const;
    void setReminderEditor(ReminderEditorModel *editor);
    EventEditorModel *eventEditor() const;
    void setEventEditor(EventEditorModel *editor);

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

    QPointer<brisvane::BrisvaneRootModel> m_root;
    QPointer<MonthGridModel> m_grid;
    QPointer<ScheduleSurface> m_schedule;
    QPointer<brisvane::YearWheelScene> m_yearWheel;
    QPointer<SearchPanelModel> m_search;
    QPointer<ReminderEditorModel> m_editor;
    QPointer<EventEditorModel> m_eventEditor;
    QList<QMetaObject::Connection> m_gridConnections;
    QList<QMetaObject::Connection> m_startupConnections;
    QList<QMetaObject::Connection> m_scheduleConnections;
    QList<QMetaObject::Connection> m_searchConnections;
    QList<QMetaObject::Connection> m_editorConnections;
    QList<QMetaObject::Connection> m_eventEditorConnections;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brisvane {
class BrisvaneMacRootState;
}
class MacMonthGridModel;
class MacScheduleSurface;
class MacReminderEditorState;
class MacSearchPanelState;

// Wires the views of a main window that speak in C++ values to the window's root: the month
// grid (weather, stories, day clicks), the day schedule (weather, stories, opening and adding
// events), the search panel (closing, a chosen result) and the
// reminder form (its draft, save and cancel).
class MacRootViewBindings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QObject *monthGrid READ monthGrid WRITE setMonthGrid NOTIFY monthGridChanged)
    Q_PROPERTY(QObject *scheduleSurface READ scheduleSurface WRITE setScheduleSurface NOTIFY scheduleSurfaceChanged)
    Q_PROPERTY(QObject *searchPanel READ searchPanel WRITE setSearchPanel NOTIFY searchPanelChanged)
    Q_PROPERTY(QObject *reminderEditor READ reminderEditor WRITE setReminderEditor NOTIFY reminderEditorChanged)

public:
    using QObject::QObject;

    QObject *root() const;
    void setRoot(QObject *root);
    QObject *monthGrid() const;
    void setMonthGrid(QObject *grid);
    QObject *scheduleSurface() const;
    void setScheduleSurface(QObject *surface);
    QObject *searchPanel() const;
    void setSearchPanel(QObject *panel);
    QObject *reminderEditor() const;
    void setReminderEditor(QObject *editor);

Q_SIGNALS:
    void rootChanged();
    void monthGridChanged();
    void scheduleSurfaceChanged();
    void searchPanelChanged();
    void reminderEditorChanged();

private:
    void wireMonthGrid();
    void wireScheduleSurface();
    void wireSearchPanel();
    void wireReminderEditor();
    void pushReminderDraft();

    QPointer<brisvane::BrisvaneMacRootState> m_root;
    QPointer<MacMonthGridModel> m_grid;
    QPointer<MacScheduleSurface> m_schedule;
    QPointer<MacSearchPanelState> m_search;
    QPointer<MacReminderEditorState> m_editor;
    QList<QMetaObject::Connection> m_gridConnections;
    QList<QMetaObject::Connection> m_scheduleConnections;
    QList<QMetaObject::Connection> m_searchConnections;
    QList<QMetaObject::Connection> m_editorConnections;
};

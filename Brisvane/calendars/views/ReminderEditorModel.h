#pragma once

#include "calendars/ReminderDraft.h"
#include "calendars/views/ReminderEditorRules.h"
#include "core/CivilCalendar.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The reminder form over its host's draft: every edit goes straight into the draft, which the
// host reads back when "Save Reminder" asks it to save. It saves nothing itself.
class ReminderEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QVariantList listRows READ listRows NOTIFY calendarsChanged)
    Q_PROPERTY(int listIndex READ listIndex NOTIFY draftChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate WRITE setHasDueDate NOTIFY draftChanged)
    Q_PROPERTY(bool hasTime READ hasTime WRITE setHasTime NOTIFY draftChanged)
    Q_PROPERTY(QString dueDateText READ dueDateText WRITE setDueDateText NOTIFY draftChanged)
    Q_PROPERTY(QString dueTimeText READ dueTimeText WRITE setDueTimeText NOTIFY draftChanged)
    // The zone of the date and time fields, for the date picker's "today".
    Q_PROPERTY(QString timeZone READ timeZone NOTIFY draftChanged)
    Q_PROPERTY(QStringList alertLabels READ alertLabels CONSTANT)
    Q_PROPERTY(int alertIndex READ alertIndex WRITE setAlertIndex NOTIFY draftChanged)
    Q_PROPERTY(QStringList priorityTitles READ priorityTitles CONSTANT)
    Q_PROPERTY(int priorityIndex READ priorityIndex WRITE setPriorityIndex NOTIFY draftChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    explicit ReminderEditorModel(QObject *parent = nullptr);

    // What the host gives the form.
    void setDraft(const brisvane::ReminderDraft &draft);
    const brisvane::ReminderDraft &draft() const { return m_draft; }
    void setCalendars(std::vector<brisvane::StoreCalendar> calendars);
    void setErrorMessage(std::optional<QString> message);
    // The zone the date and time fields show (the user's current one unless set).
    void setCalendar(const brisvane::CivilCalendar &calendar);

    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QVariantList listRows() const;
    int listIndex() const;
    Q_INVOKABLE void chooseList(int row);
    bool hasDueDate() const { return m_draft.hasDueDate; }
    void setHasDueDate(bool on);
    bool hasTime() const { return m_draft.hasTime; }
    void setHasTime(bool on);
    QString dueDateText() const;
    void setDueDateText(const QString &text);
    QString dueTimeText() const;
    void setDueTimeText(const QString &text);
    QString timeZone() const { return QString::fromUtf8(m_calendar.timeZone().id()); }
    QStringList alertLabels() const;
    int alertIndex() const;
    void setAlertIndex(int index);
    QStringList priorityTitles() const;
    int priorityIndex() const;
    void setPriorityIndex(int index);
    QString notes() const { return m_draft.notes; }
    void setNotes(const QString &notes);
    bool canSave() const { return brisvane::reminderCanSave(m_draft, m_calendars); }
    bool hasError() const { return m_errorMessage.has_value(); }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }

    Q_INVOKABLE void cancel() { Q_EMIT cancelRequested(); }
    // Asks the host to save, only while "Save Reminder" is enabled.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void draftChanged();
    void calendarsChanged();
    void errorMessageChanged();
    void cancelRequested();
    void saveRequested();

private:
    template <typename Edit>
    void edit(Edit &&change);

    brisvane::ReminderDraft m_draft;
    std::vector<brisvane::StoreCalendar> m_calendars;
    std::optional<QString> m_errorMessage;
    brisvane::CivilCalendar m_calendar = brisvane::CivilCalendar::current();
};

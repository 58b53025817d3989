#pragma once

#include "core/DatePickerMonth.h"
#include "core/views/RowsModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The date picker's month grid for QML. Days cross as ISO texts ("2025-06-12"), so no
// JavaScript Date moves them through the machine's zone. `value` is the owner's day; the
// selection is the picker's own until a day is chosen, which only announces `chosen`.
class DatePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // An IANA zone id for "today"; the system zone when empty or unknown.
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY timeZoneChanged)
    // 1 Monday ... 7 Sunday; 0 takes the locale's.
    Q_PROPERTY(int weekStart READ weekStart WRITE setWeekStart NOTIFY weekStartChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY valueChanged)
    // Empty for no bound.
    Q_PROPERTY(QString minimumDay READ minimumDay WRITE setMinimumDay NOTIFY boundsChanged)
    Q_PROPERTY(QString maximumDay READ maximumDay WRITE setMaximumDay NOTIFY boundsChanged)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY gridChanged)
    Q_PROPERTY(QString title READ title NOTIFY gridChanged)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY gridChanged)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY gridChanged)
    Q_PROPERTY(QStringList weekdayInitials READ weekdayInitials NOTIFY weekStartChanged)
    // Roles: day (ISO), number (its text), inMonth, today, selected, allowed (inside the bounds).
    Q_PROPERTY(RowsModel *days READ days CONSTANT)

public:
    explicit DatePickerModel(QObject *parent = nullptr);

    // Where "today" comes from; an empty function restores the system clock.
    static void setClockForTesting(std::function<brisvane::Instant()> now);

    QString timeZone() const { return m_zoneId; }
    void setTimeZone(const QString &id);
    int weekStart() const { return m_weekStart; }
    void setWeekStart(int day);
    QString value() const;
    void setValue(const QString &day);
    QString valueText() const;
    QString minimumDay() const;
    void setMinimumDay(const QString &day);
    QString maximumDay() const;
    void setMaximumDay(const QString &day);
    QString selectedDay() const;
    QString title() const;
    bool canShowPreviousMonth() const { return m_month.canShowPreviousMonth(); }
    bool canShowNextMonth() const { return m_month.canShowNextMonth(); }
    QStringList weekdayInitials() const;
    RowsModel *days() { return &m_days; }

    // As the popup opens: today read again, the selection back on the value.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    Q_INVOKABLE void moveSelection(int days);
    // Announces `chosen` and returns true when the day may be chosen.
    Q_INVOKABLE bool choose(const QString &day);
    Q_INVOKABLE bool chooseSelected();
    // The day of a cell of `days`, by its row.
    Q_INVOKABLE bool chooseAt(int cell);

Q_SIGNALS:
    void timeZoneChanged();
    void weekStartChanged();
    void valueChanged();
    void boundsChanged();
    void gridChanged();
    void chosen(const QString &day);

private:
    Qt::DayOfWeek effectiveWeekStart() const;
    // The rules made again for a new zone or week start, keeping what was set.
    void remake();
    void publish();

    QString m_zoneId;
    int m_weekStart = 0;
    QDate m_value;
    brisvane::DatePickerMonth m_month;
    RowsModel m_days;
};

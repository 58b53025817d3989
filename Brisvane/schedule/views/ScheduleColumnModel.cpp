/*
 * Turns the values of one timeline column into three lists of rows, for blocks, reminders and hour
 * stamps, and announces what changed. setValues() keeps the values and fills the lists from them,
 * while the drag preview and the current-time line are set apart from it, each with its own
 * signal. The setters return early on an equal value, so they can be called on each redraw or
 * tick. block() and reminder() search the kept values by the ids the rows carry.
 */
#include "schedule/views/ScheduleColumnModel.h"

#include "schedule/ScheduleGeometry.h"

using namespace brisvane;

// The order of the role names is a contract with setValues(), which fills rows by position: a role
// added or moved here needs the same change there.
ScheduleColumnModel::ScheduleColumnModel(int index, QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_blocks({"occurrenceId", "frameX", "frameY", "frameWidth", "frameHeight", "title", "timeText", "location", "color",
                "isEditable", "canResizeStart", "canResizeEnd", "accessibleName", "accessibleHint"})
    , m_reminders({"reminderId", "frameX", "frameY", "frameWidth", "label", "color"})
    , m_stamps({"hour", "frameY", "temperatureText", "accessibleName", "sky"})
{
}

void ScheduleColumnModel::setValues(ScheduleColumn values)
{
    if (values == m_values)
        return;
    // Pointers returned earlier by block() and reminder() lead into the values replaced here, so
    // they must not be kept across this call. The rows below read m_values because the parameter
    // has been moved from.
    m_values = std::move(values);

    QStringList keys;
    QList<RowsModel::Row> rows;
    for (const ScheduleBlock &b : m_values.blocks) {
        keys.append(b.id);
        rows.append({b.id, b.frame.x(), b.frame.y(), b.frame.width(), b.frame.height(), b.event.title, b.timeText,
                     b.event.location, b.event.color, b.event.isEditable, b.canResizeStart, b.canResizeEnd, b.accessibilityLabel,
                     b.accessibilityHint});
    }
    m_blocks.setRows(std::move(keys), std::move(rows));

    // Both lists were moved into the model above, so they are brought back to a known empty state
    // before they are filled again.
    keys.clear();
    rows.clear();
    for (const ScheduleTimedReminder &r : m_values.reminders) {
        keys.append(r.reminder.id);
        rows.append({r.reminder.id, r.frame.x(), r.frame.y(), r.frame.width(), QStringLiteral("\u25CB %1").arg(r.reminder.title),
                     r.reminder.calendarColor});
    }
    m_reminders.setRows(std::move(keys), std::move(rows));

    keys.clear();
    rows.clear();
    for (const ScheduleHourStamp &s : m_values.stamps) {
        keys.append(QString::number(s.hour));
        // A stamp brings no frame; its top is the hour times the hour height, so the stamp of hour
        // 3 starts three hour heights down.
        rows.append({s.hour, s.hour * ScheduleGeometry::hourHeight, s.stamp.temperatureText(), s.stamp.accessibilityLabel(),
                     QVariant::fromValue(s.stamp.art())});
    }
    m_stamps.setRows(std::move(keys), std::move(rows));
    emit valuesChanged();
}

void ScheduleColumnModel::setPreview(std::optional<Preview> preview)
{
    if (preview == m_preview)
        return;
    m_preview = std::move(preview);
    emit previewChanged();
}

void ScheduleColumnModel::setCurrentTimeY(std::optional<double> y)
{
    // An empty optional differs from any number, so the line's coming and going is announced as
    // well as its movement.
    if (y == m_currentTimeY)
        return;
    m_currentTimeY = y;
    emit currentTimeChanged();
}

const ScheduleBlock *ScheduleColumnModel::block(const QString &id) const
{
    for (const ScheduleBlock &b : m_values.blocks)
        if (b.id == id)
            return &b;
    return nullptr;
}

const CalendarReminder *ScheduleColumnModel::reminder(const QString &id) const
{
    for (const ScheduleTimedReminder &r : m_values.reminders)
        if (r.reminder.id == id)
            return &r.reminder;
    return nullptr;
}

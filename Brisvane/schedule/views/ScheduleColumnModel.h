/*
 * Holds one column's state in three parts that change at different times: the values, the drag
 * preview and the current-time line, each with its own change signal. New values also refill the
 * three row models, which are members and keep their addresses while the column lives. Bindings
 * can read the preview and line getters at any time, since a missing value comes back as an empty
 * one or as -1.
 */
#pragma once

#include "core/views/RowsModel.h"
#include "schedule/surface/ScheduleColumn.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// One timeline column as the views see it: ready frames and texts of its event blocks,
// timed reminders and weather stamps, the drag preview that falls on its day and the
// current-time line. The rows change only when the schedule redraws; the preview follows
// the pointer.
class ScheduleColumnModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Columns come from the schedule surface.")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString dayKey READ dayKey NOTIFY valuesChanged)
    Q_PROPERTY(double weatherInset READ weatherInset NOTIFY valuesChanged)
    Q_PROPERTY(RowsModel *blocks READ blocks CONSTANT)
    Q_PROPERTY(RowsModel *reminders READ reminders CONSTANT)
    Q_PROPERTY(RowsModel *stamps READ stamps CONSTANT)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(QRectF previewFrame READ previewFrame NOTIFY previewChanged)
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY previewChanged)
    Q_PROPERTY(QString previewTimeText READ previewTimeText NOTIFY previewChanged)
    Q_PROPERTY(QString previewLocation READ previewLocation NOTIFY previewChanged)
    Q_PROPERTY(QColor previewColor READ previewColor NOTIFY previewChanged)
    Q_PROPERTY(double currentTimeY READ currentTimeY NOTIFY currentTimeChanged)

public:
    // setPreview() compares previews as a whole, and the defaulted operator takes in any field
    // added here, so a new field is announced without further code.
    struct Preview
    {
        QRectF frame;
        QString title;
        QString timeText;
        QString location;
        QColor color;
        bool operator==(const Preview &) const = default;
    };

    explicit ScheduleColumnModel(int index, QObject *parent = nullptr);

    int index() const { return m_index; }
    // The surface takes an empty key to mean a column without a day and gives it neither a preview
    // nor a current-time line.
    QString dayKey() const { return m_values.dayKey; }
    double weatherInset() const { return m_values.weatherInset; }
    // The pointer never changes, only the rows behind it, which is why the property can be
    // CONSTANT.
    RowsModel *blocks() { return &m_blocks; }
    RowsModel *reminders() { return &m_reminders; }
    RowsModel *stamps() { return &m_stamps; }
    bool hasPreview() const { return m_preview.has_value(); }
    QRectF previewFrame() const { return m_preview ? m_preview->frame : QRectF(); }
    QString previewTitle() const { return m_preview ? m_preview->title : QString(); }
    QString previewTimeText() const { return m_preview ? m_preview->timeText : QString(); }
    QString previewLocation() const { return m_preview ? m_preview->location : QString(); }
    QColor previewColor() const { return m_preview ? m_preview->color : QColor(); }
    // The top of the current-time line; -1 when today is not this column's day.
    double currentTimeY() const { return m_currentTimeY.value_or(-1); }

    // A reference and not a copy: the next setValues() changes what the caller sees through it.
    const brisvane::ScheduleColumn &values() const { return m_values; }
    void setValues(brisvane::ScheduleColumn values);
    void setPreview(std::optional<Preview> preview);
    void setCurrentTimeY(std::optional<double> y);

    // Null when no block has the id. The pointer leads into the column's values and holds only
    // until they are replaced.
    const brisvane::ScheduleBlock *block(const QString &id) const;
    const brisvane::CalendarReminder *reminder(const QString &id) const;

Q_SIGNALS:
    void valuesChanged();
    void previewChanged();
    void currentTimeChanged();

private:
    int m_index = 0;
    brisvane::ScheduleColumn m_values;
    std::optional<Preview> m_preview;
    // Empty stands for no line. Zero could not, because it is the top of the day and a real
    // position.
    std::optional<double> m_currentTimeY;
    RowsModel m_blocks;
    RowsModel m_reminders;
    RowsModel m_stamps;
};

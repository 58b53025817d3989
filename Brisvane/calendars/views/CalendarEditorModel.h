#pragma once

#include "calendars/BrisvaneModel.h"
#include "calendars/CalendarEditDraft.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brisvane {
// The fixed texts of the calendar details sheet.
QString subscriptionText(bool isSubscribed); // "Yes" / "No"
QString itemsText(bool allowsEvents); // "Editable" / "Read-only"
QString dismissButtonTitle(bool isImmutable); // "Close" / "Cancel"
} // namespace brisvane

// The calendar details sheet: its own copy of the draft, the save function it was given
// and the message of the last failed save.
class CalendarEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sidebar for one calendar.")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QColor color READ color NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    Q_PROPERTY(QString sourceName READ sourceName CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(QString subscriptionText READ subscriptionText CONSTANT)
    Q_PROPERTY(QString itemsText READ itemsText CONSTANT)
    Q_PROPERTY(bool isImmutable READ isImmutable CONSTANT)
    Q_PROPERTY(QString dismissTitle READ dismissTitle CONSTANT)
    Q_PROPERTY(bool isReminderList READ isReminderList CONSTANT)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using SaveFunction =
        std::function<brisvane::Result<brisvane::Done, brisvane::WriteError>(const brisvane::CalendarEditDraft &)>;

    CalendarEditorModel(brisvane::CalendarEditDraft draft, SaveFunction onSave, QObject *parent = nullptr);

    const brisvane::CalendarEditDraft &draft() const { return m_draft; }

    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QColor color() const { return m_draft.color.color(); }
    // A colour from the picker, kept as its sRGB components.
    Q_INVOKABLE void pickColor(const QColor &color);
    bool canSave() const { return !m_draft.isImmutable && m_draft.hasChanges(); }
    QString sourceName() const { return m_draft.sourceName; }
    QString typeName() const { return m_draft.typeName; }
    QString subscriptionText() const { return brisvane::subscriptionText(m_draft.isSubscribed); }
    QString itemsText() const { return brisvane::itemsText(m_draft.allowsEvents); }
    bool isImmutable() const { return m_draft.isImmutable; }
    QString dismissTitle() const { return brisvane::dismissButtonTitle(m_draft.isImmutable); }
    bool isReminderList() const { return m_draft.entityType == brisvane::EntityType::reminder; }
    bool hasError() const { return m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }

    // Hands the draft to the save function: closes the sheet on success, shows the message
    // and keeps the edits on failure. Does nothing while saving is not offered.
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void draftChanged();
    void errorChanged();
    void dismissed();

private:
    brisvane::CalendarEditDraft m_draft;
    SaveFunction m_onSave;
    std::optional<QString> m_error;
};

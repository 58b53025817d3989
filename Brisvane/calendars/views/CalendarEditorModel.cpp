/*
 * Holds the edits of one calendar's details sheet and passes them to the save function supplied at
 * construction. The setters change the draft and announce it, which also refreshes canSave; save
 * then ends in dismissed or in an error message.
 */
#include "calendars/views/CalendarEditorModel.h"

using namespace brisvane;

namespace brisvane {

QString subscriptionText(bool isSubscribed) { return isSubscribed ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString itemsText(bool allowsEvents) { return allowsEvents ? QStringLiteral("Editable") : QStringLiteral("Read-only"); }

QString dismissButtonTitle(bool isImmutable) { return isImmutable ? QStringLiteral("Close") : QStringLiteral("Cancel"); }

} // namespace brisvane

CalendarEditorModel::CalendarEditorModel(CalendarEditDraft draft, SaveFunction onSave, QObject *parent)
    : QObject(parent)
    , m_draft(std::move(draft))
    , m_onSave(std::move(onSave))
{
}

void CalendarEditorModel::setTitle(const QString &title)
{
    // An immutable calendar ignores edits here too, whatever the view offers.
    if (m_draft.isImmutable || title == m_draft.title)
        return;
    m_draft.title = title;
    Q_EMIT draftChanged();
}

void CalendarEditorModel::pickColor(const QColor &color)
{
    // Converted before comparing, because the draft holds the converted form; picking the same
    // colour again then emits nothing.
    const CalendarDisplayColor picked = CalendarDisplayColor::fromColor(color);
    if (m_draft.isImmutable || picked == m_draft.color)
        return;
    m_draft.color = picked;
    Q_EMIT draftChanged();
}

void CalendarEditorModel::save()
{
    if (!canSave())
        return;
    const auto saved = m_onSave(m_draft);
    if (saved.ok()) {
        Q_EMIT dismissed();
        return;
    }
    // Stays until the next failed save replaces it; editing leaves it.
    m_error = saved.error().localizedDescription();
    Q_EMIT errorChanged();
}

void CalendarEditorModel::cancel() { Q_EMIT dismissed(); }

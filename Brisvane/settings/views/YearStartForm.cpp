/*
 * Holds the sheet's fields as one YearStartDraft and hands them to YearCountModel::addCustom().
 * Field setters go through assign(), whose changed() also makes QML re-read canAdd and hint, so
 * both follow the draft as it is edited. add() leaves the draft in place; reset() puts its
 * defaults back.
 */
#include "settings/views/YearStartForm.h"

namespace brisvane {

YearStartForm::YearStartForm(QObject *parent)
    : QObject(parent)
{
}

// T is deduced from both arguments, so they must have exactly the same type; hence the qint64
// casts in the setters for year, month and day.
template <typename T>
void YearStartForm::assign(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void YearStartForm::setYearCountModel(YearCountModel *model)
{
    if (model == m_model)
        return;
    m_model = model;
    emit yearCountModelChanged();
    emit changed();
}

void YearStartForm::setLabel(const QString &label) { assign(m_draft.label, label); }
void YearStartForm::setYear(int year) { assign(m_draft.year, qint64(year)); }
void YearStartForm::setMonth(int month) { assign(m_draft.month, qint64(month)); }
void YearStartForm::setDay(int day) { assign(m_draft.day, qint64(day)); }
void YearStartForm::setStartsAtOne(bool on) { assign(m_draft.startsAtOne, on); }
void YearStartForm::setExplanation(const QString &text) { assign(m_draft.explanation, text); }

void YearStartForm::setRolloverIndex(int index)
{
    // An index such as -1, from a cleared selection, keeps the current rollover.
    if (index < 0 || index >= static_cast<int>(allYearCountRollovers.size()))
        return;
    assign(m_draft.rollover, allYearCountRollovers[static_cast<size_t>(index)]);
}

QStringList YearStartForm::rolloverTitles()
{
    QStringList titles;
    for (const YearCountRollover rollover : allYearCountRollovers)
        titles.append(title(rollover));
    return titles;
}

void YearStartForm::reset()
{
    m_draft = YearStartDraft();
    emit changed();
}

bool YearStartForm::add()
{
    // canAdd() also tests m_model, so the call below has a model to go to.
    if (!canAdd())
        return false;
    return m_model->addCustom(m_draft.label, m_draft.year, m_draft.month, m_draft.day, m_draft.explanation, m_draft.rollover,
                              m_draft.startsAtOne);
}

} // namespace brisvane

/*
 * Presents a year-count model as rows, an index and labels that QML can bind to. The setters keep
 * the model and the day key, and all properties share one signal, so a new input or a signal from
 * the model makes bindings read everything again. Selecting and deleting are passed on to the
 * model, which holds the actual state. Without a model the getters give empty values, or -1 for
 * the index.
 */
#include "settings/views/YearTabModel.h"

#include "settings/SelectedDayYear.h"

namespace brisvane {

YearTabModel::YearTabModel(QObject *parent)
    : QObject(parent)
{
}

void YearTabModel::setYearCountModel(YearCountModel *model)
{
    if (model == m_model)
        return;
    // The former model may live on elsewhere; left connected, it would still raise changed here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &YearCountModel::selectedIDChanged, this, &YearTabModel::changed);
        connect(m_model, &YearCountModel::customErasChanged, this, &YearTabModel::changed);
    }
    emit changed();
}

void YearTabModel::setSelectedDayKey(const QString &key)
{
    if (key == m_selectedDayKey)
        return;
    m_selectedDayKey = key;
    emit changed();
}

QString YearTabModel::selectedID() const { return m_model ? m_model->selectedID() : QString(); }

void YearTabModel::setSelectedID(const QString &id)
{
    if (m_model)
        m_model->setSelectedID(id);
}

QVariantList YearTabModel::eras() const
{
    QVariantList rows;
    if (!m_model)
        return rows;
    for (const YearCountEra &era : m_model->allEras())
        rows.append(QVariantMap{{QStringLiteral("id"), era.id}, {QStringLiteral("label"), era.label}});
    return rows;
}

int YearTabModel::selectedIndex() const
{
    if (!m_model)
        return -1;
    const QList<YearCountEra> all = m_model->allEras();
    // Walks the same list as eras(), so the index fits the picker's rows: a match on the third era
    // gives 2.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].id == m_model->selectedID())
            return static_cast<int>(i);
    return -1;
}

QString YearTabModel::selectedYearLabel() const
{
    return m_model ? selectedDayYearLabel(m_model->selectedEra(), m_selectedDayKey) : QString();
}

QString YearTabModel::selectedExplanation() const { return m_model ? m_model->selectedEra().explanation : QString(); }

QVariantList YearTabModel::customEras() const
{
    QVariantList rows;
    if (!m_model)
        return rows;
    // Taken once, so one call labels all its rows by the same calendar.
    const CivilCalendar calendar = CivilCalendar::current();
    for (const YearCountEra &era : m_model->customEras())
        rows.append(QVariantMap{
            {QStringLiteral("id"), era.id},
            {QStringLiteral("label"), era.label},
            {QStringLiteral("yearLabel"), selectedDayYearLabel(era, m_selectedDayKey, calendar)},
        });
    return rows;
}

void YearTabModel::deleteCustomEra(const QString &id)
{
    if (!m_model)
        return;
    for (const YearCountEra &era : m_model->customEras())
        if (era.id == id) {
            // Leaves at once, as the loop must not go on after the model has been told to change
            // its eras. An unknown id never gets here and changes nothing.
            m_model->deleteCustomEra(era);
            return;
        }
}

} // namespace brisvane

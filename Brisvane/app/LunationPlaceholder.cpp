/*
 * Derives the lunation shown for one fixed day from the projection model. The constructor fills
 * the values once, and each projectionChanged recomputes them through refresh; an error change
 * only emits changed, because error() reads the model directly.
 */
#include "LunationPlaceholder.h"

#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "core/DayKeys.h"

using namespace brisvane;

LunationPlaceholder::LunationPlaceholder(BrisvaneProjectionModel *projections, Instant selectedDay, QObject *parent)
    : QObject(parent)
    , m_projections(projections)
    , m_selectedDay(selectedDay)
{
    connect(projections, &BrisvaneProjectionModel::projectionChanged, this, &LunationPlaceholder::refresh);
    connect(projections, &BrisvaneProjectionModel::errorChanged, this, &LunationPlaceholder::changed);
    refresh();
}

QString LunationPlaceholder::selectedDate() const
{
    return gregorianDateText(m_selectedDay, CivilCalendar(QTimeZone::utc(), QLocale::system()));
}

QString LunationPlaceholder::error() const
{
    return m_projections ? m_projections->errorText() : QString();
}

// Clears everything first, so without a projection or a cycle no values of an earlier lunation
// remain and hasLunation() turns false. changed is emitted in either case.
void LunationPlaceholder::refresh()
{
    m_moonName.clear();
    m_moonNumber = m_currentDay = m_length = 0;
    m_phaseEmoji.clear();
    if (m_projections && m_projections->projection()) {
        if (const auto cycle = BrisvaneCycle::make(*m_projections->projection(), m_selectedDay)) {
            // currentDay counts from 1 and days from 0: day 1 is days.at(0).
            const BrisvaneCycle::Day &day = cycle->days.at(cycle->currentDay - 1);
            m_moonName = cycle->moonName;
            m_moonNumber = cycle->moonNumber;
            m_currentDay = cycle->currentDay;
            m_length = static_cast<int>(cycle->days.size());
            m_phaseEmoji = BrisvaneMoonDay{day.date, day.phaseFraction.value_or(0), day.illumination.value_or(0)}.phaseEmoji();
        }
    }
    Q_EMIT changed();
}

#include "calendars/BrisvaneModel.h"

namespace brisvane {

std::optional<BrisvaneMoonDay> BrisvaneModel::moonSample(const QString &dayKey) const
{
    if (!m_projection)
        return std::nullopt;
    // The first record wins, valid or not, as the document lists them.
    for (const BrisvaneMoonDay &day : m_projection->moonDays())
        if (day.date == dayKey)
            return day;
    return std::nullopt;
}

} // namespace brisvane

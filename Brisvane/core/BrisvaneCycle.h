#pragma once

#include "core/BrisvaneProjection.h"
#include "core/Instant.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One lunation (new moon to the day before the next) around a day.
struct BrisvaneCycle
{
    struct Day
    {
        int number = 0; // 1-based; views use 0 for placeholder cells
        QString date; // day key, also the day's identity
        std::optional<double> phaseFraction;
        std::optional<double> illumination;
        QList<BrisvaneEvent> events;

        const QString &id() const { return date; }
        bool operator==(const Day &) const = default;
    };

    QString moonName;
    int moonNumber = 0;
    QString startDate;
    QString nextNewMoonDate;
    QString currentDate;
    int currentDay = 0;
    int leadingWeekdays = 0; // Monday = 0 ... Sunday = 6
    QList<Day> days;

    bool operator==(const BrisvaneCycle &) const = default;

    // The lunation holding the instant (the projection's centre day when none is given), or
    // none when the projection does not cover a whole lunation with a moon day on that day.
    static std::optional<BrisvaneCycle> make(const BrisvaneProjection &projection, std::optional<Instant> on = std::nullopt);

    // The same rule walked step by step over the whole document, without the projection's
    // index; kept as the reference the fast path is checked against.
    static std::optional<BrisvaneCycle> makeByWalking(const BrisvaneProjection &projection,
                                                      std::optional<Instant> on = std::nullopt);
};

// Name and number read from a new-moon event's tags (name falls back to the title).
QString lunationName(const BrisvaneEvent &newMoon);
std::optional<int> lunationNumber(const BrisvaneEvent &newMoon);

} // namespace brisvane

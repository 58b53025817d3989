#pragma once

#include "core/BrisvaneProjection.h"

#include <QString>

namespace brisvane::testing {

// Builds small projection documents for tests.
class ProjectionBuilder
{
public:
    ProjectionBuilder();

    ProjectionBuilder &centerDate(const QString &key);
    ProjectionBuilder &source(const QString &source);
    ProjectionBuilder &newMoon(const QString &date, int number, const QString &name);
    ProjectionBuilder &fullMoon(const QString &date, int number = 1, const QString &name = QStringLiteral("Moon"));
    ProjectionBuilder &event(const BrisvaneEvent &event);
    ProjectionBuilder &moonDay(const QString &date, double phase, double illumination);
    // One valid moon day for every date from `first` to `last`, both included.
    ProjectionBuilder &moonDays(const QString &first, const QString &last);
    BrisvaneProjection build() const;

private:
    QString m_centerDate;
    QString m_source;
    QList<BrisvaneEvent> m_events;
    QList<BrisvaneMoonDay> m_moonDays;
};

BrisvaneEvent makeEvent(const QString &id, const QString &type, const QString &start, const QString &title,
                        const QStringList &tags = {});

// A regular synthetic sky: `lunations` lunations of alternating 30 and 29 days from `first`,
// full moons in the middle, moon days for every day, a feast on each full moon.
BrisvaneProjection syntheticSky(const QString &first, int lunations, const QString &center = QString());

} // namespace brisvane::testing

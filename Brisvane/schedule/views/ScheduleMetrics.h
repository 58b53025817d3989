/*
 * Makes compile-time sizes of the schedule and its weather stamps readable from QML as properties
 * of a singleton. The values are constants, so the properties need no change signal and a binding
 * reads them once.
 */
#pragma once

#include "schedule/ScheduleGeometry.h"
#include "weather/WeatherStampValues.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The schedule's sizes that its views draw with, the same numbers its geometry computes with.
class ScheduleMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double headerHeight MEMBER headerHeight CONSTANT)
    Q_PROPERTY(double allDayMinimumHeight MEMBER allDayMinimumHeight CONSTANT)
    Q_PROPERTY(double timelineHeight MEMBER timelineHeight CONSTANT)
    Q_PROPERTY(int firstShownHour MEMBER firstShownHour CONSTANT)
    Q_PROPERTY(double weatherStampWidth MEMBER weatherStampWidth CONSTANT)
    Q_PROPERTY(double weatherStampHeight MEMBER weatherStampHeight CONSTANT)
    Q_PROPERTY(double weatherIconSize MEMBER weatherIconSize CONSTANT)

public:
    using QObject::QObject;

    // Taken from ScheduleGeometry instead of being written out again, so a size changed there
    // reaches the layout arithmetic and the views together.
    static constexpr double headerHeight = brisvane::ScheduleGeometry::headerHeight;
    static constexpr double allDayMinimumHeight = brisvane::ScheduleGeometry::allDayMinimumHeight;
    static constexpr double timelineHeight = brisvane::ScheduleGeometry::timelineHeight;
    static constexpr int firstShownHour = brisvane::ScheduleGeometry::firstShownHour;
    // The stamp sizes belong to WeatherStampValues, so a change to the stamp is made there and not
    // in the schedule's geometry.
    static constexpr double weatherStampWidth = brisvane::WeatherStampValues::width;
    static constexpr double weatherStampHeight = brisvane::WeatherStampValues::height;
    static constexpr double weatherIconSize = brisvane::WeatherStampValues::iconSize;
};

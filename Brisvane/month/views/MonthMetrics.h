/*
 * Offers the month layout's compile-time sizes to QML as read-only properties of a singleton. The
 * values are static and constant, so bindings read them once and no change signal is needed; a
 * size that could change at run time would need a notifying property instead.
 */
#pragma once

#include "month/MonthGridConstants.h"
#include "month/MonthOverlays.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The month grid's sizes that its views draw with, the same numbers its layout computes with.
class MonthMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double weekdayHeaderHeight MEMBER weekdayHeaderHeight CONSTANT)
    Q_PROPERTY(double gregorianTabWidth MEMBER gregorianTabWidth CONSTANT)
    Q_PROPERTY(double captionHeight MEMBER captionHeight CONSTANT)
    Q_PROPERTY(double captionTextInset MEMBER captionTextInset CONSTANT)
    Q_PROPERTY(double captionCornerRadius MEMBER captionCornerRadius CONSTANT)
    Q_PROPERTY(double barCapsuleHeight MEMBER barCapsuleHeight CONSTANT)
    Q_PROPERTY(double barTitleInset MEMBER barTitleInset CONSTANT)

public:
    using QObject::QObject;

    // headerRows lays out its columns with this same constant. Each size here refers to the
    // layout's constant instead of repeating its number, so drawing and layout cannot drift apart.
    static constexpr double weekdayHeaderHeight = brisvane::monthWeekdayHeaderHeight;
    static constexpr double gregorianTabWidth = brisvane::gregorianDateTabWidth;
    static constexpr double captionHeight = brisvane::monthOverlay::captionHeight;
    static constexpr double captionTextInset = brisvane::monthOverlay::captionTextInset;
    static constexpr double captionCornerRadius = brisvane::monthOverlay::captionCornerRadius;
    static constexpr double barCapsuleHeight = brisvane::monthOverlay::barCapsuleHeight;
    static constexpr double barTitleInset = brisvane::monthOverlay::barTitleInset;
};

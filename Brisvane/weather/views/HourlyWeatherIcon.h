#pragma once

#include "weather/HourlyWeatherArt.h"

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The animated sky of one forecast hour, drawn in a 40 by 40 box centred in the item. It
// moves only while it is on screen (at least 1 per cent of it inside its window and every
// clipping parent; or just shown, when the art does not observe scrolling), its window is
// active and motion is not reduced; otherwise it is the still picture. Hidden from
// accessibility: the stamp that shows it says what it shows.
class HourlyWeatherIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A brisvane::HourlyWeatherArt; anything else draws nothing.
    Q_PROPERTY(QVariant art READ art WRITE setArt NOTIFY artChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool night READ isNight NOTIFY artChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)

public:
    explicit HourlyWeatherIcon(QQuickItem *parent = nullptr);
    ~HourlyWeatherIcon() override;

    QVariant art() const;
    void setArt(const QVariant &art);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool isNight() const { return m_sky && m_sky->night; }
    bool isMoving() const { return m_moving; }

    // Decides afresh whether the icon moves; redraws when that changed. Returns it.
    bool updateMoving();
    // Whether the icon counts as on screen.
    bool isShown() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void artChanged();
    void reduceMotionChanged();
    void movingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    std::optional<brisvane::HourlyWeatherArt> m_art;
    std::optional<brisvane::HourlyWeatherArt::SkyState> m_sky;
    bool m_reduceMotion = false;
    bool m_moving = false;
};

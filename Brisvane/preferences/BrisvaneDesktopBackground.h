#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "preferences/BrisvaneBackgroundConfiguration.h"
#include "weather/BrisvaneAmbientSnapshot.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brisvane {

// A full-window sky backdrop drawn from the sky settings and, for the dynamic sky, the
// current weather. It keeps nothing between draws and takes no pointer input.
class BrisvaneDesktopBackground : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BrisvaneDesktopBackground(QQuickItem *parent = nullptr);

    const BrisvaneBackgroundConfiguration &configuration() const { return m_configuration; }
    void setConfiguration(const BrisvaneBackgroundConfiguration &configuration);
    const std::optional<BrisvaneAmbientSnapshot> &snapshot() const { return m_snapshot; }
    void setSnapshot(const std::optional<BrisvaneAmbientSnapshot> &snapshot);
    // Draws at a fixed instant instead of the clock (for tests); none returns to the clock.
    void setFixedNow(std::optional<Instant> now);

    void paint(QPainter *painter) override;

private:
    BrisvaneBackgroundConfiguration m_configuration;
    std::optional<BrisvaneAmbientSnapshot> m_snapshot;
    std::optional<Instant> m_fixedNow;
};

} // namespace brisvane

#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// The three surfaces a main window switches between; the raw value is also the label.
enum class DesktopSurface { day, moon, year };

namespace desktopSurface {
QString toString(DesktopSurface surface);
// Exactly "Day", "Month" or "Year" (case-sensitive); none for any other text.
std::optional<DesktopSurface> fromString(const QString &raw);
// The order of the toolbar's surface picker.
const QList<DesktopSurface> &allValues();
} // namespace desktopSurface

} // namespace brisvane

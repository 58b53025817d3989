#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"
#include "preferences/Rgba.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One coloured point of the sky; x and y are fractions of the sky's width and height
// (0 at the left and top). The type accepts any values; the validation rules say which
// points may travel.
struct BrisvaneBackgroundColorPoint
{
    QString id;
    QString hexRGBA;
    double x = 0;
    double y = 0;

    Rgba color() const { return Rgba::fromHexRGBA(hexRGBA); }

    bool operator==(const BrisvaneBackgroundColorPoint &) const = default;
};

// A named sky the user can apply in one step.
struct BrisvaneBackgroundPreset
{
    QString id;
    QString name;
    QList<BrisvaneBackgroundColorPoint> points;
    double contrast = 0;
    double texture = 0;
    // Only the model's own starter presets; never stored, synchronised or deleted.
    bool isBuiltIn = false;

    bool operator==(const BrisvaneBackgroundPreset &) const = default;
};

// Every key is required; a missing key or a wrong type fails the whole read.
Result<BrisvaneBackgroundColorPoint, json::JsonError> readColorPoint(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneBackgroundPreset, json::JsonError> readBackgroundPreset(const QJsonValue &value, const QString &path = QString());
// None when a number is not finite (JSON has no form for it).
std::optional<QJsonObject> writeColorPoint(const BrisvaneBackgroundColorPoint &point);
std::optional<QJsonObject> writeBackgroundPreset(const BrisvaneBackgroundPreset &preset);
std::optional<QJsonArray> writeColorPoints(const QList<BrisvaneBackgroundColorPoint> &points);

} // namespace brisvane

/*
 * Converts colour points and presets to and from JSON objects. Reading hands back a complete value
 * or an error, and writing hands back a complete object or nothing, so callers never receive a
 * half-filled result. A preset reads and writes its points through the same functions that serve a
 * single point. Ranges and colour text are not checked here: an x of 3.5 is written as it is.
 */
#include "preferences/BrisvaneBackgroundPreset.h"

#include <QJsonArray>
#include <cmath>

namespace brisvane {

Result<BrisvaneBackgroundColorPoint, json::JsonError> readColorPoint(const QJsonValue &value, const QString &path)
{
    using Out = Result<BrisvaneBackgroundColorPoint, json::JsonError>;
    json::ObjectReader reader(value, path);
    BrisvaneBackgroundColorPoint point;
    point.id = reader.string(QLatin1StringView("id"));
    point.hexRGBA = reader.string(QLatin1StringView("hexRGBA"));
    point.x = reader.number(QLatin1StringView("x"));
    point.y = reader.number(QLatin1StringView("y"));
    // Asked once after all the fields, so this check must stay ahead of the return, or a partly
    // read point could pass as good.
    if (!reader.ok())
        return Out::failure(reader.error());
    return point;
}

Result<BrisvaneBackgroundPreset, json::JsonError> readBackgroundPreset(const QJsonValue &value, const QString &path)
{
    using Out = Result<BrisvaneBackgroundPreset, json::JsonError>;
    json::ObjectReader reader(value, path);
    BrisvaneBackgroundPreset preset;
    preset.id = reader.string(QLatin1StringView("id"));
    preset.name = reader.string(QLatin1StringView("name"));
    // Each element goes through readColorPoint, so the rules for a single point hold inside a
    // preset too.
    preset.points = reader.list<BrisvaneBackgroundColorPoint>(QLatin1StringView("points"), readColorPoint);
    preset.contrast = reader.number(QLatin1StringView("contrast"));
    preset.texture = reader.number(QLatin1StringView("texture"));
    preset.isBuiltIn = reader.boolean(QLatin1StringView("isBuiltIn"));
    if (!reader.ok())
        return Out::failure(reader.error());
    return preset;
}

std::optional<QJsonObject> writeColorPoint(const BrisvaneBackgroundColorPoint &point)
{
    // Qt would write infinity or NaN as null, which a later read would refuse as a wrong type.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("id"), point.id},
        {QStringLiteral("hexRGBA"), point.hexRGBA},
        {QStringLiteral("x"), point.x},
        {QStringLiteral("y"), point.y},
    };
}

std::optional<QJsonArray> writeColorPoints(const QList<BrisvaneBackgroundColorPoint> &points)
{
    QJsonArray out;
    for (const auto &point : points) {
        const auto object = writeColorPoint(point);
        // One bad point refuses the whole list; skipping it would quietly store a different sky.
        if (!object)
            return std::nullopt;
        out.append(*object);
    }
    return out;
}

std::optional<QJsonObject> writeBackgroundPreset(const BrisvaneBackgroundPreset &preset)
{
    const auto points = writeColorPoints(preset.points);
    if (!points || !std::isfinite(preset.contrast) || !std::isfinite(preset.texture))
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("id"), preset.id},           {QStringLiteral("name"), preset.name},
        {QStringLiteral("points"), *points},         {QStringLiteral("contrast"), preset.contrast},
        {QStringLiteral("texture"), preset.texture}, {QStringLiteral("isBuiltIn"), preset.isBuiltIn},
    };
}

} // namespace brisvane

#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace brisvane {

// How the sign-in button looks: the addresses of its flag and wordmark pictures, its sizes,
// the speed of its rim and the colours and shadows it is drawn with. Read from the brand
// style document of the maker's static host; a style from outside is shown only after
// validate() accepted it. Lengths in points, angles in degrees, durations in seconds, colours
// as "#rrggbb".
struct QuorlenBrandStyle
{
    enum class BrandError { Invalid };

    struct Assets
    {
        QString flag = defaultAsset("quorlen-login-flag.png");
        QString wordmark = defaultAsset("quorlen-login-wordmark.png");
        bool operator==(const Assets &) const = default;
    };

    struct Button
    {
        double radius = 19;
        double rimWidth = 2;
        double minHeight = 72;
        double faceMinHeight = 68;
        double gap = 8;
        double flagSize = 43;
        double wordmarkWidth = 148;
        double wordmarkHeight = 54;
        bool operator==(const Button &) const = default;
    };

    struct Motion
    {
        double duration = 12;
        bool operator==(const Motion &) const = default;
    };

    struct Stop
    {
        double position;
        QString color;
        bool operator==(const Stop &) const = default;
    };

    struct Rim
    {
        QList<Stop> stops;
        bool operator==(const Rim &) const = default;
    };

    struct Face
    {
        double angle;
        QList<Stop> stops;
        bool operator==(const Face &) const = default;
    };

    struct Shadow
    {
        double x;
        double y;
        double blur;
        QString color;
        double opacity;
        bool operator==(const Shadow &) const = default;
    };

    struct ArtworkShadows
    {
        Shadow flag;
        Shadow wordmark;
        bool operator==(const ArtworkShadows &) const = default;
    };

    qint64 schema = 1;
    QString variant = QStringLiteral("mother-of-pearl");
    Assets assets = Assets();
    Button button = Button();
    Motion motion = Motion();
    Rim rim = defaultRim();
    Face face = defaultFace();
    QList<Shadow> shadows = defaultShadows();
    ArtworkShadows artworkShadows = defaultArtworkShadows();

    bool operator==(const QuorlenBrandStyle &) const = default;

    // Every key is required at every level; unknown keys are ignored. Ranges are not tested.
    static Result<QuorlenBrandStyle, json::JsonError> fromJson(const QJsonValue &value);
    static Result<QuorlenBrandStyle, json::JsonError> decode(const QByteArray &bytes);
    QJsonObject toJson() const;
    QByteArray encode() const;

    // None when every rule holds; the first broken rule is not told.
    std::optional<BrandError> validate() const;
    // The download address of an asset: a PNG under "/static/icons/" on the static host.
    static std::optional<QUrl> assetURL(const QString &text);
    // "#" and six hexadecimal digits, opaque sRGB.
    static std::optional<QColor> color(const QString &text);

private:
    static QString defaultAsset(const char *file);
    static Rim defaultRim();
    static Face defaultFace();
    static QList<Shadow> defaultShadows();
    static ArtworkShadows defaultArtworkShadows();
};

} // namespace brisvane

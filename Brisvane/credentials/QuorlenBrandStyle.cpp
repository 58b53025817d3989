/*
 * Converts the brand style from JSON and back and supplies the built-in look. Reading goes from
 * decode() through fromJson() to one function per nested object; each asks an ObjectReader for its
 * keys first and only then whether all of them were sound. Writing goes from encode() through
 * toJson() and uses the same key names, so that a written style can be read again. Neither
 * direction tests ranges or addresses, which is left to validate(). The default functions fill the
 * members of a fresh style.
 */
#include "credentials/QuorlenBrandStyle.h"

#include "credentials/QuorlenBrandHost.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brisvane {

namespace {

using Style = QuorlenBrandStyle;
using Failure = Result<Style, json::JsonError>;

// The view only points at the characters, so the name must outlive it; the callers here pass
// literals.
QLatin1StringView key(const char *name) { return QLatin1StringView(name); }

// A failed read does not leave the function early. Both values are gathered, and reader.ok()
// decides at the end whether they count.
Result<Style::Stop, json::JsonError> readStop(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Stop stop{.position = reader.number(key("position")), .color = reader.string(key("color"))};
    if (!reader.ok())
        return Result<Style::Stop, json::JsonError>::failure(reader.error());
    return stop;
}

// Braced initialisers are evaluated in written order, so the reader meets the keys from x to
// opacity as listed.
Result<Style::Shadow, json::JsonError> readShadow(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Shadow shadow{
        .x = reader.number(key("x")),
        .y = reader.number(key("y")),
        .blur = reader.number(key("blur")),
        .color = reader.string(key("color")),
        .opacity = reader.number(key("opacity")),
    };
    if (!reader.ok())
        return Result<Style::Shadow, json::JsonError>::failure(reader.error());
    return shadow;
}

// Last step of a reader function: the value counts only if the reader met no failure, so it has to
// be called after all keys were asked for. The value is taken by value, which lets callers move
// strings and lists in.
template <typename T>
Result<T, json::JsonError> finish(const json::ObjectReader &reader, T value)
{
    if (!reader.ok())
        return Result<T, json::JsonError>::failure(reader.error());
    return value;
}

// The addresses are taken as plain text; validate() later passes them to assetURL().
Result<Style::Assets, json::JsonError> readAssets(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Assets assets{.flag = reader.string(key("flag")), .wordmark = reader.string(key("wordmark"))};
    return finish(reader, std::move(assets));
}

// Lengths that do not fit together still read well here. A minHeight of 72 with a faceMinHeight of
// 60 and a rimWidth of 2 is refused only by validate(), which wants a difference of 4.
Result<Style::Button, json::JsonError> readButton(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Button button{
        .radius = reader.number(key("radius")),
        .rimWidth = reader.number(key("rimWidth")),
        .minHeight = reader.number(key("minHeight")),
        .faceMinHeight = reader.number(key("faceMinHeight")),
        .gap = reader.number(key("gap")),
        .flagSize = reader.number(key("flagSize")),
        .wordmarkWidth = reader.number(key("wordmarkWidth")),
        .wordmarkHeight = reader.number(key("wordmarkHeight")),
    };
    return finish(reader, button);
}

Result<Style::Motion, json::JsonError> readMotion(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Motion motion{.duration = reader.number(key("duration"))};
    return finish(reader, motion);
}

// The stops are only read here; their number, order and colours are judged by stopsHold().
Result<Style::Rim, json::JsonError> readRim(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Rim rim{.stops = reader.list<Style::Stop>(key("stops"), readStop)};
    return finish(reader, std::move(rim));
}

Result<Style::Face, json::JsonError> readFace(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    const double angle = reader.number(key("angle"));
    Style::Face face{.angle = angle, .stops = reader.list<Style::Stop>(key("stops"), readStop)};
    return finish(reader, std::move(face));
}

// nested() hands back a bare Shadow and no Result, so a failure inside readShadow() has to be
// learnt from the reader, which finish() asks.
Result<Style::ArtworkShadows, json::JsonError> readArtworkShadows(const QJsonValue &value, const QString &path)
{
    json::ObjectReader reader(value, path);
    Style::Shadow flag = reader.nested<Style::Shadow>(key("flag"), readShadow);
    Style::Shadow wordmark = reader.nested<Style::Shadow>(key("wordmark"), readShadow);
    return finish(reader, Style::ArtworkShadows{.flag = std::move(flag), .wordmark = std::move(wordmark)});
}

// Keeps the order of the list, because stopsHold() wants rising positions when the style is read
// back.
QJsonArray stopsJson(const QList<Style::Stop> &stops)
{
    QJsonArray out;
    for (const Style::Stop &stop : stops)
        out.append(QJsonObject{{QStringLiteral("position"), stop.position}, {QStringLiteral("color"), stop.color}});
    return out;
}

// The keys mirror readShadow(). A name changed on one side only would make written styles
// unreadable, since every key is required.
QJsonObject shadowJson(const Style::Shadow &shadow)
{
    return QJsonObject{
        {QStringLiteral("x"), shadow.x},
        {QStringLiteral("y"), shadow.y},
        {QStringLiteral("blur"), shadow.blur},
        {QStringLiteral("color"), shadow.color},
        {QStringLiteral("opacity"), shadow.opacity},
    };
}

// Takes x, y, blur, colour and opacity in this order: shadow(0, 8, 15, "#b9acbb", 0.153) is moved
// by 8 points in y, blurred by 15 and 15.3 % opaque.
Style::Shadow shadow(double x, double y, double blur, const char *color, double opacity)
{
    return Style::Shadow{.x = x, .y = y, .blur = blur, .color = QString::fromLatin1(color), .opacity = opacity};
}

} // namespace

// Fully encoded text is plain ASCII, which assetURL() can parse again in strict mode.
QString QuorlenBrandStyle::defaultAsset(const char *file)
{
    return brandHost::address(QStringLiteral("/static/icons/") + QLatin1StringView(file)).toString(QUrl::FullyEncoded);
}

QuorlenBrandStyle::Rim QuorlenBrandStyle::defaultRim()
{
    const auto stop = [](double position, const char *color) {
        return Stop{.position = position, .color = QString::fromLatin1(color)};
    };
    // Eight stops, within the 2 to 16 that stopsHold() allows, rising from 0 to 1. The first and
    // the last share one colour, so a gradient that wraps from 1 to 0 shows no step there.
    return Rim{.stops = {stop(0, "#ffffff"), stop(0.12, "#e3dbeb"), stop(0.27, "#ffffff"), stop(0.46, "#dbece7"),
                         stop(0.6, "#f0e4d8"), stop(0.73, "#ffffff"), stop(0.91, "#e3dbeb"), stop(1, "#ffffff")}};
}

// The first stop may lie at 0.5: the rules ask for rising positions between 0 and 1, not for a
// stop at either end.
QuorlenBrandStyle::Face QuorlenBrandStyle::defaultFace()
{
    return Face{.angle = 175,
                .stops = {Stop{.position = 0.5, .color = QStringLiteral("#ffffff")},
                          Stop{.position = 1, .color = QStringLiteral("#fcfbfd")}}};
}

// Has to stay at two entries, because validate() refuses a list of any other length.
QList<QuorlenBrandStyle::Shadow> QuorlenBrandStyle::defaultShadows()
{
    return {shadow(0, 8, 15, "#b9acbb", 0.153), shadow(0, -1, 8, "#eae2f2", 0.349)};
}

QuorlenBrandStyle::ArtworkShadows QuorlenBrandStyle::defaultArtworkShadows()
{
    return ArtworkShadows{.flag = shadow(0, 1, 1, "#777777", 0.208), .wordmark = shadow(0, 1, 1, "#59545c", 0.396)};
}

// The new style starts with the defaults, but they never stand in for a missing key: all nine
// members are read over them, and one failure noted by the reader refuses the whole style.
Result<QuorlenBrandStyle, json::JsonError> QuorlenBrandStyle::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    QuorlenBrandStyle style;
    style.schema = reader.integer(key("schema"));
    style.variant = reader.string(key("variant"));
    style.assets = reader.nested<Assets>(key("assets"), readAssets);
    style.button = reader.nested<Button>(key("button"), readButton);
    style.motion = reader.nested<Motion>(key("motion"), readMotion);
    style.rim = reader.nested<Rim>(key("rim"), readRim);
    style.face = reader.nested<Face>(key("face"), readFace);
    style.shadows = reader.list<Shadow>(key("shadows"), readShadow);
    style.artworkShadows = reader.nested<ArtworkShadows>(key("artworkShadows"), readArtworkShadows);
    if (!reader.ok())
        return Failure::failure(reader.error());
    return style;
}

// Bytes that do not parse and JSON of the wrong shape come back as the same error type, so a
// caller need only ask ok(). The cache read calls fromJson() directly, as its style sits inside a
// larger document.
Result<QuorlenBrandStyle, json::JsonError> QuorlenBrandStyle::decode(const QByteArray &bytes)
{
    const auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Failure::failure(parsed.error());
    return fromJson(*parsed);
}

// Writes each key that fromJson() requires, also where the value is still the default. A new
// member has to be added in both places: if it were read but not written, every cached copy would
// be refused at the next start.
QJsonObject QuorlenBrandStyle::toJson() const
{
    QJsonArray shadowList;
    for (const Shadow &entry : shadows)
        shadowList.append(shadowJson(entry));
    return QJsonObject{
        {QStringLiteral("schema"), schema},
        {QStringLiteral("variant"), variant},
        {QStringLiteral("assets"),
         QJsonObject{{QStringLiteral("flag"), assets.flag}, {QStringLiteral("wordmark"), assets.wordmark}}},
        {QStringLiteral("button"),
         QJsonObject{
             {QStringLiteral("radius"), button.radius},
             {QStringLiteral("rimWidth"), button.rimWidth},
             {QStringLiteral("minHeight"), button.minHeight},
             {QStringLiteral("faceMinHeight"), button.faceMinHeight},
             {QStringLiteral("gap"), button.gap},
             {QStringLiteral("flagSize"), button.flagSize},
             {QStringLiteral("wordmarkWidth"), button.wordmarkWidth},
             {QStringLiteral("wordmarkHeight"), button.wordmarkHeight},
         }},
        {QStringLiteral("motion"), QJsonObject{{QStringLiteral("duration"), motion.duration}}},
        {QStringLiteral("rim"), QJsonObject{{QStringLiteral("stops"), stopsJson(rim.stops)}}},
        {QStringLiteral("face"),
         QJsonObject{{QStringLiteral("angle"), face.angle}, {QStringLiteral("stops"), stopsJson(face.stops)}}},
        {QStringLiteral("shadows"), shadowList},
        {QStringLiteral("artworkShadows"),
         QJsonObject{{QStringLiteral("flag"), shadowJson(artworkShadows.flag)},
                     {QStringLiteral("wordmark"), shadowJson(artworkShadows.wordmark)}}},
    };
}

QByteArray QuorlenBrandStyle::encode() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

} // namespace brisvane

// The account's JSON form of portable preferences, written and read without a detour through
// Qt's JSON classes: reconciling a full settings document codes it several times. The keys are
// those of the stored form (toJson/fromJson); a value this reader does not take as it is goes
// to fromJson, so every refusal and its message stay the stored form's.

#include "account/CalendarPortablePreferences.h"

#include <cmath>
#include <map>

namespace brisvane {

namespace {

using Json = CalendarAccountJSON;

// Members listed in key order go into the map without a search.
Json object(std::initializer_list<std::pair<const QString, Json>> members)
{
    // Order affects only the cost, since std::map sorts in any case. QString compares by UTF-16
    // code unit, so capitals come before small letters: "startYear" precedes "startsAtOne" because
    // "Y" is 0x59 and "s" is 0x73. A new member belongs at its place in that order.
    return Json(Json::Object(std::map<QString, Json>(members)));
}

// Always gives a value; the optional return type lets writeList call it in the same way as the
// writers that can fail.
std::optional<Json> writeEra(const YearCountEra &era)
{
    return object({
        {QStringLiteral("explanation"), era.explanation},
        {QStringLiteral("id"), era.id},
        {QStringLiteral("isPreset"), era.isPreset},
        {QStringLiteral("label"), era.label},
        {QStringLiteral("rollover"), yearCountRollover::toString(era.rollover)},
        {QStringLiteral("startDay"), double(era.startDay)},
        {QStringLiteral("startMonth"), double(era.startMonth)},
        {QStringLiteral("startYear"), double(era.startYear)},
        {QStringLiteral("startsAtOne"), era.startsAtOne},
    });
}

std::optional<Json> writePoint(const BrisvaneBackgroundColorPoint &point)
{
    // JSON has no NaN or infinity, so a point holding one has no form at all, and the refusal
    // travels up through writeList as far as toAccountJson.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    return object({
        {QStringLiteral("hexRGBA"), point.hexRGBA},
        {QStringLiteral("id"), point.id},
        {QStringLiteral("x"), point.x},
        {QStringLiteral("y"), point.y},
    });
}

// None when an element has no JSON form.
template <typename T, typename Write>
std::optional<Json> writeList(const QList<T> &elements, Write write)
{
    // Elements keep their order. The first one without a form discards the whole list, so a
    // shortened list is not passed off as complete.
    Json::Array out;
    out.reserve(elements.size());
    for (const T &element : elements) {
        auto written = write(element);
        if (!written)
            return std::nullopt;
        out.append(std::move(*written));
    }
    return Json(std::move(out));
}

std::optional<Json> writePreset(const BrisvaneBackgroundPreset &preset)
{
    // The points are written first because their failure counts as the preset's own; *points may
    // be dereferenced only after the test below.
    auto points = writeList(preset.points, writePoint);
    if (!points || !std::isfinite(preset.contrast) || !std::isfinite(preset.texture))
        return std::nullopt;
    return object({
        {QStringLiteral("contrast"), preset.contrast},
        {QStringLiteral("id"), preset.id},
        {QStringLiteral("isBuiltIn"), preset.isBuiltIn},
        {QStringLiteral("name"), preset.name},
        {QStringLiteral("points"), std::move(*points)},
        {QStringLiteral("texture"), preset.texture},
    });
}

std::optional<Json> writeSky(const BrisvaneSkyPreferences &sky)
{
    // Both lists and both numbers must have a form, or the whole sky is refused: a NaN texture in
    // one custom preset is enough. The enums are stored as words, which readSky turns back through
    // the matching fromString.
    auto points = writeList(sky.points, writePoint);
    auto presets = writeList(sky.customPresets, writePreset);
    if (!points || !presets || !std::isfinite(sky.contrast) || !std::isfinite(sky.texture))
        return std::nullopt;
    return object({
        {QStringLiteral("contrast"), sky.contrast},
        {QStringLiteral("customPresets"), std::move(*presets)},
        {QStringLiteral("points"), std::move(*points)},
        {QStringLiteral("showsRavens"), sky.showsRavens},
        {QStringLiteral("showsShootingStars"), sky.showsShootingStars},
        {QStringLiteral("showsWeatherEffects"), sky.showsWeatherEffects},
        {QStringLiteral("source"), backgroundSource::toString(sky.source)},
        {QStringLiteral("starfieldMode"), starfieldMode::toString(sky.starfieldMode)},
        {QStringLiteral("sumarAccentHexRGBA"), sky.sumarAccentHexRGBA},
        {QStringLiteral("texture"), sky.texture},
        {QStringLiteral("winterAccentHexRGBA"), sky.winterAccentHexRGBA},
    });
}

// Reads the members of one object; anything unexpected only clears ok() and leaves the
// explaining to the stored form's reader.
class Reader
{
public:
    // Keeps a pointer into the value's members without copying them, so the value must outlive the
    // Reader. For a value that is no object the pointer is null: ok() is false from the start, and
    // find then reports every key as missing.
    explicit Reader(const Json &value)
        : m_members(value.object())
        , m_ok(m_members != nullptr)
    {
    }

    bool ok() const { return m_ok; }

    QString string(const QString &key)
    {
        // A failed read gives an empty string. Callers can store it and carry on, because ok() is
        // already false and the result will be dropped.
        const QString *text = get(key, &Json::string);
        return text ? *text : QString();
    }
    double number(const QString &key)
    {
        const double *value = get(key, &Json::number);
        // get has already cleared m_ok for a missing member or one of another kind; the path below
        // also covers a number that is not finite.
        if (value && std::isfinite(*value))
            return *value;
        m_ok = false;
        return 0;
    }
    qint64 integer(const QString &key)
    {
        // Whole numbers a double holds exactly, which every reader agrees on.
        const double value = number(key);
        // 2024.0 passes, while 2024.5 truncates to 2024 and is refused. The limit is 2 to the 53rd
        // power and is itself still accepted.
        if (value != std::trunc(value) || std::fabs(value) > 9007199254740992.0)
            m_ok = false;
        // The cast is made only while m_ok holds, because converting a double outside qint64's
        // range is undefined. An earlier failure in another member also gives 0 here, which does
        // not matter as the whole result is dropped.
        return m_ok ? qint64(value) : 0;
    }
    bool boolean(const QString &key)
    {
        const bool *value = get(key, &Json::boolean);
        return value && *value;
    }
    template <typename T, typename Read>
    QList<T> list(const QString &key, Read read)
    {
        QList<T> out;
        const Json::Array *elements = get(key, &Json::array);
        if (!elements)
            return out;
        out.reserve(elements->size());
        for (const Json &element : *elements) {
            // Each element gets its own Reader, whose failure is passed on to this one. An element
            // that is no object still goes through read, which finds no members, and the ok() test
            // then refuses it. An empty array gives an empty list and leaves m_ok alone.
            Reader nested(element);
            out.append(read(nested));
            if (!nested.ok()) {
                m_ok = false;
                return {};
            }
        }
        return out;
    }
    // A missing or null member is none.
    template <typename T, typename Read>
    std::optional<T> optional(const QString &key, Read read)
    {
        // find is used instead of get because get counts a missing member as a failure. A present
        // member that is neither null nor readable does fail, so a damaged year is not mistaken
        // for no year.
        const Json *value = find(key);
        if (!value || value->isNull())
            return std::nullopt;
        Reader nested(*value);
        T out = read(nested);
        if (!nested.ok()) {
            m_ok = false;
            return std::nullopt;
        }
        return out;
    }
    template <typename T>
    T choice(std::optional<T> named)
    {
        // An unknown word clears m_ok, and the value-initialised T returned below merely fills the
        // field until the result is dropped.
        if (!named)
            m_ok = false;
        return named.value_or(T{});
    }

private:
    const Json *find(const QString &key) const
    {
        if (!m_members)
            return nullptr;
        const auto found = m_members->constFind(key);
        return found == m_members->cend() ? nullptr : &found.value();
    }
    // The member's payload when it is of that kind.
    template <typename T>
    const T *get(const QString &key, const T *(Json::*payload)() const)
    {
        const Json *value = find(key);
        // payload is the accessor for the wanted kind, so a number under "weekStart" gives null
        // from string() just as a missing key does, and both clear m_ok.
        const T *out = value ? (value->*payload)() : nullptr;
        if (!out)
            m_ok = false;
        return out;
    }

    // Must stay declared before m_ok: members are initialised in declaration order, and the
    // constructor computes m_ok from this pointer.
    const Json::Object *m_members;
    bool m_ok;
};

// Like the other read functions here, this one does not test ok(): it returns whatever was filled,
// and the calling list or optional decides whether that is kept.
BrisvaneBackgroundColorPoint readPoint(Reader &reader)
{
    BrisvaneBackgroundColorPoint point;
    point.id = reader.string(QStringLiteral("id"));
    point.hexRGBA = reader.string(QStringLiteral("hexRGBA"));
    point.x = reader.number(QStringLiteral("x"));
    point.y = reader.number(QStringLiteral("y"));
    return point;
}

BrisvaneBackgroundPreset readPreset(Reader &reader)
{
    BrisvaneBackgroundPreset preset;
    preset.id = reader.string(QStringLiteral("id"));
    preset.name = reader.string(QStringLiteral("name"));
    preset.points = reader.list<BrisvaneBackgroundColorPoint>(QStringLiteral("points"), readPoint);
    preset.contrast = reader.number(QStringLiteral("contrast"));
    preset.texture = reader.number(QStringLiteral("texture"));
    preset.isBuiltIn = reader.boolean(QStringLiteral("isBuiltIn"));
    return preset;
}

// Each member that writeSky writes is required. One that is absent sends the whole document to
// fromJson, where the stored form's own rules decide.
BrisvaneSkyPreferences readSky(Reader &reader)
{
    BrisvaneSkyPreferences sky;
    sky.source = reader.choice(backgroundSource::fromString(reader.string(QStringLiteral("source"))));
    sky.starfieldMode = reader.choice(starfieldMode::fromString(reader.string(QStringLiteral("starfieldMode"))));
    sky.showsShootingStars = reader.boolean(QStringLiteral("showsShootingStars"));
    sky.showsRavens = reader.boolean(QStringLiteral("showsRavens"));
    sky.showsWeatherEffects = reader.boolean(QStringLiteral("showsWeatherEffects"));
    sky.points = reader.list<BrisvaneBackgroundColorPoint>(QStringLiteral("points"), readPoint);
    sky.contrast = reader.number(QStringLiteral("contrast"));
    sky.texture = reader.number(QStringLiteral("texture"));
    sky.sumarAccentHexRGBA = reader.string(QStringLiteral("sumarAccentHexRGBA"));
    sky.winterAccentHexRGBA = reader.string(QStringLiteral("winterAccentHexRGBA"));
    sky.customPresets = reader.list<BrisvaneBackgroundPreset>(QStringLiteral("customPresets"), readPreset);
    return sky;
}

YearCountEra readEra(Reader &reader)
{
    YearCountEra era;
    era.id = reader.string(QStringLiteral("id"));
    era.label = reader.string(QStringLiteral("label"));
    // Reading through integer refuses a startMonth of 12.5 but lets 13 pass: wholeness is checked
    // here, calendar ranges are not.
    era.startYear = reader.integer(QStringLiteral("startYear"));
    era.startMonth = reader.integer(QStringLiteral("startMonth"));
    era.startDay = reader.integer(QStringLiteral("startDay"));
    era.rollover = reader.choice(yearCountRollover::fromString(reader.string(QStringLiteral("rollover"))));
    era.startsAtOne = reader.boolean(QStringLiteral("startsAtOne"));
    era.explanation = reader.string(QStringLiteral("explanation"));
    era.isPreset = reader.boolean(QStringLiteral("isPreset"));
    return era;
}

CalendarYearPreferences readYear(Reader &reader)
{
    CalendarYearPreferences year;
    year.selectedID = reader.string(QStringLiteral("selectedID"));
    year.customEras = reader.list<YearCountEra>(QStringLiteral("customEras"), readEra);
    return year;
}

} // namespace

std::optional<CalendarAccountJSON> CalendarPortablePreferences::toAccountJson() const
{
    Json out = object({
        {QStringLiteral("appIconAppearance"), appIconAppearance},
        {QStringLiteral("fullMoonHue"), fullMoonHue},
        {QStringLiteral("showGregorianDates"), showGregorianDates},
        {QStringLiteral("showRunes"), showRunes},
        {QStringLiteral("showWeatherInCalendar"), showWeatherInCalendar},
        {QStringLiteral("weekStart"), weekStart},
    });
    // year and sky join after the sorted six, each by an ordinary insert that finds its own place
    // in the map.
    if (year) {
        // The result is dereferenced without a test because writeEra has no failing path; if it
        // gains one, this needs the same check as the sky below.
        auto eras = writeList(year->customEras, writeEra);
        out.object()->insert(
            QStringLiteral("year"),
            object({{QStringLiteral("customEras"), std::move(*eras)}, {QStringLiteral("selectedID"), year->selectedID}}));
    }
    if (sky) {
        auto written = writeSky(*sky);
        if (!written)
            return std::nullopt;
        out.object()->insert(QStringLiteral("sky"), std::move(*written));
    }
    return out;
}

Result<CalendarPortablePreferences, json::JsonError>
CalendarPortablePreferences::fromAccountJson(const CalendarAccountJSON &value)
{
    Reader reader(value);
    CalendarPortablePreferences out{
        .weekStart = reader.string(QStringLiteral("weekStart")),
        .showGregorianDates = reader.boolean(QStringLiteral("showGregorianDates")),
        .showRunes = reader.boolean(QStringLiteral("showRunes")),
        .showWeatherInCalendar = reader.boolean(QStringLiteral("showWeatherInCalendar")),
        .appIconAppearance = reader.string(QStringLiteral("appIconAppearance")),
        .fullMoonHue = reader.string(QStringLiteral("fullMoonHue")),
        .year = reader.optional<CalendarYearPreferences>(QStringLiteral("year"), readYear),
        .sky = reader.optional<BrisvaneSkyPreferences>(QStringLiteral("sky"), readSky),
    };
    // The stored form's reader starts over from the beginning and has the last word: it may
    // explain the failure or still accept the value. On either path the words remain unchecked,
    // since validate is a separate step.
    if (!reader.ok())
        return fromJson(value.toJson());
    return out;
}

} // namespace brisvane

/*
 * Holds the sky settings in one state record, changes them on request, announces the changes and
 * writes the record to the defaults. Most single-value changes go through assign, which signals at
 * once, and then through save, so directly connected listeners run before the write. List edits
 * change the points or presets in place and signal themselves. Numbers coming from the user
 * interface are clamped to 0...1 on the way in, while account values are validated as a whole and
 * then copied unclamped.
 */
#include "preferences/BrisvaneBackgroundModel.h"

#include <QUuid>

namespace brisvane {

namespace {

QString newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

BrisvaneBackgroundModel::BrisvaneBackgroundModel(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    // A missing record and an unreadable one both lead to the fresh state. Nothing is written back
    // here, so the stored bytes stay as they are until the first change.
    const auto bytes = defaults.data(storageKey);
    const auto stored = bytes ? loadBackgroundRecord(*bytes) : std::nullopt;
    m_state = stored.value_or(freshBackgroundState());
}

// Compares before storing, so setting the current value again raises no signal; this keeps two-way
// bindings from looping. Saving is left to the caller, which lets several assignments share one
// write.
template <typename T>
void BrisvaneBackgroundModel::assign(T &member, const T &value, void (BrisvaneBackgroundModel::*changed)())
{
    if (member == value)
        return;
    member = value;
    emit(this->*changed)();
}

// The starter presets come first, then the user's own in the order they were saved.
QList<BrisvaneBackgroundPreset> BrisvaneBackgroundModel::presets() const { return starterPresets() + m_state.customPresets; }

QColor BrisvaneBackgroundModel::accentColor(bool isSumar) const
{
    return Rgba::fromHexRGBA(isSumar ? m_state.sumarAccentHexRGBA : m_state.winterAccentHexRGBA).toQColor();
}

// The result has no field for custom presets, so saving or deleting one leaves two configurations
// equal.
BrisvaneBackgroundConfiguration BrisvaneBackgroundModel::configuration() const { return m_state; }

double BrisvaneBackgroundModel::pointLuminosity(const QString &id) const
{
    for (const auto &point : m_state.points)
        if (point.id == id)
            return point.color().brightness();
    // An unknown id gets a middle value instead of an error.
    return 0.5;
}

void BrisvaneBackgroundModel::selectSource(BrisvaneBackgroundSource source)
{
    assign(m_state.source, source, &BrisvaneBackgroundModel::sourceChanged);
    save();
}

void BrisvaneBackgroundModel::selectStarfieldMode(BrisvaneStarfieldMode mode)
{
    assign(m_state.starfieldMode, mode, &BrisvaneBackgroundModel::starfieldModeChanged);
    save();
}

void BrisvaneBackgroundModel::setShowsShootingStars(bool on)
{
    assign(m_state.showsShootingStars, on, &BrisvaneBackgroundModel::showsShootingStarsChanged);
    save();
}

void BrisvaneBackgroundModel::setShowsRavens(bool on)
{
    assign(m_state.showsRavens, on, &BrisvaneBackgroundModel::showsRavensChanged);
    save();
}

void BrisvaneBackgroundModel::setShowsWeatherEffects(bool on)
{
    assign(m_state.showsWeatherEffects, on, &BrisvaneBackgroundModel::showsWeatherEffectsChanged);
    save();
}

void BrisvaneBackgroundModel::setContrast(double value)
{
    // Clamped before the comparison: with 1.0 stored, a request for 1.7 becomes 1.0 and raises no
    // signal.
    assign(m_state.contrast, unitValue(value), &BrisvaneBackgroundModel::contrastChanged);
    save();
}

void BrisvaneBackgroundModel::setTexture(double value)
{
    assign(m_state.texture, unitValue(value), &BrisvaneBackgroundModel::textureChanged);
    save();
}

void BrisvaneBackgroundModel::setSumarAccentColor(const QColor &color)
{
    assign(m_state.sumarAccentHexRGBA, hexRGBA(color), &BrisvaneBackgroundModel::sumarAccentHexRGBAChanged);
    save();
}

void BrisvaneBackgroundModel::setWinterAccentColor(const QColor &color)
{
    assign(m_state.winterAccentHexRGBA, hexRGBA(color), &BrisvaneBackgroundModel::winterAccentHexRGBAChanged);
    save();
}

void BrisvaneBackgroundModel::addPoint(QPointF at)
{
    if (m_state.points.size() >= kMaximumColorPoints)
        return;
    // Clamping comes first because the position also sets the colour: x is the hue, and y gives a
    // brightness from 1.0 at the top to 0.42 at the bottom. A point at (0.5, 0.5) gets hue 0.5 and
    // brightness 0.71.
    const double x = unitValue(at.x());
    const double y = unitValue(at.y());
    // Hue runs across the sky; lower points are darker.
    const QString hex = Rgba::fromHsb(x, 0.88, 1.0 - 0.58 * y, 1.0).hexRGBA();
    m_state.points.append(BrisvaneBackgroundColorPoint{newIdentifier(), hex, x, y});
    emit pointsChanged();
    save();
}

void BrisvaneBackgroundModel::movePoint(const QString &id, QPointF to)
{
    for (auto &point : m_state.points) {
        if (point.id != id)
            continue;
        point.x = unitValue(to.x());
        emit pointsChanged();
        point.y = unitValue(to.y());
        emit pointsChanged();
        save();
        return;
    }
}

// Changes the first point with the id and stores the text as given, without checking that it is a
// colour. Callers in this class pass the output of hexRGBA.
void BrisvaneBackgroundModel::setPointHex(const QString &id, const QString &hex)
{
    for (auto &point : m_state.points) {
        if (point.id != id)
            continue;
        point.hexRGBA = hex;
        emit pointsChanged();
        save();
        return;
    }
}

void BrisvaneBackgroundModel::setPointColor(const QString &id, const QColor &color) { setPointHex(id, hexRGBA(color)); }

void BrisvaneBackgroundModel::setPointLuminosity(const QString &id, double value)
{
    for (const auto &point : std::as_const(m_state.points)) {
        if (point.id == id) {
            setPointHex(id, point.color().withBrightness(unitValue(value)).hexRGBA());
            // The loop must end here, since setPointHex edits the list being walked and may detach
            // it, leaving the iterators stale.
            return;
        }
    }
}

void BrisvaneBackgroundModel::deletePoint(const QString &id)
{
    // The last point can't be deleted, so this operation never leaves the sky without one.
    if (!canDeletePoint())
        return;
    // Stored data may repeat an id on every point; keep the first rather than none.
    const auto first =
        std::find_if(m_state.points.cbegin(), m_state.points.cend(), [&](const auto &point) { return point.id == id; });
    const bool keepFirst =
        std::all_of(m_state.points.cbegin(), m_state.points.cend(), [&](const auto &point) { return point.id == id; });
    // Copied out before the removal, which invalidates the iterator. With ids a, a, a, deleting a
    // leaves the first point; with a, a, b it leaves only b. More than one point is present here,
    // so when every id matches, the search has found one.
    const auto kept = keepFirst ? std::optional(*first) : std::nullopt;
    m_state.points.removeIf([&](const auto &point) { return point.id == id; });
    if (kept)
        m_state.points.append(*kept);
    emit pointsChanged();
    save();
}

// Copies the preset's values into the current settings, so later edits to the points don't alter
// the preset. The source switches to custom as well, because otherwise the applied points would
// not be the chosen source. All four values share one write.
void BrisvaneBackgroundModel::applyPreset(const BrisvaneBackgroundPreset &preset)
{
    assign(m_state.source, BrisvaneBackgroundSource::custom, &BrisvaneBackgroundModel::sourceChanged);
    assign(m_state.points, preset.points, &BrisvaneBackgroundModel::pointsChanged);
    assign(m_state.contrast, unitValue(preset.contrast), &BrisvaneBackgroundModel::contrastChanged);
    assign(m_state.texture, unitValue(preset.texture), &BrisvaneBackgroundModel::textureChanged);
    save();
}

bool BrisvaneBackgroundModel::saveCurrentPreset(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Built in full and checked before the list is touched, so a refusal leaves nothing to undo.
    // Each save gets a new id; using a name twice adds a second preset and doesn't replace the
    // first.
    const BrisvaneBackgroundPreset preset{newIdentifier(), trimmed, m_state.points, m_state.contrast, m_state.texture, false};
    // A preset the account would refuse would make every later synchronisation fail.
    if (m_state.customPresets.size() >= kMaximumCustomPresets || !isValidCustomPreset(preset))
        return false;
    m_state.customPresets.append(preset);
    emit customPresetsChanged();
    save();
    return true;
}

void BrisvaneBackgroundModel::deletePreset(const BrisvaneBackgroundPreset &preset)
{
    if (preset.isBuiltIn)
        return;
    // Matched by id alone, so a copy whose name or points differ still removes the stored preset.
    m_state.customPresets.removeIf([&](const auto &candidate) { return candidate.id == preset.id; });
    emit customPresetsChanged();
    save();
}

CalendarSettingsValidation BrisvaneBackgroundModel::applyAccountPreferences(const BrisvaneSkyPreferences &incoming)
{
    // An error returned here means no field was touched; an empty result at the end means success.
    if (auto error = incoming.validate())
        return error;
    // Each field needs its own line, and a setting left out would silently keep its local value.
    // Signals fire one by one, so a listener to an early one can still read old values in the
    // fields below it.
    assign(m_state.source, incoming.source, &BrisvaneBackgroundModel::sourceChanged);
    assign(m_state.starfieldMode, incoming.starfieldMode, &BrisvaneBackgroundModel::starfieldModeChanged);
    assign(m_state.showsShootingStars, incoming.showsShootingStars, &BrisvaneBackgroundModel::showsShootingStarsChanged);
    assign(m_state.showsRavens, incoming.showsRavens, &BrisvaneBackgroundModel::showsRavensChanged);
    assign(m_state.showsWeatherEffects, incoming.showsWeatherEffects, &BrisvaneBackgroundModel::showsWeatherEffectsChanged);
    assign(m_state.points, incoming.points, &BrisvaneBackgroundModel::pointsChanged);
    assign(m_state.contrast, incoming.contrast, &BrisvaneBackgroundModel::contrastChanged);
    assign(m_state.texture, incoming.texture, &BrisvaneBackgroundModel::textureChanged);
    assign(m_state.sumarAccentHexRGBA, incoming.sumarAccentHexRGBA, &BrisvaneBackgroundModel::sumarAccentHexRGBAChanged);
    assign(m_state.winterAccentHexRGBA, incoming.winterAccentHexRGBA, &BrisvaneBackgroundModel::winterAccentHexRGBAChanged);
    assign(m_state.customPresets, incoming.customPresets, &BrisvaneBackgroundModel::customPresetsChanged);
    save();
    return std::nullopt;
}

void BrisvaneBackgroundModel::save()
{
    // When the state can't be encoded, the earlier record stays in the defaults while memory keeps
    // the change.
    if (const auto bytes = encodeBackgroundRecord(m_state))
        m_defaults->setData(storageKey, *bytes);
}

} // namespace brisvane

/*
 * Gives the sky settings to QML through a second class that works as SkyTabModel does, statement
 * for statement; the two share no code here, so a change to one has to be made in the other to
 * keep them alike. Values live in the BrisvaneBackgroundModel: a write goes down to it, its signal
 * comes back up as changed(), and QML then reads the getters again. setBackgroundModel() sets up
 * that return path, so until it has been given a model, reads give fallbacks and writes are
 * dropped.
 */
#include "settings/views/SkyTabState.h"

#include "preferences/Rgba.h"
#include "settings/SkyPointPlacement.h"

namespace brisvane {

SkyTabState::SkyTabState(QObject *parent)
    : QObject(parent)
{
}

void SkyTabState::setBackgroundModel(BrisvaneBackgroundModel *model)
{
    // Without this test, setting the same model again would make QML re-read each property for
    // nothing.
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    // The new model may be null, and the pointer doesn't own it either way.
    m_model = model;
    if (m_model) {
        using M = BrisvaneBackgroundModel;
        // Eleven model signals feed the one changed(), so a pointsChanged also makes QML rebuild
        // the presets list and re-read the accents.
        for (auto signal : {&M::sourceChanged, &M::starfieldModeChanged, &M::showsShootingStarsChanged, &M::showsRavensChanged,
                            &M::showsWeatherEffectsChanged, &M::pointsChanged, &M::contrastChanged, &M::textureChanged,
                            &M::sumarAccentHexRGBAChanged, &M::winterAccentHexRGBAChanged, &M::customPresetsChanged})
            connect(m_model, signal, this, &SkyTabState::changed);
    }
    emit changed();
}

QStringList SkyTabState::sourceTitles()
{
    QStringList titles;
    for (const BrisvaneBackgroundSource source : allBackgroundSources)
        titles.append(title(source));
    return titles;
}

QStringList SkyTabState::starfieldTitles()
{
    QStringList titles;
    for (const BrisvaneStarfieldMode mode : allStarfieldModes)
        titles.append(title(mode));
    return titles;
}

int SkyTabState::sourceIndex() const { return m_model ? static_cast<int>(m_model->source()) : 0; }

void SkyTabState::selectSource(int index)
{
    if (m_model && index >= 0 && index < static_cast<int>(allBackgroundSources.size()))
        m_model->selectSource(allBackgroundSources[static_cast<size_t>(index)]);
}

// Compares the enum itself, so it holds wherever custom stands in the list of titles.
bool SkyTabState::isCustom() const { return m_model && m_model->source() == BrisvaneBackgroundSource::custom; }

// Without a model this is 0, the same as for a mode numbered 0, so the index alone can't tell QML
// that no model is set.
int SkyTabState::starfieldIndex() const { return m_model ? static_cast<int>(m_model->starfieldMode()) : 0; }

void SkyTabState::selectStarfield(int index)
{
    if (m_model && index >= 0 && index < static_cast<int>(allStarfieldModes.size()))
        m_model->selectStarfieldMode(allStarfieldModes[static_cast<size_t>(index)]);
}

bool SkyTabState::showsShootingStars() const { return m_model && m_model->showsShootingStars(); }
void SkyTabState::setShowsShootingStars(bool on)
{
    if (m_model)
        m_model->setShowsShootingStars(on);
}
bool SkyTabState::showsRavens() const { return m_model && m_model->showsRavens(); }
void SkyTabState::setShowsRavens(bool on)
{
    if (m_model)
        m_model->setShowsRavens(on);
}
bool SkyTabState::showsWeatherEffects() const { return m_model && m_model->showsWeatherEffects(); }
void SkyTabState::setShowsWeatherEffects(bool on)
{
    if (m_model)
        m_model->setShowsWeatherEffects(on);
}

// Builds a fresh list of plain maps on each read. The rows are copies: QML changes a point by
// handing its id back to movePoint(), setPointColor() or deletePoint().
QVariantList SkyTabState::points() const
{
    QVariantList rows;
    if (!m_model)
        return rows;
    for (const BrisvaneBackgroundColorPoint &point : m_model->points())
        rows.append(QVariantMap{
            {QStringLiteral("id"), point.id},
            {QStringLiteral("x"), point.x},
            {QStringLiteral("y"), point.y},
            {QStringLiteral("color"), point.color().toQColor()},
        });
    return rows;
}

bool SkyTabState::canDeletePoint() const { return m_model && m_model->canDeletePoint(); }

double SkyTabState::contrast() const { return m_model ? m_model->contrast() : 0; }
void SkyTabState::setContrast(double value)
{
    if (m_model)
        m_model->setContrast(value);
}
double SkyTabState::texture() const { return m_model ? m_model->texture() : 0; }
void SkyTabState::setTexture(double value)
{
    if (m_model)
        m_model->setTexture(value);
}

// The flag picks the accent: true for sumar, false for winter.
QColor SkyTabState::sumarAccent() const { return m_model ? m_model->accentColor(true) : QColor(); }
void SkyTabState::setSumarAccent(const QColor &color)
{
    if (m_model)
        m_model->setSumarAccentColor(color);
}
QColor SkyTabState::winterAccent() const { return m_model ? m_model->accentColor(false) : QColor(); }
void SkyTabState::setWinterAccent(const QColor &color)
{
    if (m_model)
        m_model->setWinterAccentColor(color);
}

QVariantList SkyTabState::presets() const
{
    QVariantList rows;
    if (!m_model)
        return rows;
    for (const BrisvaneBackgroundPreset &preset : m_model->presets())
        rows.append(QVariantMap{
            {QStringLiteral("id"), preset.id},
            {QStringLiteral("name"), preset.name},
            {QStringLiteral("isBuiltIn"), preset.isBuiltIn},
        });
    return rows;
}

void SkyTabState::addPoint()
{
    // The count is read before the call that adds, so an empty sky passes 0 and its first point
    // gets the position for 0.
    if (m_model)
        m_model->addPoint(newSkyPointPosition(m_model->points().size()));
}

void SkyTabState::movePoint(const QString &id, double x, double y)
{
    if (m_model)
        m_model->movePoint(id, QPointF(x, y));
}

void SkyTabState::setPointColor(const QString &id, const QColor &color)
{
    if (m_model)
        m_model->setPointColor(id, color);
}

void SkyTabState::deletePoint(const QString &id)
{
    if (m_model)
        m_model->deletePoint(id);
}

void SkyTabState::applyPreset(const QString &id)
{
    if (!m_model)
        return;
    for (const BrisvaneBackgroundPreset &preset : m_model->presets())
        if (preset.id == id) {
            m_model->applyPreset(preset);
            return;
        }
}

void SkyTabState::deletePreset(const QString &id)
{
    if (!m_model)
        return;
    // The return ends the loop right after the deletion, so it doesn't step on through a list the
    // call may have changed. One call deletes one preset at most, even if two shared an id.
    for (const BrisvaneBackgroundPreset &preset : m_model->presets())
        if (preset.id == id) {
            m_model->deletePreset(preset);
            return;
        }
}

void SkyTabState::saveCurrentPreset(const QString &name)
{
    if (m_model)
        m_model->saveCurrentPreset(name);
}

} // namespace brisvane

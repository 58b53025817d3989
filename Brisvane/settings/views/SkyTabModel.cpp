/*
 * Stands between the sky page and a BrisvaneBackgroundModel and holds no settings of its own:
 * getters read straight through and setters pass straight on. A setter here emits nothing; the
 * page redraws when the model raises one of its own signals, which setBackgroundModel() has tied
 * to changed(). With no model set, getters fall back to 0, false, an invalid colour or an empty
 * list and actions do nothing, so the page can be built before its model arrives.
 */
#include "settings/views/SkyTabModel.h"

#include "preferences/Rgba.h"
#include "settings/SkyPointPlacement.h"

namespace brisvane {

SkyTabModel::SkyTabModel(QObject *parent)
    : QObject(parent)
{
}

// Swaps the model and moves the signal connections with it; null is accepted and leaves the page
// on its fallback values.
void SkyTabModel::setBackgroundModel(BrisvaneBackgroundModel *model)
{
    if (model == m_model)
        return;
    // Must come before the assignment, while m_model still names the old model. The null signal
    // and slot drop each connection from it to this object, so a model no longer shown can't cause
    // redraws.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        using M = BrisvaneBackgroundModel;
        // The list compiles because these signals share one type, a member of M taking no
        // arguments; one with a parameter would need its own connect(). A value shown on the page
        // whose signal is left out here would go stale.
        for (auto signal : {&M::sourceChanged, &M::starfieldModeChanged, &M::showsShootingStarsChanged, &M::showsRavensChanged,
                            &M::showsWeatherEffectsChanged, &M::pointsChanged, &M::contrastChanged, &M::textureChanged,
                            &M::sumarAccentHexRGBAChanged, &M::winterAccentHexRGBAChanged, &M::customPresetsChanged})
            connect(m_model, signal, this, &SkyTabModel::changed);
    }
    // Sent for null as well, so bindings let go of the old model's values.
    emit changed();
}

QStringList SkyTabModel::sourceTitles()
{
    QStringList titles;
    for (const BrisvaneBackgroundSource source : allBackgroundSources)
        titles.append(title(source));
    return titles;
}

QStringList SkyTabModel::starfieldTitles()
{
    QStringList titles;
    for (const BrisvaneStarfieldMode mode : allStarfieldModes)
        titles.append(title(mode));
    return titles;
}

// The enum's number doubles as the list index, while selectSource() looks the index up in
// allBackgroundSources. The two agree as long as that list keeps enum order from 0.
int SkyTabModel::sourceIndex() const { return m_model ? static_cast<int>(m_model->source()) : 0; }

void SkyTabModel::selectSource(int index)
{
    // Refuses an index outside the list, such as the -1 a combo box gives for no selection, before
    // the cast to size_t would turn it into a huge one.
    if (m_model && index >= 0 && index < static_cast<int>(allBackgroundSources.size()))
        m_model->selectSource(allBackgroundSources[static_cast<size_t>(index)]);
}

bool SkyTabModel::isCustom() const { return m_model && m_model->source() == BrisvaneBackgroundSource::custom; }

int SkyTabModel::starfieldIndex() const { return m_model ? static_cast<int>(m_model->starfieldMode()) : 0; }

void SkyTabModel::selectStarfield(int index)
{
    if (m_model && index >= 0 && index < static_cast<int>(allStarfieldModes.size()))
        m_model->selectStarfieldMode(allStarfieldModes[static_cast<size_t>(index)]);
}

bool SkyTabModel::showsShootingStars() const { return m_model && m_model->showsShootingStars(); }
void SkyTabModel::setShowsShootingStars(bool on)
{
    if (m_model)
        m_model->setShowsShootingStars(on);
}
bool SkyTabModel::showsRavens() const { return m_model && m_model->showsRavens(); }
void SkyTabModel::setShowsRavens(bool on)
{
    if (m_model)
        m_model->setShowsRavens(on);
}
bool SkyTabModel::showsWeatherEffects() const { return m_model && m_model->showsWeatherEffects(); }
void SkyTabModel::setShowsWeatherEffects(bool on)
{
    if (m_model)
        m_model->setShowsWeatherEffects(on);
}

QVariantList SkyTabModel::points() const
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

bool SkyTabModel::canDeletePoint() const { return m_model && m_model->canDeletePoint(); }

double SkyTabModel::contrast() const { return m_model ? m_model->contrast() : 0; }
void SkyTabModel::setContrast(double value)
{
    if (m_model)
        m_model->setContrast(value);
}
double SkyTabModel::texture() const { return m_model ? m_model->texture() : 0; }
void SkyTabModel::setTexture(double value)
{
    if (m_model)
        m_model->setTexture(value);
}

QColor SkyTabModel::sumarAccent() const { return m_model ? m_model->accentColor(true) : QColor(); }
void SkyTabModel::setSumarAccent(const QColor &color)
{
    if (m_model)
        m_model->setSumarAccentColor(color);
}
QColor SkyTabModel::winterAccent() const { return m_model ? m_model->accentColor(false) : QColor(); }
void SkyTabModel::setWinterAccent(const QColor &color)
{
    if (m_model)
        m_model->setWinterAccentColor(color);
}

QVariantList SkyTabModel::presets() const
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

void SkyTabModel::addPoint()
{
    // The count is taken before the point is added: with three points present, the position is
    // worked out from 3.
    if (m_model)
        m_model->addPoint(newSkyPointPosition(m_model->points().size()));
}

void SkyTabModel::movePoint(const QString &id, double x, double y)
{
    if (m_model)
        m_model->movePoint(id, QPointF(x, y));
}

void SkyTabModel::setPointColor(const QString &id, const QColor &color)
{
    if (m_model)
        m_model->setPointColor(id, color);
}

void SkyTabModel::deletePoint(const QString &id)
{
    if (m_model)
        m_model->deletePoint(id);
}

void SkyTabModel::applyPreset(const QString &id)
{
    if (!m_model)
        return;
    // The page knows a preset by its id but the model takes the whole preset, so it is looked up
    // here; an unknown id changes nothing.
    for (const BrisvaneBackgroundPreset &preset : m_model->presets())
        if (preset.id == id) {
            m_model->applyPreset(preset);
            return;
        }
}

void SkyTabModel::deletePreset(const QString &id)
{
    if (!m_model)
        return;
    for (const BrisvaneBackgroundPreset &preset : m_model->presets())
        if (preset.id == id) {
            m_model->deletePreset(preset);
            return;
        }
}

void SkyTabModel::saveCurrentPreset(const QString &name)
{
    if (m_model)
        m_model->saveCurrentPreset(name);
}

} // namespace brisvane

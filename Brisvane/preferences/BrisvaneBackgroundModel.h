#pragma once

#include "platform/defaults/UserDefaults.h"
#include "preferences/BrisvaneBackgroundConfiguration.h"
#include "preferences/BrisvaneBackgroundRecord.h"
#include "preferences/BrisvaneSkyPreferences.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

namespace brisvane {

// The desktop-sky settings of one main window. Loaded once from the defaults; every change
// operation writes the whole record back. A property is announced only when its value
// really changes, an in-place list edit always.
class BrisvaneBackgroundModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(brisvane::BrisvaneBackgroundSource source READ source WRITE selectSource NOTIFY sourceChanged)
    Q_PROPERTY(
        brisvane::BrisvaneStarfieldMode starfieldMode READ starfieldMode WRITE selectStarfieldMode NOTIFY starfieldModeChanged)
    Q_PROPERTY(bool showsShootingStars READ showsShootingStars WRITE setShowsShootingStars NOTIFY showsShootingStarsChanged)
    Q_PROPERTY(bool showsRavens READ showsRavens WRITE setShowsRavens NOTIFY showsRavensChanged)
    Q_PROPERTY(bool showsWeatherEffects READ showsWeatherEffects WRITE setShowsWeatherEffects NOTIFY showsWeatherEffectsChanged)
    Q_PROPERTY(QList<brisvane::BrisvaneBackgroundColorPoint> points READ points NOTIFY pointsChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(double texture READ texture WRITE setTexture NOTIFY textureChanged)
    Q_PROPERTY(QString sumarAccentHexRGBA READ sumarAccentHexRGBA NOTIFY sumarAccentHexRGBAChanged)
    Q_PROPERTY(QString winterAccentHexRGBA READ winterAccentHexRGBA NOTIFY winterAccentHexRGBAChanged)
    Q_PROPERTY(QList<brisvane::BrisvaneBackgroundPreset> customPresets READ customPresets NOTIFY customPresetsChanged)

public:
    static constexpr QLatin1StringView storageKey{"brisvane.background.settings.v3"};
    static constexpr QLatin1StringView defaultSumarAccentHexRGBA{"45DEC2FF"};
    static constexpr QLatin1StringView defaultWinterAccentHexRGBA{"6EDBFFFF"};

    explicit BrisvaneBackgroundModel(UserDefaults &defaults = UserDefaults::standard(), QObject *parent = nullptr);

    // Aurora, Winter sky and Ember dusk.
    static const QList<BrisvaneBackgroundPreset> &starterPresets() { return backgroundStarterPresets(); }

    BrisvaneBackgroundSource source() const { return m_state.source; }
    BrisvaneStarfieldMode starfieldMode() const { return m_state.starfieldMode; }
    bool showsShootingStars() const { return m_state.showsShootingStars; }
    bool showsRavens() const { return m_state.showsRavens; }
    bool showsWeatherEffects() const { return m_state.showsWeatherEffects; }
    const QList<BrisvaneBackgroundColorPoint> &points() const { return m_state.points; }
    double contrast() const { return m_state.contrast; }
    double texture() const { return m_state.texture; }
    const QString &sumarAccentHexRGBA() const { return m_state.sumarAccentHexRGBA; }
    const QString &winterAccentHexRGBA() const { return m_state.winterAccentHexRGBA; }
    const QList<BrisvaneBackgroundPreset> &customPresets() const { return m_state.customPresets; }

    QList<BrisvaneBackgroundPreset> presets() const;
    bool canDeletePoint() const { return m_state.points.size() > 1; }
    QColor accentColor(bool isSumar) const;
    BrisvaneBackgroundConfiguration configuration() const;
    // The user's presets only; the starter presets never travel.
    BrisvaneSkyPreferences accountPreferences() const { return m_state; }
    // The brightness of the first point with the id, or 0.5.
    double pointLuminosity(const QString &id) const;

    // Each change operation writes the record, even when the value was already current.
    void selectSource(BrisvaneBackgroundSource source);
    void selectStarfieldMode(BrisvaneStarfieldMode mode);
    void setShowsShootingStars(bool on);
    void setShowsRavens(bool on);
    void setShowsWeatherEffects(bool on);
    void setContrast(double value);
    void setTexture(double value);
    void setSumarAccentColor(const QColor &color);
    void setWinterAccentColor(const QColor &color);
    // The operations below do nothing (no write, no announcement) when they cannot apply.
    void addPoint(QPointF at);
    void movePoint(const QString &id, QPointF to);
    void setPointColor(const QString &id, const QColor &color);
    void setPointLuminosity(const QString &id, double value);
    void deletePoint(const QString &id);
    void applyPreset(const BrisvaneBackgroundPreset &preset);
    // False (nothing changed) for a blank name, or a preset the account would refuse.
    bool saveCurrentPreset(const QString &name);
    void deletePreset(const BrisvaneBackgroundPreset &preset);

    // Validates first; a refused value changes nothing. Values are taken unchanged.
    CalendarSettingsValidation applyAccountPreferences(const BrisvaneSkyPreferences &preferences);

signals:
    void sourceChanged();
    void starfieldModeChanged();
    void showsShootingStarsChanged();
    void showsRavensChanged();
    void showsWeatherEffectsChanged();
    void pointsChanged();
    void contrastChanged();
    void textureChanged();
    void sumarAccentHexRGBAChanged();
    void winterAccentHexRGBAChanged();
    void customPresetsChanged();

private:
    template <typename T>
    void assign(T &member, const T &value, void (BrisvaneBackgroundModel::*changed)());
    void setPointHex(const QString &id, const QString &hex);
    void save();

    UserDefaults *m_defaults;
    // The eleven settings, in the shape of the stored record.
    BrisvaneSkyPreferences m_state;
};

} // namespace brisvane

/*
 * Declares the QML-facing adapter between a settings page and the sky model, with the one
 * changed() signal as notifier for the model pointer and each property that isn't constant. One
 * model signal therefore makes QML re-read them together, which keeps derived values such as
 * isCustom and canDeletePoint in step with what they depend on. Writes go out through the setters
 * and come back as changed() from the model's signal, not from the setter.
 */
#pragma once

#include "preferences/BrisvaneBackgroundModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// The sky page's view of a window's sky model: each value is read from the model, and each
// change calls exactly one of its operations, which clamps, refuses and stores.
class SkyTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneBackgroundModel *backgroundModel READ backgroundModel WRITE setBackgroundModel NOTIFY changed)
    Q_PROPERTY(QStringList sourceTitles READ sourceTitles CONSTANT)
    Q_PROPERTY(QStringList starfieldTitles READ starfieldTitles CONSTANT)
    Q_PROPERTY(int sourceIndex READ sourceIndex WRITE selectSource NOTIFY changed)
    Q_PROPERTY(bool isCustom READ isCustom NOTIFY changed)
    Q_PROPERTY(int starfieldIndex READ starfieldIndex WRITE selectStarfield NOTIFY changed)
    Q_PROPERTY(bool showsShootingStars READ showsShootingStars WRITE setShowsShootingStars NOTIFY changed)
    Q_PROPERTY(bool showsRavens READ showsRavens WRITE setShowsRavens NOTIFY changed)
    Q_PROPERTY(bool showsWeatherEffects READ showsWeatherEffects WRITE setShowsWeatherEffects NOTIFY changed)
    // {id, x, y, color}, in the model's order.
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(bool canDeletePoint READ canDeletePoint NOTIFY changed)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY changed)
    Q_PROPERTY(double texture READ texture WRITE setTexture NOTIFY changed)
    Q_PROPERTY(QColor sumarAccent READ sumarAccent WRITE setSumarAccent NOTIFY changed)
    Q_PROPERTY(QColor winterAccent READ winterAccent WRITE setWinterAccent NOTIFY changed)
    // {id, name, isBuiltIn}: the starter presets, then the user's in the order saved.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)

public:
    explicit SkyTabModel(QObject *parent = nullptr);

    BrisvaneBackgroundModel *backgroundModel() const { return m_model; }
    // Does not take ownership. Setting the model already held does nothing.
    void setBackgroundModel(BrisvaneBackgroundModel *model);

    // Static because the titles don't depend on the model; a title's position is the index that
    // selectSource() takes.
    static QStringList sourceTitles();
    static QStringList starfieldTitles();
    int sourceIndex() const;
    // Takes a position in sourceTitles(); one out of range is ignored.
    void selectSource(int index);
    bool isCustom() const;
    int starfieldIndex() const;
    void selectStarfield(int index);
    bool showsShootingStars() const;
    void setShowsShootingStars(bool on);
    bool showsRavens() const;
    void setShowsRavens(bool on);
    bool showsWeatherEffects() const;
    void setShowsWeatherEffects(bool on);
    QVariantList points() const;
    bool canDeletePoint() const;
    double contrast() const;
    void setContrast(double value);
    double texture() const;
    void setTexture(double value);
    // An invalid QColor while no model is set, which is not the same as black or transparent.
    QColor sumarAccent() const;
    void setSumarAccent(const QColor &color);
    QColor winterAccent() const;
    void setWinterAccent(const QColor &color);
    QVariantList presets() const;

    Q_INVOKABLE void addPoint();
    // Points and presets are addressed by the id in their rows rather than by position, so these
    // calls don't depend on the order of the rows.
    Q_INVOKABLE void movePoint(const QString &id, double x, double y);
    Q_INVOKABLE void setPointColor(const QString &id, const QColor &color);
    Q_INVOKABLE void deletePoint(const QString &id);
    Q_INVOKABLE void applyPreset(const QString &id);
    Q_INVOKABLE void deletePreset(const QString &id);
    Q_INVOKABLE void saveCurrentPreset(const QString &name);

signals:
    void changed();

private:
    // Turns null by itself when the model is destroyed elsewhere, which is why the methods test it
    // on each call and not just in setBackgroundModel().
    QPointer<BrisvaneBackgroundModel> m_model;
};

} // namespace brisvane

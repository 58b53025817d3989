/*
 * Declares a QML item that draws a picture with a halo, controlled wholly through properties. They
 * share one notify signal, so a change to one makes bindings on the others read again.
 */
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Only a pointer is held here, so the full type is not needed.
class MoonAnimationGate;

// A picture surrounded by a two-layer halo in the full-moon hue's light colour; the
// ethereal halo breathes.
class BrisvaneMoonGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY changed)
    Q_PROPERTY(QString hue READ hue WRITE setHue NOTIFY changed)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY changed)
    Q_PROPERTY(bool sceneActive READ sceneActive WRITE setSceneActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY changed)

public:
    explicit BrisvaneMoonGlow(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &v);
    double strength() const { return m_strength; }
    void setStrength(double v);
    QString hue() const { return m_hue; }
    void setHue(const QString &v);
    bool animated() const { return m_animated; }
    void setAnimated(bool v);
    bool sceneActive() const { return m_sceneActive; }
    void setSceneActive(bool v);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool v);
    bool isAnimating() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    // Also the signal for isAnimating, which has no field of its own and is asked of the gate.
    void changed();

private:
    template <typename T>
    void assign(T &field, const T &value);

    QString m_source;
    // Loaded from the source by setSource; while it is null, nothing is painted.
    QImage m_picture;
    double m_strength = 1;
    // Kept as the raw name and turned into a hue at each use, where an unknown name means the
    // default hue.
    QString m_hue = QStringLiteral("default");
    bool m_animated = true;
    bool m_sceneActive = true;
    bool m_reduceMotion = false;
    // Set in the constructor, before a setter can use it.
    MoonAnimationGate *m_gate = nullptr;
};

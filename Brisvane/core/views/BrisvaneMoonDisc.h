#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class MoonAnimationGate;

// The full- or new-moon picture behind a moon band, tinted for a full moon by the user's
// hue. Draws nothing when the picture cannot be read.
class BrisvaneMoonDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFullMoon READ isFullMoon WRITE setIsFullMoon NOTIFY changed)
    Q_PROPERTY(QString hue READ hue WRITE setHue NOTIFY changed)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY changed)
    Q_PROPERTY(bool sceneActive READ sceneActive WRITE setSceneActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY changed)

public:
    explicit BrisvaneMoonDisc(QQuickItem *parent = nullptr);

    // Each picture is read once per process.
    static const QImage &fullPicture();
    static const QImage &newPicture();

    bool isFullMoon() const { return m_isFullMoon; }
    void setIsFullMoon(bool v);
    QString hue() const { return m_hue; }
    void setHue(const QString &v);
    bool animated() const { return m_animated; }
    void setAnimated(bool v);
    bool sceneActive() const { return m_sceneActive; }
    void setSceneActive(bool v);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool v);
    bool hasPicture() const;
    bool isAnimating() const;

    // The image the disc draws at its current size and the given phase.
    QImage render(double phase) const;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void changedSetting();

    bool m_isFullMoon = false;
    QString m_hue = QStringLiteral("default");
    bool m_animated = true;
    bool m_sceneActive = true;
    bool m_reduceMotion = false;
    MoonAnimationGate *m_gate = nullptr;
};

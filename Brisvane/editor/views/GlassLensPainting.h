#pragma once

#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The light of a glass lens over a rounded panel: a gradient rim, a sheen at the top-leading
// corner and a pale-blue glow at the bottom-trailing one. The glow keeps its frame on a small
// panel, so the item places itself over the panel and that frame together; `panelSize` is
// the panel's and the item's origin lies at or before the panel's.
class GlassLensPainting : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QSizeF panelSize READ panelSize WRITE setPanelSize NOTIFY panelSizeChanged)

public:
    static constexpr double rimWidth = 1.2;
    static constexpr double sheenHeight = 86;
    static constexpr QSizeF glowFrame{240, 150};
    static constexpr double glowRadius = 170;

    explicit GlassLensPainting(QQuickItem *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QSizeF panelSize() const { return m_panelSize; }
    void setPanelSize(QSizeF size);

    // Where the panel and the glow frame lie, in the panel's coordinates.
    static QRectF glowRect(QSizeF panel);
    static QRectF paintedRect(QSizeF panel);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cornerRadiusChanged();
    void panelSizeChanged();

private:
    void place();

    double m_cornerRadius = 0;
    QSizeF m_panelSize;
};

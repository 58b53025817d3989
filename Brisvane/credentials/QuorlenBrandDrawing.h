#pragma once

#include "credentials/QuorlenBrandStyle.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace brisvane::brandDrawing {

// The rim's angle in degrees `seconds` after the button appeared: one turn per `duration`.
double rimAngle(double seconds, double duration);

// Where the face's linear gradient starts and ends, in unit coordinates of the face (y down);
// angles run as in CSS: 0 from the bottom edge to the top, 90 from left to right.
QPointF faceGradientStart(double angle);
QPointF faceGradientEnd(double angle);

// The still parts of the button in `button` (logical points) on an image of `size` points:
// the two outer shadows below, or the face with its pictures and their shadows above. A null
// picture leaves its frame empty.
QImage shadowLayer(QSizeF size, qreal scale, const QRectF &button, const QuorlenBrandStyle &style);
QImage faceLayer(QSizeF size, qreal scale, const QRectF &button, const QuorlenBrandStyle &style, const QImage &flag,
                 const QImage &wordmark);

// The rim: a rounded bar filled with the conic gradient turned by `angle` degrees clockwise.
void drawRim(QPainter &painter, const QRectF &button, const QuorlenBrandStyle &style, double angle);

} // namespace brisvane::brandDrawing

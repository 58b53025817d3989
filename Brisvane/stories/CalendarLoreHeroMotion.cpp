/*
 * Computes where a drifting picture lies at a given progress, and keeps count of the time its
 * motion has run across pauses.
 */
#include "stories/CalendarLoreHeroMotion.h"

#include <algorithm>

namespace brisvane {

std::optional<QRectF> calendarLoreHeroFraming(QSizeF frame, QSizeF picture, double progress)
{
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const double W = frame.width();
    const double H = frame.height();
    // The larger ratio covers both axes: a 200 by 100 picture in a 100 by 100 frame gets 1.02 and
    // measures 204 by 102.
    const double s = std::max(W / w, H / h) * 1.02;
    const double bw = w * s;
    const double bh = h * s;
    const double e = 1.06 / 1.02;
    // Clamped between W - bw and 0, so neither edge of the picture comes inside the frame.
    const double x0 = std::min(0.0, std::max(W - bw, W / 2 - 0.382 * bw + 0.01 * W));
    const double y0 = std::min(0.0, std::max(H - bh, H / 2 - 0.34 * bh + 0.01 * H));
    const double x1 = std::min(0.0, std::max(W - e * bw, W / 2 - 0.382 * e * bw - 0.01 * W));
    const double y1 = std::min(0.0, std::max(H - e * bh, H / 2 - 0.34 * e * bh - 0.01 * H));
    // The factor is 1.06 / 1.02 - 1, so the size at progress 1 matches the end offsets.
    const double scale = 1 + 0.03921568627450989 * progress;
    return QRectF(x0 + (x1 - x0) * progress, y0 + (y1 - y0) * progress, bw * scale, bh * scale);
}

std::optional<CalendarLoreHeroMotion::Run> CalendarLoreHeroMotion::update(bool moving, double now)
{
    // Started at 10 and stopped at 16, a 30-second motion has 6 seconds elapsed and progress 0.2;
    // the next run lasts 24.
    if (m_resumedAt)
        m_elapsed = std::min(m_duration, m_elapsed + (now - *m_resumedAt));
    m_resumedAt.reset();
    m_progress = m_duration > 0 ? std::min(1.0, m_elapsed / m_duration) : 1.0;
    if (!moving || m_elapsed >= m_duration)
        return std::nullopt;
    m_resumedAt = now;
    return Run{m_progress, m_duration - m_elapsed};
}

} // namespace brisvane

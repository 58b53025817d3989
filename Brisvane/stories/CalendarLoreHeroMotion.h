#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace brisvane {

// Where a story picture stands in its frame at a point of its slow drift: it covers the frame
// with 2 % to spare, grows to 6 % over the motion, and the point 38.2 % across and 34 % down
// drifts from right-below to left-above the frame's centre. None for a picture of zero size.
std::optional<QRectF> calendarLoreHeroFraming(QSizeF frame, QSizeF picture, double progress);

// The motion of one hero picture; times in seconds on the view's clock. Stopping freezes the
// framing, starting again continues over the time left.
class CalendarLoreHeroMotion
{
public:
    // A linear run of the progress to 1 the view carries out.
    struct Run
    {
        double from = 0;
        double seconds = 0;
        bool operator==(const Run &) const = default;
    };

    explicit CalendarLoreHeroMotion(double duration)
        : m_duration(duration)
        , m_progress(duration > 0 ? 0 : 1)
    {
    }

    // Folds the running stretch, freezes the framing and, when `moving` and time is left,
    // starts the next stretch. A motion of zero duration is framed at its end from the start.
    std::optional<Run> update(bool moving, double now);

    double progress() const { return m_progress; }
    double elapsed() const { return m_elapsed; }
    bool running() const { return m_resumedAt.has_value(); }

private:
    double m_duration;
    double m_progress;
    double m_elapsed = 0;
    std::optional<double> m_resumedAt;
};

} // namespace brisvane

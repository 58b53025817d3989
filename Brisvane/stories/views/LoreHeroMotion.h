#pragma once

#include "stories/CalendarLoreClock.h"
#include "stories/CalendarLoreHeroMotion.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// The timing of one hero picture's drift: the view animates `progress` along the runs this
// asks for and sets it where this freezes it.
class LoreHeroMotion : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(brisvane::CalendarLoreClock *clock READ clock WRITE setClock NOTIFY clockChanged)

public:
    explicit LoreHeroMotion(QObject *parent = nullptr);

    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    double duration() const { return m_duration; }
    void setDuration(double duration);
    CalendarLoreClock *clock() const { return m_clock; }
    void setClock(CalendarLoreClock *clock);

    // The picture's rectangle in its frame; empty for a picture of zero size.
    Q_INVOKABLE QRectF framing(double frameWidth, double frameHeight, double pictureWidth, double pictureHeight,
                               double progress) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void movingChanged();
    void durationChanged();
    void clockChanged();
    // Animate progress from `from` to 1 over `seconds`, linearly.
    void run(double from, double seconds);
    // Stop any animation and show `progress`.
    void freeze(double progress);

private:
    CalendarLoreClock &activeClock() const;
    void started();

    bool m_moving = false;
    double m_duration = 30;
    CalendarLoreClock *m_clock = nullptr;
    bool m_complete = false;
    std::optional<CalendarLoreHeroMotion> m_motion;
    CalendarLoreClock::Wait m_start;
};

} // namespace brisvane

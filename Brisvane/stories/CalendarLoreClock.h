#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace brisvane {

// The clock of the story views' timed behaviour: the time in seconds on a continuous clock and
// single waits that end when their handle is dropped. Tests give the views a fake.
class CalendarLoreClock : public QObject
{
    Q_OBJECT

public:
    using Wait = std::shared_ptr<void>;

    using QObject::QObject;
    virtual double now() const = 0;
    // Runs `work` after `seconds` on the main thread, unless the returned handle went first.
    [[nodiscard]] virtual Wait after(double seconds, std::function<void()> work) = 0;

    // The system's continuous clock, one per process.
    static CalendarLoreClock &system();
};

} // namespace brisvane

#pragma once

#include <QHash>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace brisvane {

// The clock the schedule's pointer and scroll machines wait on: the press-and-hold delay,
// the idle end of a wheel and the end of a settle. Callbacks run on the main thread, never
// inside the call that scheduled them. Tests drive their own clock.
class ScheduleClock
{
public:
    using Token = quint64;
    using Milliseconds = std::chrono::milliseconds;

    virtual ~ScheduleClock();
    // Monotonic time since some fixed start.
    virtual Milliseconds now() const = 0;
    // Runs `fire` once after `delay`; a delay of 0 means the next turn of the event loop.
    virtual Token after(Milliseconds delay, std::function<void()> fire) = 0;
    // A cancelled callback never runs; unknown or spent tokens are ignored.
    virtual void cancel(Token token) = 0;
};

// The real clock: precise single-shot timers on the main thread.
class QtScheduleClock final : public QObject, public ScheduleClock
{
    Q_OBJECT

public:
    explicit QtScheduleClock(QObject *parent = nullptr);
    ~QtScheduleClock() override;

    Milliseconds now() const override;
    Token after(Milliseconds delay, std::function<void()> fire) override;
    void cancel(Token token) override;

private:
    Token m_next = 1;
    QHash<Token, QTimer *> m_timers;
};

} // namespace brisvane

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace brisvane {

// One recording played from a file. Positions and lengths in seconds. Everything on the main
// thread.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    enum class State { empty, ready, playing, paused, failed };

    using QObject::QObject;

    // Opens the file; false with errorString() when it cannot be read. The length may come
    // later (changed()); a recording found unplayable later moves to `failed`.
    virtual bool load(const QUrl &file) = 0;
    // Whether output started.
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Stops output and drops the recording.
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;

    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual State state() const = 0;
    // Why the last load failed or the recording became unplayable, as the platform words it.
    virtual QString errorString() const = 0;

    // False once the recording has reached its end, or was paused or stopped.
    bool isPlaying() const { return state() == State::playing; }

Q_SIGNALS:
    // The length, the state or the error changed without a call (loading ended, the end was
    // reached, the data turned out unplayable).
    void changed();
};

} // namespace brisvane

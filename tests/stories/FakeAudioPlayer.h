#pragma once

#include "platform/audio/AudioPlayer.h"

namespace brisvane::testing {

// A player whose recording is a length in seconds and whose position moves only when told.
class FakeAudioPlayer final : public AudioPlayer
{
public:
    double length = 90;
    bool loadFails = false;
    bool outputStarts = true;
    int loads = 0;

    bool load(const QUrl &) override
    {
        ++loads;
        if (loadFails) {
            m_error = QStringLiteral("No such file or directory");
            return false;
        }
        m_state = State::ready;
        m_position = 0;
        return true;
    }
    bool play() override
    {
        if (!outputStarts)
            return false;
        m_state = State::playing;
        return true;
    }
    void pause() override { m_state = State::paused; }
    void stop() override { m_state = State::empty; }
    void seek(double seconds) override { m_position = seconds; }
    double position() const override { return m_position; }
    double duration() const override { return m_state == State::empty ? 0 : length; }
    State state() const override { return m_state; }
    QString errorString() const override { return m_error; }

    // Output runs on by `seconds`, ending at the end of the recording.
    void run(double seconds)
    {
        if (m_state != State::playing)
            return;
        m_position = std::min(length, m_position + seconds);
        if (m_position >= length)
            m_state = State::ready;
    }

private:
    State m_state = State::empty;
    double m_position = 0;
    QString m_error;
};

} // namespace brisvane::testing

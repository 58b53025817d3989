/*
 * Drives one audio player and mirrors its position, length and state into fields, emitting
 * changed() for its listeners. load() drops the former player and takes a fresh one; play() starts
 * a chain of clock ticks, each reading the position and booking the next while playback lasts. The
 * player's own signal brings in the length and late failures.
 */
#include "stories/CalendarLoreNarrationPlayback.h"

#include <algorithm>

namespace brisvane {

CalendarLoreNarrationPlayback::CalendarLoreNarrationPlayback(std::function<std::shared_ptr<AudioPlayer>()> makePlayer,
                                                             CalendarLoreClock &clock, QObject *parent)
    : QObject(parent)
    , m_makePlayer(std::move(makePlayer))
    , m_clock(clock)
{
}

CalendarLoreNarrationPlayback::~CalendarLoreNarrationPlayback() = default;

void CalendarLoreNarrationPlayback::load(const QUrl &url)
{
    // stop() clears the position and length but leaves m_error, which stands until this load
    // succeeds or replaces it.
    stop();
    std::shared_ptr<AudioPlayer> player = m_makePlayer();
    if (!player->load(url)) {
        m_error = player->errorString();
        Q_EMIT changed();
        return;
    }
    m_player = std::move(player);
    connect(m_player.get(), &AudioPlayer::changed, this, &CalendarLoreNarrationPlayback::playerChanged);
    m_duration = m_player->duration();
    m_error.reset();
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::play()
{
    if (!m_player)
        return;
    // Playing again from the end starts over. A length of 0 passes this test too and simply
    // rewinds to 0.
    if (m_duration <= m_elapsed) {
        m_player->seek(0);
        m_elapsed = 0;
    }
    if (!m_player->play()) {
        m_error = couldNotStartMessage;
        Q_EMIT changed();
        return;
    }
    // A start that works answers whatever went wrong before it.
    m_error.reset();
    m_isPlaying = true;
    scheduleTick();
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::scheduleTick()
{
    // The wait holds the playback only weakly: a tick after it is gone does nothing.
    m_timer = m_clock.after(0.2, [self = QPointer(this)] {
        if (!self)
            return;
        self->updateProgress();
        // updateProgress() clears the flag when the recording has ended, which breaks the chain of
        // ticks here.
        if (self->m_isPlaying)
            self->scheduleTick();
    });
}

void CalendarLoreNarrationPlayback::updateProgress()
{
    if (!m_player)
        return;
    if (m_player->isPlaying()) {
        m_elapsed = m_player->position();
    } else if (m_isPlaying) {
        // A player that went quiet while the flag is still set is taken as finished, so the
        // position jumps to the full length. pause() clears the flag, which keeps a paused
        // recording out of this branch.
        m_elapsed = m_duration;
        m_isPlaying = false;
        m_timer.reset();
    } else {
        return;
    }
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::pause()
{
    if (m_player)
        m_player->pause();
    m_isPlaying = false;
    m_timer.reset();
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::seek(double seconds)
{
    // While the length is still 0, any target becomes 0.
    const double t = std::min(std::max(0.0, seconds), m_duration);
    if (m_player)
        m_player->seek(t);
    m_elapsed = t;
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::stop()
{
    m_timer.reset();
    if (m_player) {
        // Disconnecting comes first, or a signal raised by stopping could re-enter playerChanged()
        // halfway through the teardown.
        m_player->disconnect(this);
        m_player->stop();
        m_player.reset();
    }
    m_isPlaying = false;
    m_elapsed = 0;
    m_duration = 0;
    Q_EMIT changed();
}

void CalendarLoreNarrationPlayback::playerChanged()
{
    // The length arrives once the recording has been read; data found unplayable then fails
    // the load after all.
    if (m_player->state() == AudioPlayer::State::failed) {
        // The text is fetched before stop() lets go of the player.
        const QString text = m_player->errorString();
        stop();
        m_error = text;
    } else {
        m_duration = m_player->duration();
    }
    Q_EMIT changed();
}

} // namespace brisvane

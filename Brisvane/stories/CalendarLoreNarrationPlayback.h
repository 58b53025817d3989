#pragma once

#include "platform/audio/AudioPlayer.h"
#include "stories/CalendarLoreClock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

// One story's recording being read aloud: whether it plays, where it is, how long it is and
// the error text shown under the controls. Ticks the position every 0.2 seconds while playing.
class CalendarLoreNarrationPlayback : public QObject
{
    Q_OBJECT

public:
    static inline const QString couldNotStartMessage = QStringLiteral("The story audio could not start.");

    // `makePlayer` gives the player for each load; one it made should be dropped with
    // deleteLater(), since it may go while it signals.
    CalendarLoreNarrationPlayback(std::function<std::shared_ptr<AudioPlayer>()> makePlayer, CalendarLoreClock &clock,
                                  QObject *parent = nullptr);
    ~CalendarLoreNarrationPlayback() override;

    void load(const QUrl &url);
    void play();
    void pause();
    void restart() { seek(0); }
    void seek(double seconds);
    void updateProgress();
    void stop();

    bool isPlaying() const { return m_isPlaying; }
    double elapsed() const { return m_elapsed; }
    double duration() const { return m_duration; }
    const std::optional<QString> &error() const { return m_error; }
    bool hasPlayer() const { return m_player != nullptr; }

Q_SIGNALS:
    void changed();

private:
    void scheduleTick();
    void playerChanged();

    std::function<std::shared_ptr<AudioPlayer>()> m_makePlayer;
    CalendarLoreClock &m_clock;
    bool m_isPlaying = false;
    double m_elapsed = 0;
    double m_duration = 0;
    std::optional<QString> m_error;
    std::shared_ptr<AudioPlayer> m_player;
    CalendarLoreClock::Wait m_timer;
};

} // namespace brisvane

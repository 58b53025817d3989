/*
 * Declares a QML object whose inputs are set during creation and whose outputs are read from a
 * playback object made at completion. Inputs share urlChanged and outputs share changed, so one
 * signal makes bindings re-read the whole group.
 */
#pragma once

#include "platform/audio/AudioPlayer.h"
#include "stories/CalendarLoreClock.h"
#include "stories/CalendarLoreNarrationPlayback.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// The narration player's state for its view: collapsed to "Read story aloud" until the recording
// has loaded, then the controls. Stops the recording when the view goes.
class LoreNarrationModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // Tests hand in a clock and a player; the system's otherwise.
    Q_PROPERTY(brisvane::CalendarLoreClock *clock READ clock WRITE setClock NOTIFY urlChanged)
    Q_PROPERTY(brisvane::AudioPlayer *audioPlayer READ audioPlayer WRITE setAudioPlayer NOTIFY urlChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString remainingTime READ remainingTime NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)

public:
    explicit LoreNarrationModel(QObject *parent = nullptr);
    ~LoreNarrationModel() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    CalendarLoreClock *clock() const { return m_clock; }
    // Has an effect on the playback only before componentComplete, which picks the clock once;
    // null stands for the system clock.
    void setClock(CalendarLoreClock *clock);
    AudioPlayer *audioPlayer() const { return m_audioPlayer; }
    // Must also be set before completion. The player is not owned and is never deleted here.
    void setAudioPlayer(AudioPlayer *player);

    bool expanded() const { return m_expanded; }
    bool playing() const;
    double elapsed() const;
    double duration() const;
    double sliderMaximum() const;
    QString errorText() const;
    QString remainingTime() const;
    QString positionText() const;

    // Loads the url and starts playing; does nothing while the url is empty or before completion.
    Q_INVOKABLE void readAloud();
    // Pauses or plays what readAloud has loaded, without loading anything itself.
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void seek(double seconds);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void changed();

private:
    QUrl m_url;
    CalendarLoreClock *m_clock = nullptr;
    AudioPlayer *m_audioPlayer = nullptr;
    // Written only by readAloud, from whether the load left an error.
    bool m_expanded = false;
    // Null until componentComplete, so each use checks it first.
    std::unique_ptr<CalendarLoreNarrationPlayback> m_playback;
};

} // namespace brisvane

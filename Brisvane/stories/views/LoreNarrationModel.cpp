/*
 * Puts a narration playback behind view properties and forwards its change signal. The playback is
 * created in componentComplete from the clock and player set by then; before that, the getters
 * give empty values and the commands do nothing. The url is read later, when readAloud loads it.
 */
#include "LoreNarrationModel.h"

#include "platform/audio/MediaAudioPlayer.h"
#include "stories/CalendarLoreNarrationText.h"

#include <QPointer>
#include <algorithm>

namespace brisvane {

LoreNarrationModel::LoreNarrationModel(QObject *parent)
    : QObject(parent)
{
}

LoreNarrationModel::~LoreNarrationModel()
{
    // Closing the story stops the reading at once.
    if (m_playback)
        m_playback->stop();
}

void LoreNarrationModel::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

void LoreNarrationModel::setClock(CalendarLoreClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT urlChanged();
}

void LoreNarrationModel::setAudioPlayer(AudioPlayer *player)
{
    if (m_audioPlayer == player)
        return;
    m_audioPlayer = player;
    Q_EMIT urlChanged();
}

void LoreNarrationModel::componentComplete()
{
    auto makePlayer = [given = QPointer<AudioPlayer>(m_audioPlayer)]() -> std::shared_ptr<AudioPlayer> {
        // A given player belongs to someone else, so its shared pointer gets a deleter that does
        // nothing. If it was destroyed meanwhile, the QPointer is null and a new player is made
        // instead.
        if (given)
            return std::shared_ptr<AudioPlayer>(given.data(), [](AudioPlayer *) {});
        // deleteLater puts off deletion to the event loop, so the last reference may go while the
        // player is still delivering a signal.
        return std::shared_ptr<AudioPlayer>(new MediaAudioPlayer, [](AudioPlayer *p) { p->deleteLater(); });
    };
    m_playback = std::make_unique<CalendarLoreNarrationPlayback>(makePlayer, m_clock ? *m_clock : CalendarLoreClock::system());
    connect(m_playback.get(), &CalendarLoreNarrationPlayback::changed, this, &LoreNarrationModel::changed);
}

bool LoreNarrationModel::playing() const { return m_playback && m_playback->isPlaying(); }

double LoreNarrationModel::elapsed() const { return m_playback ? m_playback->elapsed() : 0; }

double LoreNarrationModel::duration() const { return m_playback ? m_playback->duration() : 0; }

// Keeps the slider's range from being empty: a duration of 0 gives 0.1.
double LoreNarrationModel::sliderMaximum() const { return std::max(0.1, duration()); }

QString LoreNarrationModel::errorText() const { return m_playback ? m_playback->error().value_or(QString()) : QString(); }

QString LoreNarrationModel::remainingTime() const { return calendarLoreRemainingTime(duration(), elapsed()); }

QString LoreNarrationModel::positionText() const { return calendarLoreNarrationPercent(duration(), elapsed()); }

void LoreNarrationModel::readAloud()
{
    if (m_url.isEmpty() || !m_playback)
        return;
    m_playback->load(m_url);
    // A load that leaves an error keeps the view collapsed.
    m_expanded = !m_playback->error();
    m_playback->play();
    // m_expanded lives here and not in the playback, so its change is announced here.
    Q_EMIT changed();
}

void LoreNarrationModel::togglePlay()
{
    if (!m_playback)
        return;
    if (m_playback->isPlaying())
        m_playback->pause();
    else
        m_playback->play();
}

void LoreNarrationModel::restart()
{
    if (m_playback)
        m_playback->restart();
}

void LoreNarrationModel::seek(double seconds)
{
    if (m_playback)
        m_playback->seek(seconds);
}

} // namespace brisvane

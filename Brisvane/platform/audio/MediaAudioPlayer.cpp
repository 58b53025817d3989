#include "platform/audio/MediaAudioPlayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>

namespace brisvane {

namespace {
// Qt's GStreamer back end crashes making a player where GStreamer's base plugins are missing,
// as on a plain Debian desktop; the FFmpeg one ships with Qt. A chosen back end stays.
QObject *preferFfmpeg(QObject *parent)
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return parent;
}
} // namespace

MediaAudioPlayer::MediaAudioPlayer(QObject *parent)
    : AudioPlayer(preferFfmpeg(parent))
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &AudioPlayer::changed);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &AudioPlayer::changed);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        m_error = text;
        Q_EMIT changed();
    });
}

bool MediaAudioPlayer::load(const QUrl &file)
{
    stop();
    m_error.clear();
    // QMediaPlayer reports a missing file only later and without words of its own; a file that
    // does not open fails here, as the file system words it.
    QFile probe(file.toLocalFile());
    if (!file.isLocalFile() || !probe.open(QIODevice::ReadOnly)) {
        m_error = file.isLocalFile() ? probe.errorString() : tr("The file is not on this computer.");
        return false;
    }
    m_player.setSource(file);
    m_loaded = true;
    return true;
}

bool MediaAudioPlayer::play()
{
    if (!m_loaded || m_player.error() != QMediaPlayer::NoError || !hasOutput())
        return false;
    m_player.play();
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

void MediaAudioPlayer::pause()
{
    if (m_loaded)
        m_player.pause();
}

void MediaAudioPlayer::stop()
{
    m_player.stop();
    m_player.setSource(QUrl());
    m_loaded = false;
}

void MediaAudioPlayer::seek(double seconds)
{
    if (m_loaded)
        m_player.setPosition(qint64(seconds * 1000));
}

double MediaAudioPlayer::position() const { return double(m_player.position()) / 1000; }

double MediaAudioPlayer::duration() const { return m_loaded ? double(m_player.duration()) / 1000 : 0; }

AudioPlayer::State MediaAudioPlayer::state() const
{
    if (!m_error.isEmpty() && m_loaded)
        return State::failed;
    if (!m_loaded)
        return State::empty;
    switch (m_player.playbackState()) {
    case QMediaPlayer::PlayingState: return State::playing;
    case QMediaPlayer::PausedState: return State::paused;
    case QMediaPlayer::StoppedState: break;
    }
    return State::ready;
}

bool MediaAudioPlayer::hasOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

} // namespace brisvane

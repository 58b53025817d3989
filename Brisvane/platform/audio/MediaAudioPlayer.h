#pragma once

#include "platform/audio/AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace brisvane {

// The player over QMediaPlayer, sounding on the system's default output.
class MediaAudioPlayer final : public AudioPlayer
{
    Q_OBJECT

public:
    explicit MediaAudioPlayer(QObject *parent = nullptr);

    bool load(const QUrl &file) override;
    bool play() override;
    void pause() override;
    void stop() override;
    void seek(double seconds) override;

    double position() const override;
    double duration() const override;
    State state() const override;
    QString errorString() const override { return m_error; }

    // Whether the system has a device to sound on.
    static bool hasOutput();

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    QString m_error;
    bool m_loaded = false;
};

} // namespace brisvane

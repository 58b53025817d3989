/*
 * Runs the narration playback over the real media player and the system clock, using the first
 * recording found in the built lore folder. Results that the player delivers later are polled with
 * QTRY, as they need the event loop. Without built narration or a sound device the playing test
 * skips what it cannot check.
 */
#include "platform/audio/MediaAudioPlayer.h"
#include "stories/CalendarLoreNarrationPlayback.h"

#include <QDir>
#include <QTest>

using namespace brisvane;

// The narration over the system's real player, with a recording the build spoke.
class LoreNarrationAudioTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CalendarLoreNarrationPlayback> playback;

    static std::shared_ptr<AudioPlayer> makePlayer()
    {
        // deleteLater leaves the deletion to the event loop, so letting go of the player inside
        // one of its own signals does not destroy it in mid-call.
        return std::shared_ptr<AudioPlayer>(new MediaAudioPlayer, [](AudioPlayer *p) { p->deleteLater(); });
    }

private Q_SLOTS:
    void init() { playback = std::make_unique<CalendarLoreNarrationPlayback>(&makePlayer, CalendarLoreClock::system()); }
    void cleanup() { playback.reset(); }

    void aMissingFileGivesTheFileSystemsWords()
    {
        playback->load(QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/no-such-narration.wav")));
        // The error is there as soon as load returns, with no polling.
        QCOMPARE(playback->error(), QStringLiteral("No such file or directory"));
        QVERIFY(!playback->hasPlayer());
    }

    void playsTheBuiltNarration()
    {
        if (!BRISVANE_NARRATION_BUILT)
            QSKIP("this build speaks no narration");
        // Sorted by name, so the same recording is taken on each run.
        const QStringList wavs =
            QDir(QStringLiteral(BRISVANE_LORE_DIR "/narration")).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
        QVERIFY(!wavs.isEmpty());
        const QUrl file = QUrl::fromLocalFile(QStringLiteral(BRISVANE_LORE_DIR "/narration/") + wavs.first());
        playback->load(file);
        QVERIFY(!playback->error());
        // The duration becomes known some time after load. Waiting for more than 1 second also
        // makes the seek to 1 below fall inside the recording.
        QTRY_VERIFY(playback->duration() > 1);
        playback->play();
        if (!MediaAudioPlayer::hasOutput()) {
            // Without a sound device nothing starts, and the reader is told so.
            QCOMPARE(playback->error(), CalendarLoreNarrationPlayback::couldNotStartMessage);
            QVERIFY(!playback->isPlaying());
            QSKIP("no audio output here to play through");
        }
        QVERIFY(playback->isPlaying());
        QTRY_VERIFY(playback->elapsed() > 0);
        playback->pause();
        // Kept before the seek, which overwrites elapsed.
        const double paused = playback->elapsed();
        playback->seek(1);
        // A seek while paused shows at once and does not resume playing.
        QCOMPARE(playback->elapsed(), 1.0);
        QVERIFY(!playback->isPlaying());
        QVERIFY(paused > 0);
        playback->stop();
        QVERIFY(!playback->hasPlayer());
    }
};

QTEST_GUILESS_MAIN(LoreNarrationAudioTest)
#include "tst_lore_narration_audio.moc"

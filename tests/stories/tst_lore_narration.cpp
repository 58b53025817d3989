/*
 * Drives narration playback with a fake audio player and a fake clock, so no sound is played and
 * no real time passes. Each test starts with a fresh player and playback. The test moves the
 * recording with run and then advances the clock, since elapsed follows the player's position only
 * when a tick comes round. Failures are switched on through flags on the fake player, and the
 * count of pending waits shows whether a tick is still scheduled. The remaining-time and percent
 * texts are checked separately as plain functions.
 */
#include "FakeAudioPlayer.h"
#include "FakeLoreClock.h"
#include "stories/CalendarLoreNarrationPlayback.h"
#include "stories/CalendarLoreNarrationText.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

class LoreNarrationTest : public QObject
{
    Q_OBJECT

    FakeLoreClock clock;
    // Shared with the playback, so a test can move the recording or make it fail while the
    // playback is using it.
    std::shared_ptr<FakeAudioPlayer> audio;
    // Declared after the clock and so destroyed before it, which matters because the playback
    // works with that clock. It is a pointer so that a test can destroy it midway.
    std::unique_ptr<CalendarLoreNarrationPlayback> playback;
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/lore/narration/month-1.wav"));

private Q_SLOTS:
    void init()
    {
        // The lambda reads the audio member when it is called, so the playback gets the player
        // made here. The clock is not remade and carries over from test to test.
        audio = std::make_shared<FakeAudioPlayer>();
        playback = std::make_unique<CalendarLoreNarrationPlayback>([this] { return audio; }, clock);
    }

    void remainingTime_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("text");
        // Part seconds round up: 61.2 becomes 62 seconds, shown as 1:02. The sign is U+2212, not a
        // hyphen.
        QTest::newRow("rounds up") << 61.2 << QStringLiteral("\u22121:02");
        QTest::newRow("under a minute") << 59.0 << QStringLiteral("\u22120:59");
        QTest::newRow("minutes unpadded") << 600.0 << QStringLiteral("\u221210:00");
        QTest::newRow("a fifth of a second") << 0.2 << QStringLiteral("\u22120:01");
        QTest::newRow("finished") << 0.0 << QStringLiteral("\u22120:00");
        // An overrun counts as 0 left, and the minus sign stays even then.
        QTest::newRow("past the end") << -3.0 << QStringLiteral("\u22120:00");
    }

    void remainingTime()
    {
        QFETCH(double, left);
        QFETCH(QString, text);
        // The function takes duration and elapsed, so 61.2 left is passed as 38.8 elapsed and -3
        // left as 103. For 600 left the elapsed value is -500.
        QCOMPARE(calendarLoreRemainingTime(100, 100 - left), text);
    }

    void percent()
    {
        QCOMPARE(calendarLoreNarrationPercent(80, 20), QStringLiteral("25 percent"));
        // A duration of 0 must not be divided by; it reads as 0 percent.
        QCOMPARE(calendarLoreNarrationPercent(0, 0), QStringLiteral("0 percent"));
    }

    void playsTicksAndFinishes()
    {
        playback->load(file);
        QCOMPARE(playback->duration(), 90.0);
        playback->play();
        QVERIFY(playback->isPlaying());
        audio->run(10);
        // Running the player alone does not change elapsed; the 0.2 second tick picks up the new
        // position.
        clock.advance(0.2);
        QCOMPARE(playback->elapsed(), 10.0);
        // From 10 this would reach 110, past the 90 second recording. The next tick has to notice
        // the end, hold elapsed at 90 and schedule no more ticks.
        audio->run(100);
        clock.advance(0.2);
        QVERIFY(!playback->isPlaying());
        QCOMPARE(playback->elapsed(), 90.0);
        QCOMPARE(clock.pendingWaits(), 0);
        // Play after the end starts again at 0.
        playback->play();
        QCOMPARE(playback->elapsed(), 0.0);
        QCOMPARE(audio->position(), 0.0);
        QVERIFY(playback->isPlaying());
    }

    void pauseSeekAndRestart()
    {
        playback->load(file);
        playback->play();
        audio->run(30);
        clock.advance(0.2);
        playback->pause();
        QVERIFY(!playback->isPlaying());
        QCOMPARE(clock.pendingWaits(), 0);
        // Restart keeps the current state: after a pause it goes back to 0 and stays paused.
        playback->restart();
        QCOMPARE(playback->elapsed(), 0.0);
        QCOMPARE(audio->state(), AudioPlayer::State::paused);
        // Seeks are held between 0 and the duration, so -4 gives 0 and 400 gives 90.
        playback->seek(-4);
        QCOMPARE(playback->elapsed(), 0.0);
        playback->seek(400);
        QCOMPARE(playback->elapsed(), 90.0);
        // Restart while playing continues playing from 0.
        playback->seek(20);
        playback->play();
        playback->restart();
        QVERIFY(playback->isPlaying());
        QCOMPARE(audio->position(), 0.0);
    }

    void failuresBecomeTextUntilALoadOrAStartWorks()
    {
        audio->loadFails = true;
        playback->load(file);
        QCOMPARE(playback->error(), QStringLiteral("No such file or directory"));
        QVERIFY(!playback->hasPlayer());
        QCOMPARE(playback->duration(), 0.0);
        playback->play(); // nothing loaded: nothing happens
        QVERIFY(!playback->isPlaying());

        // Now the load works and clears the earlier error, but the output refuses to start, so the
        // failure moves from load to play.
        audio->loadFails = false;
        audio->outputStarts = false;
        playback->load(file);
        QVERIFY(!playback->error());
        playback->play();
        QCOMPARE(playback->error(), CalendarLoreNarrationPlayback::couldNotStartMessage);
        QVERIFY(!playback->isPlaying());
        // A failed start must not leave a tick waiting.
        QCOMPARE(clock.pendingWaits(), 0);
        // Pause, seek and stop leave the line; a later successful start clears it.
        playback->pause();
        playback->seek(3);
        QCOMPARE(playback->error(), CalendarLoreNarrationPlayback::couldNotStartMessage);
        audio->outputStarts = true;
        playback->play();
        QVERIFY(playback->isPlaying());
        QVERIFY(!playback->error());
    }

    void stopReleasesTheRecording()
    {
        playback->load(file);
        playback->play();
        playback->stop();
        QVERIFY(!playback->hasPlayer());
        QCOMPARE(audio->state(), AudioPlayer::State::empty);
        QCOMPARE(playback->duration(), 0.0);
        QCOMPARE(clock.pendingWaits(), 0);
        // A tick after the playback is gone does nothing.
        playback->load(file);
        playback->play();
        // The playback is destroyed while playing, so a tick may still be due when the clock
        // advances. There is nothing to compare; the test passes if that tick does not touch the
        // destroyed object.
        playback.reset();
        clock.advance(1);
    }

    // A recording of length 0 loads without an error, and its percent text must cope with the zero
    // duration.
    void aZeroLengthRecording()
    {
        audio->length = 0;
        playback->load(file);
        QVERIFY(!playback->error());
        QCOMPARE(calendarLoreNarrationPercent(playback->duration(), playback->elapsed()), QStringLiteral("0 percent"));
    }
};

QTEST_GUILESS_MAIN(LoreNarrationTest)
#include "tst_lore_narration.moc"

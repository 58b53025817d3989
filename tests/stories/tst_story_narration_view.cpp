/*
 * Drives LoreNarrationPlayer.qml by clicking its controls and checks both the fake player's state
 * and what the view shows. The audio and the clock are separate fakes: a test moves the recording
 * with run() and then steps the clock before it reads the view. Both are members shared by the
 * tests, so a flag set on the audio carries over until something sets it again.
 */
#include "FakeAudioPlayer.h"
#include "FakeLoreClock.h"
#include "support/ViewHarness.h"

#include <QQuickItem>

using namespace brisvane;
using namespace brisvane::testing;

// The narration player over a fake recording and clock.
class LoreNarrationViewTest : public QObject
{
    Q_OBJECT

    FakeLoreClock clock;
    // Also counts loads over the whole run. playsPausesAndSeeks() expects 0, which holds because
    // it is declared first and QTest runs the slots in that order.
    FakeAudioPlayer audio;

    QVariantMap properties(const QUrl &url)
    {
        return {{QStringLiteral("url"), url},
                {QStringLiteral("clock"), QVariant::fromValue<QObject *>(&clock)},
                {QStringLiteral("audioPlayer"), QVariant::fromValue<QObject *>(&audio)}};
    }

private Q_SLOTS:
    void playsPausesAndSeeks()
    {
        ViewHarness views(QStringLiteral("stories/views/"));
        QQuickItem *player = views.load(QStringLiteral("LoreNarrationPlayer.qml"),
                                        properties(QUrl::fromLocalFile(QStringLiteral("/lore/month-1.wav"))), {420, 120});
        QVERIFY(player);
        // Nothing starts until asked.
        QCOMPARE(audio.loads, 0);
        QVERIFY(views.shows(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(!views.shows(QStringLiteral("calendar-story-play-pause")));

        views.click(views.item(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(views.shows(QStringLiteral("calendar-story-play-pause")));
        QVERIFY(!views.shows(QStringLiteral("calendar-story-read-aloud")));
        QCOMPARE(audio.state(), AudioPlayer::State::playing);
        // At position 0 the whole recording remains, so 1:30 makes it 90 s long. The sign is
        // U+2212, a true minus, not a hyphen.
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22121:30"));

        audio.run(20.5);
        clock.advance(0.2);
        // 90 - 20.5 = 69.5 s remain, shown as 1:10, so the half second is not cut off; the seek
        // control keeps the exact 20.5.
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22121:10"));
        QCOMPARE(views.find(QStringLiteral("calendar-story-seek"))->property("value").toDouble(), 20.5);

        views.click(views.item(QStringLiteral("calendar-story-play-pause")));
        QCOMPARE(audio.state(), AudioPlayer::State::paused);
        QObject *narration = player->property("narration").value<QObject *>();
        QVERIFY(narration);
        QVERIFY(!narration->property("playing").toBool());

        // invokeMethod() finds the method by name and argument type, so the argument must be given
        // as double. The call runs at once on this thread, and the position can be read on the
        // next line.
        QMetaObject::invokeMethod(narration, "seek", Q_ARG(double, 45));
        QCOMPARE(audio.position(), 45.0);
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22120:45"));
        QCOMPARE(audio.state(), AudioPlayer::State::paused);

        views.click(views.item(QStringLiteral("calendar-story-restart")));
        QCOMPARE(audio.position(), 0.0);
        // One click has to end in playing, so restart must have left the player paused at 0.
        views.click(views.item(QStringLiteral("calendar-story-play-pause")));
        QCOMPARE(audio.state(), AudioPlayer::State::playing);
        QVERIFY(!views.shows(QStringLiteral("calendar-story-narration-error")));
    }

    void aFailedLoadStaysCollapsedWithTheReason()
    {
        audio.loadFails = true;
        ViewHarness views(QStringLiteral("stories/views/"));
        // The load fails because of the flag, not the path; the fake decides the outcome.
        QVERIFY(views.load(QStringLiteral("LoreNarrationPlayer.qml"),
                           properties(QUrl::fromLocalFile(QStringLiteral("/lore/gone.wav"))), {420, 120}));
        views.click(views.item(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(views.shows(QStringLiteral("calendar-story-read-aloud")));
        QCOMPARE(views.text(QStringLiteral("calendar-story-narration-error")), QStringLiteral("No such file or directory"));
        audio.loadFails = false;
    }

    // The reason stays under the controls until playing starts: a retried load that works
    // clears it, and so does a later start of output that would not start before.
    void anErrorLastsUntilPlayingStarts_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("afterTheRetry");
        QTest::newRow("load failed, then loaded") << true << QStringLiteral("No such file or directory") << QString();
        QTest::newRow("output did not start, then started")
            << false << QStringLiteral("The story audio could not start.") << QString();
    }

    void anErrorLastsUntilPlayingStarts()
    {
        QFETCH(bool, loadFails);
        QFETCH(QString, reason);
        QFETCH(QString, afterTheRetry);
        audio.loadFails = loadFails;
        // Exactly one step fails in each row: with loadFails true the output would start, and with
        // it false the load works but the output does not start.
        audio.outputStarts = loadFails;
        ViewHarness views(QStringLiteral("stories/views/"));
        QVERIFY(views.load(QStringLiteral("LoreNarrationPlayer.qml"),
                           properties(QUrl::fromLocalFile(QStringLiteral("/lore/month-1.wav"))), {420, 120}));
        views.click(views.item(QStringLiteral("calendar-story-read-aloud")));
        QCOMPARE(views.text(QStringLiteral("calendar-story-narration-error")), reason);
        QVERIFY(views.shows(QStringLiteral("calendar-story-narration-error")));
        QCOMPARE(audio.state() == AudioPlayer::State::playing, false);

        audio.loadFails = false;
        audio.outputStarts = true;
        // The button to retry with depends on how far the first click came. A failed load leaves
        // the player collapsed with only read-aloud, while a loaded recording whose output did not
        // start already shows play-pause.
        views.click(
            views.item(loadFails ? QStringLiteral("calendar-story-read-aloud") : QStringLiteral("calendar-story-play-pause")));
        QCOMPARE(audio.state(), AudioPlayer::State::playing);
        QVERIFY(views.shows(QStringLiteral("calendar-story-play-pause")));
        views.settle();
        // The error is expected to show exactly when the row has a text for after the retry.
        QCOMPARE(views.shows(QStringLiteral("calendar-story-narration-error")), !afterTheRetry.isEmpty());
        QCOMPARE(views.find(QStringLiteral("calendar-story-narration-error"))->property("text").toString(), afterTheRetry);
    }

    void withoutARecordingTheButtonIsDisabled()
    {
        ViewHarness views(QStringLiteral("stories/views/"));
        QVERIFY(views.load(QStringLiteral("LoreNarrationPlayer.qml"), properties(QUrl()), {420, 120}));
        QVERIFY(!views.enabled(QStringLiteral("calendar-story-read-aloud")));
    }
};

QTEST_MAIN(LoreNarrationViewTest)
#include "tst_story_narration_view.moc"

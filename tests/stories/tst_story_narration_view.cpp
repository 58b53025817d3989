#include "FakeAudioPlayer.h"
#include "FakeLoreClock.h"
#include "support/ViewHarness.h"

#include <QQuickItem>

using namespace brisvane;
using namespace brisvane::testing;

// The narration player over a fake recording and clock.
class StoryNarrationViewTest : public QObject
{
    Q_OBJECT

    FakeLoreClock clock;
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
        QQuickItem *player = views.load(QStringLiteral("StoryNarrationPlayer.qml"),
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
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22121:30"));

        audio.run(20.5);
        clock.advance(0.2);
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22121:10"));
        QCOMPARE(views.find(QStringLiteral("calendar-story-seek"))->property("value").toDouble(), 20.5);

        views.click(views.item(QStringLiteral("calendar-story-play-pause")));
        QCOMPARE(audio.state(), AudioPlayer::State::paused);
        QObject *narration = player->property("narration").value<QObject *>();
        QVERIFY(narration);
        QVERIFY(!narration->property("playing").toBool());

        QMetaObject::invokeMethod(narration, "seek", Q_ARG(double, 45));
        QCOMPARE(audio.position(), 45.0);
        QCOMPARE(views.text(QStringLiteral("calendar-story-remaining")), QStringLiteral("\u22120:45"));
        QCOMPARE(audio.state(), AudioPlayer::State::paused);

        views.click(views.item(QStringLiteral("calendar-story-restart")));
        QCOMPARE(audio.position(), 0.0);
        views.click(views.item(QStringLiteral("calendar-story-play-pause")));
        QCOMPARE(audio.state(), AudioPlayer::State::playing);
        QVERIFY(!views.shows(QStringLiteral("calendar-story-narration-error")));
    }

    void aFailedLoadStaysCollapsedWithTheReason()
    {
        audio.loadFails = true;
        ViewHarness views(QStringLiteral("stories/views/"));
        QVERIFY(views.load(QStringLiteral("StoryNarrationPlayer.qml"),
                           properties(QUrl::fromLocalFile(QStringLiteral("/lore/gone.wav"))), {420, 120}));
        views.click(views.item(QStringLiteral("calendar-story-read-aloud")));
        QVERIFY(views.shows(QStringLiteral("calendar-story-read-aloud")));
        QCOMPARE(views.text(QStringLiteral("calendar-story-narration-error")), QStringLiteral("No such file or directory"));
        audio.loadFails = false;
    }

    void withoutARecordingTheButtonIsDisabled()
    {
        ViewHarness views(QStringLiteral("stories/views/"));
        QVERIFY(views.load(QStringLiteral("StoryNarrationPlayer.qml"), properties(QUrl()), {420, 120}));
        QVERIFY(!views.enabled(QStringLiteral("calendar-story-read-aloud")));
    }
};

QTEST_MAIN(StoryNarrationViewTest)
#include "tst_story_narration_view.moc"

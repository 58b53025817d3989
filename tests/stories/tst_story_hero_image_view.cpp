/*
 * Loads LoreHeroImage.qml through ViewHarness and compares the picture's rectangle with framings
 * worked out by hand. The tests step one shared fake clock, so exact progress values can be
 * compared. QTest runs initTestCase() first, and the other tests depend on the image files it
 * writes. The last test also grabs the window and samples its pixels, since item geometry alone
 * does not show what was painted.
 */
#include "FakeLoreClock.h"
#include "support/ViewHarness.h"

#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace brisvane;
using namespace brisvane::testing;

// One hero picture in its frame, its time on a fake clock: it drifts from the start framing to
// the end framing, freezes where it is stopped, and draws nothing where there is nothing to draw.
class LoreHeroImageViewTest : public QObject
{
    Q_OBJECT

    FakeLoreClock clock;
    QTemporaryDir dir;
    QUrl wide; // 3000 by 600

    // The clock is handed over as a plain QObject pointer and stays owned by the test object,
    // which outlives the harness local to each test.
    QVariantMap properties(const QUrl &source, double duration, bool moving)
    {
        return {{QStringLiteral("source"), source},
                {QStringLiteral("moving"), moving},
                {QStringLiteral("duration"), duration},
                {QStringLiteral("clock"), QVariant::fromValue<QObject *>(&clock)}};
    }
    // The picture's rectangle in its frame.
    static QRectF drawn(ViewHarness &views)
    {
        // A missing picture gives an empty rectangle, which is not near any expected framing, so
        // the comparison fails instead of dereferencing null.
        QQuickItem *picture = views.item(QStringLiteral("calendar-story-hero-picture"));
        return picture ? QRectF(picture->x(), picture->y(), picture->width(), picture->height()) : QRectF();
    }
    static bool drifting(ViewHarness &views)
    {
        QObject *drift = views.find(QStringLiteral("calendar-story-hero-drift"));
        return drift && drift->property("running").toBool();
    }
    // The limit is absolute, 0.01 on each component, because positions and sizes come from
    // floating point arithmetic.
    static bool near(const QRectF &a, const QRectF &b)
    {
        return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 && qAbs(a.width() - b.width()) < 0.01 &&
            qAbs(a.height() - b.height()) < 0.01;
    }
    static QByteArray describe(const QRectF &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
    }

    // The wide picture in a 600 by 300 frame: drawn 1530 by 306 at the start, 1590 by 318 at
    // the end, panning left.
    const QRectF start{-278.46, 0, 1530, 306};
    // Both framings keep the picture's 5 to 1 shape, 306 * 5 = 1530 and 318 * 5 = 1590, and both
    // are taller than the frame's 300.
    const QRectF end{-313.38, 0, 1590, 318};
    // Linear between the two framings. For p = 0.4, x is -278.46 - 34.92 * 0.4 = -292.428, the
    // width 1530 + 60 * 0.4 = 1554 and the height 306 + 12 * 0.4 = 310.8.
    QRectF along(double p) const
    {
        return {start.x() + (end.x() - start.x()) * p, 0, start.width() + (end.width() - start.width()) * p,
                start.height() + (end.height() - start.height()) * p};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QImage picture(3000, 600, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("wide.png"))));
        wide = QUrl::fromLocalFile(dir.filePath(QStringLiteral("wide.png")));
        // The file closes when it leaves scope at the end of this function, so its text is on disk
        // before a view reads it.
        QFile broken(dir.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }

    void driftsOverTheClockAndEndsFramed()
    {
        ViewHarness views(QStringLiteral("stories/views/"));
        QQuickItem *hero = views.load(QStringLiteral("LoreHeroImage.qml"), properties(wide, 30, true), {600, 300});
        QVERIFY(hero);
        QVERIFY2(near(drawn(views), start), describe(drawn(views)));
        QVERIFY(!drifting(views));
        // It starts 20 ms after it is shown.
        clock.advance(0.02);
        QVERIFY(drifting(views));

        // Stopped after 12 s of 30: frozen 0.4 of the way, moved left and grown.
        clock.advance(12);
        hero->setProperty("moving", false);
        QVERIFY(!drifting(views));
        // 12 / 30 = 0.4. The 0.02 s before the start must not count as drift time, or this would
        // be 12.02 / 30.
        QCOMPARE(hero->property("progress").toDouble(), 0.4);
        QVERIFY2(near(drawn(views), along(0.4)), describe(drawn(views)));

        // Started again it runs the 18 s left and rests at the end framing, still covering the frame.
        hero->setProperty("moving", true);
        clock.advance(0.02);
        QVERIFY(drifting(views));
        clock.advance(18);
        hero->setProperty("moving", false);
        QCOMPARE(hero->property("progress").toDouble(), 1.0);
        QVERIFY2(near(drawn(views), end), describe(drawn(views)));
        QVERIFY(drawn(views).contains(QRectF(0, 0, 600, 300)));
        // At progress 1.0 no time is left to run, so asking for movement again must neither start
        // the drift nor jump back to the start framing.
        hero->setProperty("moving", true);
        clock.advance(1);
        QVERIFY(!drifting(views));
        QVERIFY2(near(drawn(views), end), describe(drawn(views)));
    }

    void zeroDurationIsFramedAtOnceWithoutAnimation_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::newRow("moving") << true;
        QTest::newRow("still") << false;
    }

    void zeroDurationIsFramedAtOnceWithoutAnimation()
    {
        QFETCH(bool, moving);
        ViewHarness views(QStringLiteral("stories/views/"));
        QQuickItem *hero = views.load(QStringLiteral("LoreHeroImage.qml"), properties(wide, 0, moving), {600, 300});
        QVERIFY(hero);
        // Read before the clock moves: with no duration the end framing has to be there from
        // loading on, in both rows.
        QCOMPARE(hero->property("progress").toDouble(), 1.0);
        QVERIFY2(near(drawn(views), end), describe(drawn(views)));
        clock.advance(0.02);
        QVERIFY(!drifting(views));
        QVERIFY2(near(drawn(views), end), describe(drawn(views)));
    }

    void nothingToDrawDrawsNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSizeF>("frame");
        QTest::newRow("unreadable picture") << QStringLiteral("broken.png") << QSizeF(600, 300);
        QTest::newRow("no picture") << QString() << QSizeF(600, 300);
        QTest::newRow("frame of zero size") << QStringLiteral("wide.png") << QSizeF(0, 0);
    }

    void nothingToDrawDrawsNothing()
    {
        QFETCH(QString, source);
        QFETCH(QSizeF, frame);
        ViewHarness views(QStringLiteral("stories/views/"));
        const QUrl url = source.isEmpty() ? QUrl() : QUrl::fromLocalFile(dir.filePath(source));
        // The image element says why it drew nothing; that is the case under test.
        if (source == QLatin1String("broken.png"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QML Image: Error decoding: .*broken\\.png")));
        QQuickItem *hero = views.load(QStringLiteral("LoreHeroImage.qml"), properties(url, 30, true), {600, 300});
        QVERIFY(hero);
        // Each row loads at 600 by 300 and gets its own size afterwards, so the zero row shrinks a
        // view that already had an area.
        hero->setSize(frame);
        clock.advance(0.02);
        views.settle();
        QQuickItem *picture = views.item(QStringLiteral("calendar-story-hero-picture"));
        QVERIFY(picture);
        QVERIFY(!picture->isVisible() || picture->width() * picture->height() == 0);
        const QImage shot = views.window().grabWindow();
        QVERIFY(!shot.isNull());
        const QColor background = views.window().color();
        // Looks at every third pixel both ways, 200 * 100 = 20000 points for a 600 by 300 grab.
        // The first one that differs from the window colour ends the test and is reported by
        // position.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                QVERIFY2(shot.pixelColor(x, y) == background, qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(LoreHeroImageViewTest)
#include "tst_story_hero_image_view.moc"

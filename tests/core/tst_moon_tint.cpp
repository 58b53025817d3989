#include "core/BrisvaneMoonTint.h"
#include "core/DayKeys.h"

#include <QPainter>
#include <QTest>

using namespace brisvane;

namespace {

// A grey disc on a transparent square.
QImage disc()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 180, 160));
    p.drawEllipse(QRectF(5, 5, 30, 30));
    return image;
}

} // namespace

class MoonTintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void animationNeedsEveryCondition()
    {
        QVERIFY(moonTint::shouldAnimate(true, true, true, false));
        QVERIFY(!moonTint::shouldAnimate(false, true, true, false));
        QVERIFY(!moonTint::shouldAnimate(true, false, true, false));
        QVERIFY(!moonTint::shouldAnimate(true, true, false, false));
        QVERIFY(!moonTint::shouldAnimate(true, true, true, true));
        QVERIFY(moonTint::glowAnimates(BrisvaneFullMoonHue::ethereal, true, true, true, false));
        QVERIFY(!moonTint::glowAnimates(BrisvaneFullMoonHue::golden, true, true, true, false));
        QVERIFY(!moonTint::glowAnimates(BrisvaneFullMoonHue::silver, true, true, true, false));
    }

    void etherealPhaseRepeatsEveryNineSeconds()
    {
        const Instant multiple = instantFromReferenceSeconds(9.0 * 1000);
        QVERIFY(qAbs(moonTint::etherealPhase(multiple)) < 1e-9);
        QVERIFY(qAbs(moonTint::etherealPhase(multiple + Seconds(2.25)) - 1.0) < 1e-9);
        QVERIFY(qAbs(moonTint::etherealPulse(multiple) - 0.5) < 1e-9);
    }

    void glowLayers_data()
    {
        QTest::addColumn<double>("strength");
        QTest::addColumn<int>("hue");
        QTest::addColumn<double>("innerOpacity"); // -1: no glow
        QTest::addColumn<double>("innerRadius");
        QTest::addColumn<double>("outerOpacity");
        QTest::addColumn<double>("outerRadius");
        const int golden = static_cast<int>(BrisvaneFullMoonHue::golden);
        QTest::newRow("full strength") << 1.0 << golden << 0.62 << 9.5 << 0.38 << 23.5;
        QTest::newRow("clamped above") << 1.7 << golden << 0.62 << 9.5 << 0.38 << 23.5;
        QTest::newRow("not a number draws full") << qQNaN() << golden << 0.62 << 9.5 << 0.38 << 23.5;
        QTest::newRow("half") << 0.5 << golden << 0.31 << 4.75 << 0.19 << 11.75;
        QTest::newRow("zero") << 0.0 << golden << -1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative") << -0.2 << golden << -1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("default hue") << 1.0 << static_cast<int>(BrisvaneFullMoonHue::defaultHue) << -1.0 << 0.0 << 0.0 << 0.0;
    }

    void glowLayers()
    {
        QFETCH(double, strength);
        QFETCH(int, hue);
        QFETCH(double, innerOpacity);
        QFETCH(double, innerRadius);
        QFETCH(double, outerOpacity);
        QFETCH(double, outerRadius);
        const auto layers = moonTint::glowLayers(strength, static_cast<BrisvaneFullMoonHue>(hue), 0.5);
        if (innerOpacity < 0) {
            QVERIFY(layers.isEmpty());
            return;
        }
        QCOMPARE(layers.size(), 2);
        QVERIFY(qAbs(layers[0].color.alphaF() - innerOpacity) < 1e-3);
        QVERIFY(qAbs(layers[0].radius - innerRadius) < 1e-9);
        QVERIFY(qAbs(layers[1].color.alphaF() - outerOpacity) < 1e-3);
        QVERIFY(qAbs(layers[1].radius - outerRadius) < 1e-9);
    }

    void tints()
    {
        const QImage source = disc();
        QCOMPARE(moonTint::tinted(source, false, BrisvaneFullMoonHue::golden), source);
        QCOMPARE(moonTint::tinted(source, true, BrisvaneFullMoonHue::defaultHue), source);

        const QColor gold = moonTint::tinted(source, true, BrisvaneFullMoonHue::golden).pixelColor(20, 20);
        QVERIFY(gold.red() > gold.green() && gold.green() > gold.blue()); // warm
        const QColor silver = moonTint::tinted(source, true, BrisvaneFullMoonHue::silver).pixelColor(20, 20);
        QVERIFY(silver.blue() > silver.green() && silver.green() > silver.red()); // cool

        // The shimmer colours only the moon: the transparent corner stays transparent, and
        // the phase moves the gradient.
        const QImage still = moonTint::tinted(source, true, BrisvaneFullMoonHue::ethereal, 0);
        const QImage moved = moonTint::tinted(source, true, BrisvaneFullMoonHue::ethereal, 1);
        QCOMPARE(still.pixelColor(1, 1).alpha(), 0);
        QVERIFY(still != moved);
    }

    void glowSurroundsThePicture()
    {
        const auto layers = moonTint::glowLayers(1, BrisvaneFullMoonHue::golden, 0.5);
        const QImage glowing = moonTint::withGlow(disc(), layers, 30);
        QCOMPARE(glowing.size(), QSize(100, 100));
        QVERIFY(glowing.pixelColor(50, 50).alpha() == 255); // the picture itself
        QVERIFY(glowing.pixelColor(50, 30 + 5 - 6).alpha() > 0); // halo just outside the disc
        QCOMPARE(glowing.pixelColor(0, 0).alpha(), 0); // nothing far away
    }
};

QTEST_MAIN(MoonTintTest)
#include "tst_moon_tint.moc"

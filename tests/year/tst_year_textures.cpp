/*
 * Checks the pictures painted for the year view pixel by pixel: the Sun and moon discs, the spark,
 * the meteor streak and the soft flare. paintTexture turns a size in points into an image with
 * twice as many pixels, so tests that give lengths in points double them before reading pixels.
 * The disc tests run over everyDisc and take expected colours and crater places from the same
 * functions the code offers, celestialGradient and craterMarks. The small textures are shared
 * objects, while a disc is painted anew for each call.
 */
#include "year/textures/CelestialTexture.h"
#include "year/textures/SharedTextures.h"
#include "year/textures/TexturePainting.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <thread>

using namespace brisvane;

// Lets the hue be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(brisvane::BrisvaneFullMoonHue)

namespace {

// A pixel's colour with premultiplication undone.
QColor colourAt(const QImage &image, double x, double y) { return image.pixelColor(int(x), int(y)); }

// The tolerance applies to each channel separately and is inclusive, so colours may differ by that
// much in all four channels and still count as near.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Weights add up to 100, so white gives 255. The division drops the fraction, and alpha is
// ignored, so this suits only opaque pixels.
int luminance(const QColor &c) { return (c.red() * 30 + c.green() * 59 + c.blue() * 11) / 100; }

QString describe(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Holds the arguments that choose a disc's picture. isSun overrules fullMoon, and the hue matters
// for a full moon but not for the Sun.
struct Disc
{
    bool fullMoon;
    bool isSun;
    BrisvaneFullMoonHue hue;
};

// Every disc a scene paints: the Sun, a full moon in each tint, a new moon.
QList<Disc> everyDisc()
{
    // The Sun is entered with fullMoon set as well, which changes nothing because isSun wins.
    QList<Disc> discs{{true, true, BrisvaneFullMoonHue::defaultHue}};
    for (BrisvaneFullMoonHue hue : fullMoonHue::allValues())
        discs.append({true, false, hue});
    discs.append({false, false, BrisvaneFullMoonHue::defaultHue});
    return discs;
}

} // namespace

class YearTexturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintedAtTwicePointSize_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("whole points") << QSizeF(60, 60) << QSize(120, 120);
        // 55.2 points make 110.4 pixels, rounded up to 111 so that the last fraction is not cut
        // off. The Sun's 105.6 points make 211.2 and so 212.
        QTest::newRow("fraction rounds up") << QSizeF(55.2, 55.2) << QSize(111, 111);
        QTest::newRow("wide") << QSizeF(24, 6) << QSize(48, 12);
        QTest::newRow("sun") << QSizeF(105.6, 105.6) << QSize(212, 212);
    }

    void paintedAtTwicePointSize()
    {
        QFETCH(QSizeF, points);
        QFETCH(QSize, pixels);
        const QImage image = paintTexture(points, [](QPainter &) {});
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        // Nothing was drawn, so this proves the image is cleared first. A new QImage has undefined
        // contents until it is filled.
        QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));
    }

    void drawingWorksInPointsFromTheTopLeft()
    {
        const QImage image =
            paintTexture(QSizeF(10, 10), [](QPainter &painter) { painter.fillRect(QRectF(0, 0, 2, 1), Qt::red); });
        // A rectangle of 2 by 1 points covers pixels 0 to 3 across and 0 to 1 down. The checks
        // take its first and last pixel, then the nearest ones outside.
        QCOMPARE(image.pixel(0, 0), qRgba(255, 0, 0, 255));
        QCOMPARE(image.pixel(3, 1), qRgba(255, 0, 0, 255));
        QCOMPARE(qAlpha(image.pixel(4, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(0, 2)), 0);
        // The bottom row stays clear, so y runs downwards from the top; a flipped painter would
        // put the red here.
        QCOMPARE(qAlpha(image.pixel(0, 19)), 0);
    }

    void emptySizeGivesNullImage()
    {
        bool drawn = false;
        // One zero side is enough: the result is a null image and the drawing callback is never
        // called.
        QVERIFY(paintTexture(QSizeF(0, 8), [&](QPainter &) { drawn = true; }).isNull());
        QVERIFY(!drawn);
    }

    void celestialTextureSize_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<bool>("fullMoon");
        QTest::addColumn<int>("pixels");
        QTest::newRow("full moon 25") << 25.0 << true << 120;
        // 23 * 2.4 = 55.2 points, which is 110.4 pixels and rounds up to 111.
        QTest::newRow("new moon 23") << 23.0 << false << 111;
        QTest::newRow("full moon of size 1.2") << 30.0 << true << 144;
    }

    void celestialTextureSize()
    {
        QFETCH(double, diameter);
        QFETCH(bool, fullMoon);
        QFETCH(int, pixels);
        QCOMPARE(celestialTextureSide(diameter), 2.4 * diameter);
        const QImage image = celestialTexture(fullMoon, diameter, false, BrisvaneFullMoonHue::golden);
        QCOMPARE(image.size(), QSize(pixels, pixels));
    }

    void sunWinsOverFullMoon()
    {
        QCOMPARE(celestialDisc(true, true), CelestialDisc::sun);
        QCOMPARE(celestialDisc(false, true), CelestialDisc::sun);
        QCOMPARE(celestialDisc(true, false), CelestialDisc::fullMoon);
        QCOMPARE(celestialDisc(false, false), CelestialDisc::newMoon);
        // The hue does not reach the Sun's picture.
        QCOMPARE(celestialTexture(true, 44, true, BrisvaneFullMoonHue::ethereal),
                 celestialTexture(false, 44, true, BrisvaneFullMoonHue::defaultHue));
    }

    void shadowFollowsTheGlowColour_data()
    {
        // The disc kind travels as an int because only the hue is declared as a metatype here; the
        // test casts it back.
        QTest::addColumn<int>("disc");
        QTest::addColumn<BrisvaneFullMoonHue>("hue");
        QTest::addColumn<QColor>("colour"); // invalid: no shadow
        const int full = int(CelestialDisc::fullMoon);
        const auto glow = [](BrisvaneFullMoonHue hue) {
            QColor c = fullMoonHue::lightColor(hue);
            // 0.55 of 255 is 140 after rounding, the alpha written out in the Sun and new moon
            // rows.
            c.setAlphaF(0.55f);
            return c;
        };
        QTest::newRow("sun") << int(CelestialDisc::sun) << BrisvaneFullMoonHue::defaultHue << QColor(255, 204, 0, 140);
        QTest::newRow("new moon") << int(CelestialDisc::newMoon) << BrisvaneFullMoonHue::golden << QColor(0, 122, 255, 140);
        // An invalid QColor marks the one case without a shadow. The test compares isValid() with
        // has_value(), so a shadow that appears or vanishes by mistake fails.
        QTest::newRow("default full moon") << full << BrisvaneFullMoonHue::defaultHue << QColor();
        QTest::newRow("golden") << full << BrisvaneFullMoonHue::golden << glow(BrisvaneFullMoonHue::golden);
        QTest::newRow("silver") << full << BrisvaneFullMoonHue::silver << glow(BrisvaneFullMoonHue::silver);
        QTest::newRow("ethereal") << full << BrisvaneFullMoonHue::ethereal << glow(BrisvaneFullMoonHue::ethereal);
    }

    void shadowFollowsTheGlowColour()
    {
        QFETCH(int, disc);
        QFETCH(BrisvaneFullMoonHue, hue);
        QFETCH(QColor, colour);
        const std::optional<QColor> shadow = celestialShadowColor(CelestialDisc(disc), hue);
        QCOMPARE(shadow.has_value(), colour.isValid());
        if (shadow)
            QVERIFY2(near(*shadow, colour, 1), qPrintable(describe(*shadow)));
    }

    void discIsOpaqueAndItsMarginClear()
    {
        const double d = 40;
        for (const Disc &disc : everyDisc()) {
            // For 40 points the image is 40 * 2.4 * 2 = 192 pixels wide, with the centre at 96 and
            // a disc radius of 40 pixels.
            const QImage image = celestialTexture(disc.fullMoon, d, disc.isSun, disc.hue);
            const double centre = image.width() / 2.0;
            const double radius = d; // in pixels: half the diameter, twice over
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Adding 0.5 measures from the middle of the pixel and not from its corner,
                    // which keeps the test symmetric about the centre.
                    const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                    const int alpha = qAlpha(image.pixel(x, y));
                    // Pixels within one of the edge are left unchecked, since smoothing gives them
                    // partial alpha. Beyond that the margin must be fully clear, so no shadow may
                    // be painted into the picture itself.
                    if (r > radius + 1)
                        QVERIFY2(alpha == 0, qPrintable(QStringLiteral("margin pixel %1,%2 alpha %3").arg(x).arg(y).arg(alpha)));
                    else if (r < radius - 1)
                        QVERIFY2(alpha == 255, qPrintable(QStringLiteral("disc pixel %1,%2 alpha %3").arg(x).arg(y).arg(alpha)));
                }
            }
        }
    }

    void highlightSitsUpAndLeftInTheInnerColour()
    {
        const double d = 100;
        for (const Disc &disc : everyDisc()) {
            const QImage image = celestialTexture(disc.fullMoon, d, disc.isSun, disc.hue);
            const CelestialGradient colours = celestialGradient(celestialDisc(disc.fullMoon, disc.isSun), disc.hue);
            const double c = image.width() / 2.0;
            // Factor 2 turns points into pixels. With d = 100 the centre is 240, so this reads
            // pixel 200, 196.
            const QColor highlight = colourAt(image, c - 2 * 0.2 * d, c - 2 * 0.22 * d);
            QVERIFY2(near(highlight, colours.inner, 4), qPrintable(describe(highlight)));
            // The opposite side of the rim runs on toward the outer colour.
            const QColor rim = colourAt(image, c + 2 * 0.33 * d, c + 2 * 0.36 * d);
            // The rim sample at 306, 312 lies 97.7 pixels from the centre, just inside the radius
            // of 100, so it is opaque. The bounds are strict: the gradient has passed its middle
            // colour there but not reached the outer one.
            QVERIFY2(luminance(rim) < luminance(colours.middle) && luminance(rim) > luminance(colours.outer),
                     qPrintable(describe(rim)));
        }
    }

    void everyTintDiffers()
    {
        const double d = 25;
        QList<QImage> images;
        for (const Disc &disc : everyDisc())
            images.append(celestialTexture(disc.fullMoon, d, disc.isSun, disc.hue));
        // One centre serves all images because they share a diameter and therefore a size.
        const double c = images.first().width() / 2.0;
        // Compares each pair once. Two discs count as different when at least one channel differs
        // by more than 6.
        for (qsizetype i = 0; i < images.size(); ++i)
            for (qsizetype j = i + 1; j < images.size(); ++j)
                QVERIFY2(!near(colourAt(images[i], c, c), colourAt(images[j], c, c), 6),
                         qPrintable(QStringLiteral("discs %1 and %2 alike at the centre").arg(i).arg(j)));
    }

    void moonsHaveCratersTheSunHasNone()
    {
        const double d = 100;
        const CraterMark first = craterMarks(d).first();
        for (const Disc &disc : everyDisc()) {
            const QImage image = celestialTexture(disc.fullMoon, d, disc.isSun, disc.hue);
            const double c = image.width() / 2.0;
            const double x = c + 2 * first.offset.x();
            const double y = c + 2 * first.offset.y();
            // The crater's radius in pixels plus 2 more, so both samples fall just outside its
            // edge.
            const double step = 2 * first.radius + 2;
            const int inside = luminance(colourAt(image, x, y));
            // The disc's shading runs across the crater, so one neighbour alone would be lighter
            // or darker for that reason. Averaging left and right largely cancels the slope. A
            // moon's crater must then be darker by more than 2 but stay above 70 % of its
            // surroundings.
            const int around = (luminance(colourAt(image, x - step, y)) + luminance(colourAt(image, x + step, y))) / 2;
            if (disc.isSun)
                QVERIFY2(std::abs(inside - around) <= 3, qPrintable(QStringLiteral("%1 vs %2").arg(inside).arg(around)));
            else
                QVERIFY2(inside < around - 2 && inside > around * 0.7,
                         qPrintable(QStringLiteral("%1 vs %2").arg(inside).arg(around)));
        }
    }

    void cratersStayWellInsideTheDisc()
    {
        const QList<CraterMark> marks = craterMarks(10);
        QCOMPARE(marks.size(), 7);
        QCOMPARE(marks[0].offset, QPointF(1.2, 0));
        QCOMPARE(marks[0].radius, 0.35);
        // Offset plus radius is the farthest reach of a crater, 1.2 + 0.35 = 1.55 for the first.
        // The limit of 4.01 leaves almost a fifth of the disc's radius of 5 free at the rim.
        for (const CraterMark &mark : marks)
            QVERIFY(std::hypot(mark.offset.x(), mark.offset.y()) + mark.radius < 4.01);
    }

    void sparkIsAWhiteDotInTheMiddle()
    {
        const QImage &spark = sparkTexture();
        QCOMPARE(spark.size(), QSize(16, 16));
        // With 16 pixels the middle falls between 7 and 8, so both neighbours along the diagonal
        // must be fully white.
        QCOMPARE(spark.pixel(7, 7), qRgba(255, 255, 255, 255));
        QCOMPARE(spark.pixel(8, 8), qRgba(255, 255, 255, 255));
        for (int i = 0; i < 16; ++i) {
            // Whole rows and columns are tested at these positions, which confines the dot to
            // pixels 4 to 11 in both directions.
            for (int edge : {0, 3, 12, 15}) {
                QCOMPARE(qAlpha(spark.pixel(edge, i)), 0);
                QCOMPARE(qAlpha(spark.pixel(i, edge)), 0);
            }
        }
    }

    void meteorStreakBrightensToItsRightEnd()
    {
        const QImage &streak = meteorStreakTexture();
        QCOMPARE(streak.size(), QSize(48, 12));
        for (int x = 0; x < 48; ++x) {
            // Rows 3 and 8 are the nearest clear ones, so the streak lies within rows 4 to 7; the
            // checks below read row 5.
            for (int y : {0, 3, 8, 11})
                QCOMPARE(qAlpha(streak.pixel(x, y)), 0);
        }
        int previous = 0;
        // Alpha may stay level between neighbours because it is rounded to whole steps, but it
        // must not drop. The bounds after the loop make sure it really climbs from nearly clear to
        // nearly opaque.
        for (int x = 3; x <= 44; ++x) {
            const int alpha = qAlpha(streak.pixel(x, 5));
            QVERIFY2(alpha >= previous, qPrintable(QString::number(x)));
            previous = alpha;
        }
        QVERIFY(qAlpha(streak.pixel(3, 5)) < 25);
        QVERIFY(qAlpha(streak.pixel(44, 5)) > 230);
        // Halfway the fade from clear black is half opaque and half grey.
        QVERIFY2(near(colourAt(streak, 24, 5), QColor(128, 128, 128, 128), 6), qPrintable(describe(colourAt(streak, 24, 5))));
        QCOMPARE(qAlpha(streak.pixel(0, 5)), 0);
        QCOMPARE(qAlpha(streak.pixel(47, 5)), 0);
    }

    void softFlareFadesFromTheCentreToTheRim()
    {
        const QImage &flare = softFlareTexture();
        QCOMPARE(flare.size(), QSize(256, 256));
        // The pixels round the centre lie a third of a point out: alpha 0.885 there, not 0.9.
        QVERIFY2(near(colourAt(flare, 128, 128), QColor(255, 255, 255, 226), 3), qPrintable(describe(colourAt(flare, 128, 128))));
        // 24 % of the 64-point radius, in pixels.
        const double stop = 0.24 * 128;
        // 0.24 * 128 = 30.72, so colourAt cuts 158.72 down to pixel 158. The alpha of 61 is 24 %
        // of 255.
        QVERIFY2(near(colourAt(flare, 128 + stop, 128), QColor(255, 255, 255, 61), 3),
                 qPrintable(describe(colourAt(flare, 128 + stop, 128))));
        int previous = 255;
        // Walks from the centre to the right edge, 128 pixels and so the whole radius. Equal
        // neighbours are allowed, a rise is not.
        for (int x = 128; x < 256; ++x) {
            const int alpha = qAlpha(flare.pixel(x, 128));
            QVERIFY2(alpha <= previous, qPrintable(QString::number(x)));
            previous = alpha;
        }
        QVERIFY(qAlpha(flare.pixel(254, 128)) <= 1);
        // The corners are about 180 pixels from the centre, well beyond the radius of 128, so the
        // fade must not leave a square edge.
        QCOMPARE(qAlpha(flare.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(flare.pixel(255, 255)), 0);
    }

    void sharedTexturesArePaintedOnce()
    {
        const QImage *fromThread = nullptr;
        // Both threads ask for the texture, possibly at the same moment. Equal addresses show that
        // they got one object and not a copy per thread.
        std::thread other([&] { fromThread = &softFlareTexture(); });
        const QImage *here = &softFlareTexture();
        // The other thread writes fromThread, so it may be read only after the join.
        other.join();
        QCOMPARE(fromThread, here);
        QCOMPARE(&softFlareTexture(), here);
        QCOMPARE(&sparkTexture(), &sparkTexture());
        QCOMPARE(&meteorStreakTexture(), &meteorStreakTexture());
        QCOMPARE(softFlareTexture().cacheKey(), here->cacheKey());
    }

    void celestialTexturesAreNotShared()
    {
        const QImage a = celestialTexture(true, 25, false, BrisvaneFullMoonHue::silver);
        const QImage b = celestialTexture(true, 25, false, BrisvaneFullMoonHue::silver);
        // Different cache keys show two separate images, while the comparison below shows equal
        // pixels. A caller that wants to reuse a disc has to keep it.
        QVERIFY(a.cacheKey() != b.cacheKey());
        QCOMPARE(a, b);
    }
};

QTEST_MAIN(YearTexturesTest)
#include "tst_year_textures.moc"

/*
 * Checks how colours travel between hex text, channel values from 0 to 1,
 * hue-saturation-brightness and platform colours, and how background choices and presets are
 * stored. Qt Test runs each private slot as a test; a slot ending in _data builds the rows, and
 * its namesake runs once per row, fetching the columns by name. The slots share no state, so they
 * do not depend on their order.
 */
#include "preferences/BrisvaneBackgroundChoices.h"
#include "preferences/BrisvaneBackgroundPreset.h"
#include "preferences/Rgba.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;

namespace {

// Whole 1/255 steps, so comparisons are exact.
Rgba bytes(int r, int g, int b, int a = 255) { return {r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }

} // namespace

class TestSkyColors : public QObject
{
    Q_OBJECT

private slots:
    void readingHexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rgba>("expected");
        QTest::newRow("hash and six lower-case digits") << "#ff8800" << bytes(255, 136, 0);
        // Two extra digits are alpha: 80 hex is 128. The six-digit rows expect alpha 255.
        QTest::newRow("eight digits carry alpha") << "FF880080" << bytes(255, 136, 0, 128);
        QTest::newRow("blanks and a line break trimmed") << "  00ff00\n" << bytes(0, 255, 0);
        QTest::newRow("blanks inside the digits") << "FF 00 00" << bytes(0, 0, 0);
        QTest::newRow("0x prefix") << "0xFF0000" << bytes(0, 0, 0);
        // Taken as the number 000FFF: red 00, green 0F, which is 15, and blue FF, which is 255.
        QTest::newRow("three digits are no shorthand") << "#FFF" << bytes(0, 15, 255);
        QTest::newRow("nine digits: the last six") << "123456789" << bytes(0x45, 0x67, 0x89);
        QTest::newRow("sixteen digits: the last six") << "FFFFFFFFFF0000FF" << bytes(0, 0, 255);
        // A 1 followed by sixteen zeros is 2^64 in hex, one more than an unsigned 64-bit number
        // holds. Leading zeros, as in the next row, add nothing to the value and so do not
        // overflow.
        QTest::newRow("seventeen digits overflow") << "10000000000000000" << bytes(0, 0, 0);
        QTest::newRow("leading zeros beyond sixteen") << "000000000000000000ABCDEF" << bytes(0xAB, 0xCD, 0xEF);
        QTest::newRow("empty") << "" << bytes(0, 0, 0);
        QTest::newRow("punctuation only") << "##" << bytes(0, 0, 0);
        QTest::newRow("non-ASCII digits are not hex")
            << QString::fromUtf8("\u0661\u0662\u0663\u0664\u0665\u0666") << bytes(0, 0, 0);
    }

    void readingHexText()
    {
        QFETCH(QString, text);
        QFETCH(Rgba, expected);
        QCOMPARE(Rgba::fromHexRGBA(text), expected);
    }

    void writingHexText_data()
    {
        QTest::addColumn<Rgba>("color");
        QTest::addColumn<QString>("expected");
        // 0.5 × 255 is 127.5, which goes up to 128, or 80 in hex.
        QTest::newRow("halves round away from zero") << Rgba{0.5, 0.5, 0.5, 0.5} << "80808080";
        QTest::newRow("all ones") << Rgba{1, 1, 1, 1} << "FFFFFFFF";
        QTest::newRow("upper case only") << bytes(0xab, 0xcd, 0xef, 0x12) << "ABCDEF12";
        QTest::newRow("out of range is clamped") << Rgba{1.5, -0.2, 0, 1} << "FF0000FF";
        QTest::newRow("not a number") << Rgba{std::nan(""), 0, 0, 1} << "000000FF";
    }

    void writingHexText()
    {
        QFETCH(Rgba, color);
        QFETCH(QString, expected);
        QCOMPARE(color.hexRGBA(), expected);
    }

    void platformColours()
    {
        QCOMPARE(hexRGBA(QColor(255, 136, 0, 128)), QStringLiteral("FF880080"));
        // A default-constructed QColor is invalid, yet must still give opaque black.
        QCOMPARE(hexRGBA(QColor()), QStringLiteral("000000FF"));
        QCOMPARE(hexRGBA(QColor::fromHsv(0, 255, 255)), QStringLiteral("FF0000FF"));
    }

    void brightness_data()
    {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("expected");
        QTest::newRow("above one") << 1.7 << 1.0;
        QTest::newRow("below zero") << -0.2 << 0.0;
        QTest::newRow("half") << 0.5 << 0.5;
    }

    void brightness()
    {
        QFETCH(double, requested);
        QFETCH(double, expected);
        const Rgba orange = bytes(204, 102, 51, 128); // hue 20°, saturation 0.75, brightness 0.8
        QCOMPARE(orange.brightness(), 0.8);
        const Rgba out = orange.withBrightness(requested);
        // qFuzzyCompare cannot usefully compare with 0, so both sides are shifted by 1 for the row
        // that expects 0.
        QVERIFY(qFuzzyCompare(1 + out.brightness(), 1 + expected));
        QCOMPARE(out.alpha, orange.alpha);
        // At brightness 0 the channels are all 0, and the ratios below would be 0 / 0.
        if (expected > 0) {
            // Hue and saturation are kept: the channels keep their proportions.
            QVERIFY(qFuzzyCompare(out.green / out.red, orange.green / orange.red));
            QVERIFY(qFuzzyCompare(out.blue / out.red, orange.blue / orange.red));
        }
    }

    void hsbCorners()
    {
        // Hue 1.0 wraps round to red like 0.0. The two lower channels are 1 − 0.88 = 0.12, and
        // 0.12 × 255 = 30.6 rounds to 31, or 1F.
        QCOMPARE(Rgba::fromHsb(1.0, 0.88, 1.0, 1).hexRGBA(), QStringLiteral("FF1F1FFF"));
        QCOMPARE(Rgba::fromHsb(0.0, 0.88, 1.0, 1).hexRGBA(), QStringLiteral("FF1F1FFF"));
        // A third of the way round is pure green: 0.42 × 255 = 107.1 rounds to 107, or 6B.
        QCOMPARE(Rgba::fromHsb(1.0 / 3, 1, 0.42, 1).hexRGBA(), QStringLiteral("006B00FF"));
    }

    void choices()
    {
        QCOMPARE(starfieldMode::toString(BrisvaneStarfieldMode::darkOnly), QStringLiteral("darkOnly"));
        QCOMPARE(title(BrisvaneStarfieldMode::darkOnly), QStringLiteral("Dark only"));
        QCOMPARE(title(BrisvaneBackgroundSource::custom), QStringLiteral("Custom"));
        QCOMPARE(backgroundSource::fromString(u"dynamic"), std::optional(BrisvaneBackgroundSource::dynamic));
        // Matching is case-sensitive, so a capitalised name is refused.
        QCOMPARE(backgroundSource::fromString(u"Dynamic"), std::nullopt);
        QCOMPARE(starfieldMode::fromString(u"always"), std::optional(BrisvaneStarfieldMode::always));
    }

    void presetJsonRoundTripsAndNeedsEveryKey()
    {
        const BrisvaneBackgroundPreset preset{QStringLiteral("p"),
                                              QStringLiteral("Mine"),
                                              {{QStringLiteral("a"), QStringLiteral("171342FF"), 0.25, 1}},
                                              0.5,
                                              0.125,
                                              false};
        const auto json = writeBackgroundPreset(preset);
        QVERIFY(json);
        const auto back = readBackgroundPreset(*json);
        QVERIFY(back.ok());
        QCOMPARE(back.value(), preset);

        // JSON objects and arrays are copied by value, so the shortened point has to be put back
        // into the array and the array back into the object; otherwise the full preset would be
        // read again.
        QJsonObject noY = *json;
        QJsonArray points = noY.value(QStringLiteral("points")).toArray();
        QJsonObject point = points.first().toObject();
        point.remove(QStringLiteral("y"));
        points.replace(0, point);
        noY.insert(QStringLiteral("points"), points);
        QVERIFY(!readBackgroundPreset(noY).ok());

        // JSON has no number for infinity, so the writer gives no object at all.
        auto infinite = preset;
        infinite.points.first().x = std::numeric_limits<double>::infinity();
        QCOMPARE(writeBackgroundPreset(infinite), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSkyColors)
#include "tst_skycolors.moc"

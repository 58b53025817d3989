// WCAG 2's contrast ratio and the colour a translucent text shows over its ground.
#include "core/ColorContrast.h"

#include <QTest>

using namespace brisvane;

class ColorContrastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ratios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0x29, 0x29, 0x29) << QColor(0x29, 0x29, 0x29) << 1.0;
        // The two greys either side of 4.5:1 on white, as WCAG's own examples give them.
        QTest::newRow("#767676 passes") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 fails") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        // Near-black labels on the dark window: what an unstyled label showed in dark mode.
        QTest::newRow("near-black on #292929") << QColor(0x1a, 0x1a, 0x1a) << QColor(0x29, 0x29, 0x29) << 1.20;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    }

    void ratios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(colorContrast::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(colorContrast::contrastRatio(a, b))));
        QCOMPARE(colorContrast::contrastRatio(b, a), colorContrast::contrastRatio(a, b));
    }

    // A title on a fill of the user's colour: white on deep colours, black on light ones, and
    // whichever it is reads at 4.5:1 or better on any fill (the two always meet at about 4.6).
    void legibleTextOnAFill()
    {
        QCOMPARE(colorContrast::legibleTextOn(QColor(0x1c, 0x3f, 0x94)), QColor(Qt::white));
        QCOMPARE(colorContrast::legibleTextOn(QColor(255, 204, 0)), QColor(Qt::black));
        // The calendar blue at 86 % over a white cell: black reads, white does not.
        QCOMPARE(colorContrast::legibleTextOn(QColor(0x49, 0x88, 0xf7)), QColor(Qt::black));
        for (int grey = 0; grey < 256; grey += 5) {
            const QColor ground(grey, grey, grey);
            QVERIFY(colorContrast::contrastRatio(colorContrast::legibleTextOn(ground), ground) >=
                    colorContrast::kMinimumTextContrast);
        }
    }

    void luminanceEnds()
    {
        QCOMPARE(colorContrast::relativeLuminance(Qt::black), 0.0);
        QCOMPARE(colorContrast::relativeLuminance(Qt::white), 1.0);
        // Green weighs most, blue least.
        QVERIFY(colorContrast::relativeLuminance(Qt::green) > colorContrast::relativeLuminance(Qt::red));
        QVERIFY(colorContrast::relativeLuminance(Qt::red) > colorContrast::relativeLuminance(Qt::blue));
    }

    // A text's alpha and the opacity of what holds it both thin it towards its ground.
    void translucentTextOverItsGround()
    {
        const QColor halfBlack = QColor::fromRgbF(0, 0, 0, 0.5f);
        const QColor mixed = colorContrast::over(halfBlack, Qt::white);
        QVERIFY(qAbs(mixed.redF() - 0.5) < 0.01 && mixed.alpha() == 255);
        const QColor thinner = colorContrast::over(halfBlack, Qt::white, 0.5);
        QVERIFY(qAbs(thinner.greenF() - 0.75) < 0.01);
        QCOMPARE(colorContrast::over(Qt::black, Qt::white, 0), QColor(Qt::white));
        QCOMPARE(colorContrast::over(QColor(10, 20, 30), Qt::white), QColor(10, 20, 30));
    }
};

QTEST_GUILESS_MAIN(ColorContrastTest)
#include "tst_color_contrast.moc"

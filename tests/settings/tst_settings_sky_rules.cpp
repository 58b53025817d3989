/*
 * Checks the position newSkyPointPosition() gives a new sky point from the number of points
 * already there. Each data row pairs a count from 0 to 7 with the x and y expected for it.
 */
#include "settings/SkyPointPlacement.h"

#include <QPointF>
#include <QTest>

using namespace brisvane;

class TestSettingsSkyRules : public QObject
{
    Q_OBJECT

private slots:
    void newPointPositionDependsOnTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The expected values fit x = 0.25 + (0.17n mod 0.5) and y = 0.35 + (0.085n mod 0.25). For
        // n = 3 the steps 0.51 and 0.255 wrap to 0.01 and 0.005, giving 0.26 and 0.355.
        const double xs[] = {0.25, 0.42, 0.59, 0.26, 0.43, 0.60, 0.27, 0.44};
        const double ys[] = {0.35, 0.435, 0.52, 0.355, 0.44, 0.525, 0.36, 0.445};
        for (int n = 0; n < 8; ++n)
            QTest::addRow("%d points", n) << n << xs[n] << ys[n];
    }
    void newPointPositionDependsOnTheCount()
    {
        QFETCH(int, count);
        QFETCH(double, x);
        QFETCH(double, y);
        const QPointF at = newSkyPointPosition(count);
        QVERIFY2(qAbs(at.x() - x) < 1e-12 && qAbs(at.y() - y) < 1e-12,
                 qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));
    }
};

QTEST_GUILESS_MAIN(TestSettingsSkyRules)
#include "tst_settings_sky_rules.moc"

#include "credentials/QuorlenBrandDrawing.h"
#include "support/ViewHarness.h"

#include <QTest>

using brisvane::testing::ViewHarness;

namespace {

int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110)
                ++count;
        }
    }
    return count;
}

} // namespace

class LoginBrandViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rimAngle_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("angle");
        QTest::newRow("start") << 0.0 << 12.0 << 0.0;
        QTest::newRow("20 s of 8") << 20.0 << 8.0 << 180.0;
        QTest::newRow("a quarter") << 3.0 << 12.0 << 90.0;
        QTest::newRow("one whole turn") << 12.0 << 12.0 << 0.0;
    }

    void rimAngle()
    {
        QFETCH(double, seconds);
        QFETCH(double, duration);
        QFETCH(double, angle);
        QCOMPARE(brisvane::brandDrawing::rimAngle(seconds, duration), angle);
    }

    void faceGradientRunsAsInCss()
    {
        using namespace brisvane::brandDrawing;
        QCOMPARE(faceGradientStart(0), QPointF(0.5, 1));
        QCOMPARE(faceGradientEnd(90), QPointF(1, 0.5));
        // 175 degrees: from near the top, a little left, to near the bottom, a little right.
        const QPointF start = faceGradientStart(175);
        const QPointF end = faceGradientEnd(175);
        QVERIFY(start.y() < 0.01 && start.x() < 0.5 && start.x() > 0.45);
        QVERIFY(end.y() > 0.99 && end.x() > 0.5 && end.x() < 0.55);
    }

    void drawsAndTurnsOnlyWhenItMay()
    {
        ViewHarness harness(QStringLiteral("credentials/views/"));
        // Given a width by its host, as the Account page's buttons give theirs.
        QQuickItem *brand =
            harness.load(QStringLiteral("QuorlenLoginBrand.qml"), {{QStringLiteral("width"), 360}}, QSize(360, 140));
        QVERIFY(brand);
        QCOMPARE(brand->height(), 72.0);
        QQuickItem *face = harness.item(QStringLiteral("brandFace"));
        QVERIFY(face);

        const QImage shot = harness.window().grabWindow();
        const qreal scale = shot.devicePixelRatio();
        const auto at = [&](qreal x, qreal y) { return shot.pixelColor(int(x * scale), int(y * scale)); };
        // The face is near white; the shadow falls below the button onto the white window.
        QVERIFY(qGray(at(14, 36).rgb()) > 240);
        QVERIFY(at(140, 80).rgb() != QColor(Qt::white).rgb());
        // The wordmark (right of the flag, centred on the face) is drawn in dark strokes, the
        // flag on its left has colour.
        const double rowLeft = (brand->width() - (43 + 8 + 148)) / 2;
        QVERIFY(darkPixels(shot, QRect(int((rowLeft + 51) * scale), int(9 * scale), int(148 * scale), int(54 * scale))) > 200);
        const QColor flagMiddle = at(rowLeft + 21.5 + 8, 36 - 6);
        QVERIFY(flagMiddle.saturation() > 60);

        // Turns while shown in the active window with motion allowed.
        QVERIFY(face->property("moving").toBool());
        face->setProperty("reduceMotion", true);
        QVERIFY(!face->property("moving").toBool());
        face->setProperty("reduceMotion", false);
        QVERIFY(face->property("moving").toBool());
        brand->setVisible(false);
        QVERIFY(!face->property("moving").toBool());
        brand->setVisible(true);
        QVERIFY(face->property("moving").toBool());
        harness.window().hide();
        QVERIFY(!face->property("moving").toBool());
    }

    void takesAllTheWidthOffered_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 240;
        QTest::newRow("wide") << 520;
    }

    void takesAllTheWidthOffered()
    {
        QFETCH(int, width);
        ViewHarness harness(QStringLiteral("credentials/views/"));
        QQuickItem *brand = harness.load(QStringLiteral("QuorlenLoginBrand.qml"), {}, QSize(width, 140));
        QVERIFY(brand);
        QCOMPARE(brand->width(), qreal(width));
        QQuickItem *face = harness.item(QStringLiteral("brandFace"));
        QVERIFY(face);
        const qreal margin = face->property("shadowMargin").toReal();
        QCOMPARE(face->width(), width + 2 * margin);
        // Only as high as the brand's button, centred in the height offered.
        const qreal buttonHeight = face->property("buttonHeight").toReal();
        QCOMPARE(buttonHeight, 72.0);

        // The button is drawn to the right end: its shadow falls under it there too.
        harness.settle();
        const QImage shot = harness.window().grabWindow();
        const qreal scale = shot.devicePixelRatio();
        const qreal below = brand->height() / 2 + buttonHeight / 2 + 8;
        QVERIFY(shot.pixel(int((width - 40) * scale), int(below * scale)) != QColor(Qt::white).rgb());
        QVERIFY(shot.pixel(int(40 * scale), int(below * scale)) != QColor(Qt::white).rgb());
    }
};

QTEST_MAIN(LoginBrandViewTest)
#include "tst_login_brand_view.moc"

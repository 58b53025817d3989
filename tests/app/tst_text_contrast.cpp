// Every text of every surface and popover reads against what is drawn behind it: WCAG's
// 4.5:1 at least, in light and dark, measured on the rendered window over a user's calendar;
// in dark, on a dark ground.
#include "core/ColorContrast.h"
#include "support/SurfaceStage.h"
#include "support/TextContrast.h"

#include <QPainter>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

Q_DECLARE_METATYPE(brisvane::BrisvaneColorScheme)

namespace {

// A 100 × 20 ground with `glyphs` of its pixels (from the left, row by row) drawn in `ink`.
QImage withGlyphs(const QImage &plate, int glyphs, QColor ink)
{
    QImage drawn = plate.copy();
    for (int i = 0; i < glyphs; ++i)
        drawn.setPixelColor(i % drawn.width(), i / drawn.width(), ink);
    return drawn;
}

QImage ground(QColor colour)
{
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TextContrastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRuleOnTwoRenders()
    {
        const QRect area(0, 0, 100, 20);
        const QImage white = ground(Qt::white);
        // The text's own colour counts, not the pixels it left (anti-aliased, hinted).
        const QColor ink(0x30, 0x30, 0x30);
        auto found = glyphContrast(withGlyphs(white, 300, ink), white, area, Qt::black, 1.0);
        QVERIFY(found);
        QCOMPARE(found->ratio, 21.0);
        QCOMPARE(found->ground, QColor(Qt::white));
        // Translucent text, or text in a faded holder, is thinned towards its ground.
        found = glyphContrast(withGlyphs(white, 300, ink), white, area, QColor::fromRgbF(0, 0, 0, 0.5f), 1.0);
        QVERIFY(found && found->ratio < 4.5);
        found = glyphContrast(withGlyphs(white, 300, ink), white, area, Qt::black, 0.5);
        QVERIFY(found && found->ratio < 4.5);

        // A dark chip under a fifth of the glyphs decides; under one in twenty it does not.
        QImage mixed = white.copy();
        {
            QPainter p(&mixed);
            p.fillRect(QRect(0, 0, 100, 1), QColor(0x33, 0x33, 0x33));
        }
        found = glyphContrast(withGlyphs(mixed, 500, Qt::red), mixed, area, Qt::black, 1.0);
        QVERIFY(found && found->ratio < 2);
        found = glyphContrast(withGlyphs(mixed, 2000, Qt::red), mixed, area, Qt::black, 1.0);
        QVERIFY(found && found->ratio == 21.0);

        // Seen through a panel that lets 3 % through: under the panel, not measured.
        QVERIFY(!glyphContrast(withGlyphs(white, 300, QColor(247, 247, 247)), white, area, Qt::black, 1.0));
        // No pixel changed: under something opaque, unless drawn in its ground's own colour.
        QVERIFY(!glyphContrast(white, white, area, Qt::black, 1.0));
        found = glyphContrast(white, white, area, Qt::white, 1.0);
        QVERIFY(found && found->ratio == 1.0);
        // Outside the window: nothing to measure.
        QVERIFY(!glyphContrast(white, white, QRect(200, 200, 10, 10), Qt::black, 1.0));
    }

    void everyTextReads_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<BrisvaneColorScheme>("scheme");
        for (const QString &scene : SurfaceStage::sceneNames()) {
            QTest::addRow("%s-light", qPrintable(scene)) << scene << BrisvaneColorScheme::light;
            QTest::addRow("%s-dark", qPrintable(scene)) << scene << BrisvaneColorScheme::dark;
        }
    }

    void everyTextReads()
    {
        QFETCH(QString, scene);
        QFETCH(BrisvaneColorScheme, scheme);
        SurfaceStage stage(scheme);
        QVERIFY(stage.show(scene));
        const QList<TextContrast> texts = measureTexts(*stage.window());
        // Every scene holds at least two texts.
        QVERIFY2(texts.size() >= 2, qPrintable(QString::number(texts.size())));

        QStringList poor;
        const TextContrast *lowest = &texts.first();
        for (const TextContrast &t : texts) {
            if (t.ratio < lowest->ratio)
                lowest = &t;
            // Dark means dark: no text lies on a light ground, as on a control or a window
            // left in the desktop's light colours (legible, but not the user's choice).
            const bool lightGround = scheme == BrisvaneColorScheme::dark && colorContrast::relativeLuminance(t.ground) > 0.4;
            if (t.ratio < colorContrast::kMinimumTextContrast || lightGround)
                poor << QStringLiteral("%1 \"%2\": %3:1, %4 on %5")
                            .arg(t.path, t.text, QString::number(t.ratio, 'f', 2), t.color.name(QColor::HexArgb),
                                 t.ground.name());
        }
        qInfo().noquote()
            << QStringLiteral("%1 texts, the lowest %2:1 (%3)").arg(texts.size()).arg(lowest->ratio, 0, 'f', 2).arg(lowest->path);
        QVERIFY2(poor.isEmpty(), qPrintable(QStringLiteral("\n") + poor.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TextContrastTest)
#include "tst_text_contrast.moc"

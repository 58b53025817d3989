// Every text of every surface and popover reads against what is drawn behind it: WCAG's
// 4.5:1 at least, in light and dark, measured on the rendered window over a user's calendar;
// in dark, on a dark ground. What identifies a control or its state (a field's edge, a focus
// ring, a chosen segment, a checkbox) stands at 3:1 against what adjoins it.
#include "app/shell/AppearancePalette.h"
#include "core/ColorContrast.h"
#include "support/QuickItems.h"
#include "support/SurfaceStage.h"
#include "support/TextContrast.h"
#include "support/ViewHarness.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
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

// The ground just around `rect`: the band from 2 to 6 pixels outside it.
QColor groundAround(const QImage &image, const QRect &rect)
{
    return prevailingColor(image, rect.adjusted(-6, -6, 6, 6), rect.adjusted(-2, -2, 2, 2));
}

// The pixel of `area` that differs most from `fill`: a tick drawn on it.
QColor strongestAgainst(const QImage &image, const QRect &area, const QColor &fill)
{
    QColor strongest = fill;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (colorContrast::contrastRatio(c, fill) > colorContrast::contrastRatio(strongest, fill))
                strongest = c;
        }
    return strongest;
}

// An item's rectangle on the window's image.
QRect pixelsOf(const QQuickItem *item, const QImage &image, const QQuickWindow &window)
{
    const qreal scale = image.width() / std::max(1.0, qreal(window.width()));
    const QRectF r = item->mapRectToScene(item->boundingRect());
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
}

QQuickItem *namedIn(QQuickWindow &window, const QString &name)
{
    return qobject_cast<QQuickItem *>(firstNamed(window.contentItem(), name));
}

QList<QQuickItem *> visibleNamed(QQuickWindow &window, const QString &name)
{
    QList<QQuickItem *> found;
    for (QObject *o : objectsNamed(window.contentItem(), name))
        if (auto *item = qobject_cast<QQuickItem *>(o); item && item->isVisible())
            found.append(item);
    return found;
}

// Shortfalls of 3:1, one line each.
class NonTextChecks
{
public:
    void compare(const QString &what, const QColor &a, const QColor &b)
    {
        const double ratio = colorContrast::contrastRatio(a, b);
        if (ratio < kMinimumNonTextContrast)
            poor << QStringLiteral("%1: %2:1, %3 against %4").arg(what, QString::number(ratio, 'f', 2), a.name(), b.name());
    }
    void border(const QString &what, QQuickWindow &window, QQuickItem *rectangle)
    {
        if (!rectangle) {
            poor << what + QStringLiteral(": missing");
            return;
        }
        const std::optional<TextContrast> found = borderContrast(window, rectangle);
        if (!found)
            poor << what + QStringLiteral(": no edge drawn");
        else if (found->ratio < kMinimumNonTextContrast)
            poor << QStringLiteral("%1: %2:1, %3 on %4")
                        .arg(what, QString::number(found->ratio, 'f', 2), found->color.name(QColor::HexArgb),
                             found->ground.name());
    }
    QStringList poor;
};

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
        QList<TextContrast> texts = measureTexts(*stage.window());
        // Behind the sheet the panel is dimmed and out of use (WCAG asks nothing of inactive
        // parts): only the sheet's texts are asked to read.
        if (scene == QLatin1String("settings-add-year"))
            texts.removeIf([](const TextContrast &t) { return !t.path.contains(QLatin1String("addYearStartSheet")); });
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

    void controlsStandOut_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<BrisvaneColorScheme>("scheme");
        for (const char *scene : {"settings", "settings-add-year", "sidebar", "search", "reminder"}) {
            QTest::addRow("%s-light", scene) << QString::fromLatin1(scene) << BrisvaneColorScheme::light;
            QTest::addRow("%s-dark", scene) << QString::fromLatin1(scene) << BrisvaneColorScheme::dark;
        }
    }

    // WCAG 1.4.11 on the rendered window: the chosen segment of each picker against the other
    // segments and the ground, a checkbox's box (checked, and its edge unchecked) and tick,
    // the fields' edges, and the ring the keyboard's focus brings.
    void controlsStandOut()
    {
        QFETCH(QString, scene);
        QFETCH(BrisvaneColorScheme, scheme);
        SurfaceStage stage(scheme);
        QVERIFY(stage.show(scene));
        QQuickWindow &window = *stage.window();
        NonTextChecks checks;
        const QImage image = stage.render().convertToFormat(QImage::Format_RGB32);

        QList<const char *> pickers;
        if (scene == QLatin1String("settings"))
            pickers = {"settingsTabs", "appearancePicker", "weekStartPicker", "moonColorPicker"};
        if (scene == QLatin1String("reminder"))
            pickers = {"kindSwitcher"};
        for (const char *name : pickers) {
            QQuickItem *picker = namedIn(window, QString::fromLatin1(name));
            QVERIFY2(picker, name);
            QQuickItem *chosen = nullptr;
            QList<QQuickItem *> others;
            for (QQuickItem *segment : picker->childItems()) {
                if (!segment->objectName().startsWith(picker->objectName() + QLatin1Char('.')))
                    continue;
                if (segment->property("checked").toBool())
                    chosen = segment;
                else
                    others.append(segment);
            }
            QVERIFY2(chosen && !others.isEmpty(), name);
            const QColor fill = prevailingColor(image, pixelsOf(chosen, image, window).adjusted(3, 3, -3, -3));
            for (QQuickItem *other : others)
                checks.compare(other->objectName() + QStringLiteral(" against ") + chosen->objectName(),
                               prevailingColor(image, pixelsOf(other, image, window).adjusted(3, 3, -3, -3)), fill);
            checks.compare(chosen->objectName() + QStringLiteral(" against the ground"), fill,
                           groundAround(image, pixelsOf(picker, image, window)));
        }

        if (scene == QLatin1String("settings")) {
            QQuickItem *box = namedIn(window, QStringLiteral("gregorianButtonBox"));
            QVERIFY(box && box->property("checked").toBool());
            auto *indicator = box->property("indicator").value<QQuickItem *>();
            QVERIFY(indicator);
            const QRect boxPixels = pixelsOf(indicator, image, window);
            const QColor boxFill = prevailingColor(image, boxPixels);
            checks.compare(QStringLiteral("checked box against the ground"), boxFill, groundAround(image, boxPixels));
            checks.compare(QStringLiteral("tick against the box"), strongestAgainst(image, boxPixels, boxFill), boxFill);
            box->setProperty("checked", false);
            waitForFrame(window);
            checks.border(QStringLiteral("unchecked box"), window, indicator);
        }
        if (scene == QLatin1String("settings-add-year")) {
            QObject *name = firstNamed(window.contentItem(), QStringLiteral("yearStartName"));
            QObject *explanation = firstNamed(window.contentItem(), QStringLiteral("yearStartExplanationField"));
            QVERIFY(name && explanation);
            checks.border(QStringLiteral("Name field"), window, name->property("background").value<QQuickItem *>());
            checks.border(QStringLiteral("Explanation field"), window, explanation->property("background").value<QQuickItem *>());
        }
        if (scene == QLatin1String("sidebar")) {
            QQuickItem *sidebar = namedIn(window, QStringLiteral("calendarSidebar"));
            QVERIFY(sidebar);
            int boxes = 0;
            for (QObject *o : objectsNamed(sidebar, QStringLiteral("visibility"))) {
                auto *indicator = o->property("indicator").value<QQuickItem *>();
                if (!indicator || !indicator->isVisible() || !o->property("checked").toBool())
                    continue;
                ++boxes;
                const QRect pixels = pixelsOf(indicator, image, window);
                const QColor fill = prevailingColor(image, pixels);
                checks.compare(QStringLiteral("checked box against the sidebar"), fill, groundAround(image, pixels));
                checks.compare(QStringLiteral("tick against its box"), strongestAgainst(image, pixels, fill), fill);
            }
            QVERIFY(boxes > 0);
        }

        QVERIFY2(checks.poor.isEmpty(), qPrintable(QStringLiteral("\n") + checks.poor.join(QLatin1Char('\n'))));
        if (scene == QLatin1String("sidebar"))
            return;

        // The ring of the first control Tab reaches.
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_COMPARE(visibleNamed(window, QStringLiteral("keyboardFocusRing")).size(), 1);
        waitForFrame(window);
        checks.border(QStringLiteral("focus ring"), window, visibleNamed(window, QStringLiteral("keyboardFocusRing")).first());

        QVERIFY2(checks.poor.isEmpty(), qPrintable(QStringLiteral("\n") + checks.poor.join(QLatin1Char('\n'))));
    }

    // "Clear weather cache" and "Turn off local weather" stay red and read on their buttons.
    void destructiveTitlesReadInRed_data()
    {
        QTest::addColumn<BrisvaneColorScheme>("scheme");
        QTest::newRow("light") << BrisvaneColorScheme::light;
        QTest::newRow("dark") << BrisvaneColorScheme::dark;
    }
    void destructiveTitlesReadInRed()
    {
        QFETCH(BrisvaneColorScheme, scheme);
        ViewHarness view(QStringLiteral("settings/views/"));
        setWindowPalette(view.window(), appearancePalette(scheme));
        QVERIFY(view.load(QStringLiteral("DestructiveButton.qml"),
                          {{QStringLiteral("text"), QStringLiteral("Turn off local weather")}}, QSize(240, 40)));
        view.settle();
        const QList<TextContrast> texts = measureTexts(view.window());
        QCOMPARE(texts.size(), 1);
        const TextContrast &title = texts.first();
        QVERIFY2(title.ratio >= colorContrast::kMinimumTextContrast,
                 qPrintable(QStringLiteral("%1:1, %2 on %3").arg(title.ratio).arg(title.color.name(), title.ground.name())));
        const int hue = title.color.hsvHue();
        QVERIFY2((hue <= 15 || hue >= 345) && title.color.hsvSaturationF() >= 0.3f, qPrintable(title.color.name()));
    }
};

QTEST_MAIN(TextContrastTest)
#include "tst_text_contrast.moc"

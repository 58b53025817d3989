// Moon emoji in a Qt Quick text come from the colour emoji font once the fallback is
// installed, as the application installs it: the glyph's pixels are coloured, not grey.
#include "platform/desktop/EmojiFontFallback.h"

#include <QFontInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

using namespace brisvane;

namespace {

// Pixels whose channels differ: anything drawn from a monochrome font in black is grey.
int colouredPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            count += spread > 40;
        }
    return count;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).lightness() < 100;
    return count;
}

} // namespace

class EmojiTextTest : public QObject
{
    Q_OBJECT

    std::optional<QString> m_family;

private Q_SLOTS:
    void initTestCase()
    {
        const auto resolved = [] {
            QStringList families;
            for (const QFont &font : {QGuiApplication::font(), QFont(QStringLiteral("monospace"))})
                families << QFontInfo(font).family().toLower();
            return families;
        };
        const QStringList before = resolved();
        m_family = emojiFonts::install();
        if (!m_family)
            QSKIP("No colour emoji font is installed (scripts/setup-deps installs fonts-noto-color-emoji)");
        // Text keeps its own font; only what that font lacks comes from the emoji font.
        QCOMPARE(resolved(), before);
        // A second install, as a second application scene makes, changes nothing.
        const QStringList substitutes = QFont::substitutes(QGuiApplication::font().family());
        QCOMPARE(emojiFonts::install(), m_family);
        QCOMPARE(QFont::substitutes(QGuiApplication::font().family()), substitutes);
    }

    void moonEmojiInColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fontFamily"); // empty: the application font
        QTest::newRow("full moon") << QStringLiteral("🌕 Full Cold Moon") << QString();
        QTest::newRow("new moon") << QStringLiteral("🌑 New Moon") << QString();
        QTest::newRow("with the emoji selector") << QStringLiteral("⚔️ Battle") << QString();
        QTest::newRow("in the monospace font") << QStringLiteral("🌕 Full Cold Moon") << QStringLiteral("monospace");
    }
    void moonEmojiInColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, fontFamily);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 420; height: 80; color: "white"; visible: true
                property alias text: label.text
                property alias family: label.font.family
                Text { id: label; objectName: "label"; x: 10; y: 10; color: "black"; font.pixelSize: 40 }
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        if (!fontFamily.isEmpty())
            window->setProperty("family", fontFamily);
        window->setProperty("text", text);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grabWindow();
        QVERIFY(!shot.isNull());

        auto *label = window->findChild<QQuickItem *>(QStringLiteral("label"));
        QVERIFY(label);
        // The first glyph is about one em wide; the words follow it.
        const QRect glyph(10, 10, 48, qCeil(label->height()));
        const QRect words(62, 10, qFloor(label->width()) - 52, qCeil(label->height()));
        QVERIFY2(colouredPixels(shot, glyph) > 200,
                 qPrintable(QStringLiteral("%1 coloured pixels").arg(colouredPixels(shot, glyph))));
        // The words stay in the text font: black on white, and drawn.
        QCOMPARE(colouredPixels(shot, words), 0);
        QVERIFY(darkPixels(shot, words) > 100);
    }
};

QTEST_MAIN(EmojiTextTest)
#include "tst_emoji_text.moc"

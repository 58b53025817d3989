// The application palette of each appearance, which every control, dialog and window is
// drawn from, and its following the effective appearance without mistaking itself for the
// desktop's.
#include "app/shell/AppearancePalette.h"
#include "app/shell/EffectiveAppearance.h"
#include "core/ColorContrast.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

using namespace brisvane;

Q_DECLARE_METATYPE(brisvane::BrisvaneColorScheme)
Q_DECLARE_METATYPE(QPalette::ColorRole)

class AppearancePaletteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textRolesReadOnTheirGrounds_data()
    {
        QTest::addColumn<BrisvaneColorScheme>("scheme");
        QTest::addColumn<QPalette::ColorRole>("text");
        QTest::addColumn<QPalette::ColorRole>("ground");
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase},      {QPalette::PlaceholderText, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},       {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::Link, QPalette::Base},
        };
        for (const auto scheme : {BrisvaneColorScheme::light, BrisvaneColorScheme::dark})
            for (const auto &[text, ground] : pairs)
                QTest::addRow("%s %d on %d", scheme == BrisvaneColorScheme::dark ? "dark" : "light", int(text), int(ground))
                    << scheme << text << ground;
    }

    void textRolesReadOnTheirGrounds()
    {
        QFETCH(BrisvaneColorScheme, scheme);
        QFETCH(QPalette::ColorRole, text);
        QFETCH(QPalette::ColorRole, ground);
        const QPalette palette = appearancePalette(scheme);
        // An unfocused window keeps its colours: offscreen and behind dialogs, most are.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const double ratio = colorContrast::contrastRatio(palette.color(group, text), palette.color(group, ground));
            QVERIFY2(ratio >= colorContrast::kMinimumTextContrast, qPrintable(QString::number(ratio)));
        }
    }

    void builtFromTheCalendarTheme()
    {
        for (const auto scheme : {BrisvaneColorScheme::light, BrisvaneColorScheme::dark}) {
            const QPalette palette = appearancePalette(scheme);
            QCOMPARE(palette.color(QPalette::Window), calendarTheme::background(scheme));
            QCOMPARE(palette.color(QPalette::Base), calendarTheme::cellBackground(scheme));
            // Read back as the appearance it was made for.
            QCOMPARE(schemeOfWindowColor(palette.color(QPalette::Window)), scheme);
            // Opaque roles: the style mixes shades from them.
            QCOMPARE(palette.color(QPalette::WindowText).alpha(), 255);
            // Disabled text is fainter than enabled text.
            QVERIFY(
                colorContrast::contrastRatio(palette.color(QPalette::Disabled, QPalette::Text), palette.color(QPalette::Base)) <
                colorContrast::contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)));
        }
    }

    // The application palette follows the appearance; once it is ours, the system
    // appearance is still the desktop's (offscreen: light), not read back from our palette.
    void theApplicationPaletteFollows()
    {
        EffectiveAppearance appearance;
        QCOMPARE(appearance.systemScheme(), BrisvaneColorScheme::light);
        ApplicationPalette follower(appearance);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), calendarTheme::background(BrisvaneColorScheme::light));

        appearance.setApplicationAppearance(BrisvaneColorScheme::dark);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), calendarTheme::background(BrisvaneColorScheme::dark));
        QCOMPARE(QGuiApplication::palette().color(QPalette::Text),
                 appearancePalette(BrisvaneColorScheme::dark).color(QPalette::Text));
        QCoreApplication::processEvents();
        QCOMPARE(appearance.systemScheme(), BrisvaneColorScheme::light);
        QVERIFY(appearance.isDark());

        // Back to the system's choice: light again.
        appearance.setApplicationAppearance(std::nullopt);
        QVERIFY(!appearance.isDark());
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), calendarTheme::background(BrisvaneColorScheme::light));
    }

    // Qt Quick windows keep a palette of their own: one shown later, and one already shown
    // when the appearance changes, take the appearance's.
    void quickWindowsFollow()
    {
        const auto windowText = [](QQuickWindow &w) {
            return w.property("palette").value<QObject *>()->property("windowText").value<QColor>();
        };
        const auto disabledText = [](QQuickWindow &w) {
            QObject *disabled = w.property("palette").value<QObject *>()->property("disabled").value<QObject *>();
            return disabled->property("text").value<QColor>();
        };
        const QPalette dark = appearancePalette(BrisvaneColorScheme::dark);
        const QPalette light = appearancePalette(BrisvaneColorScheme::light);
        EffectiveAppearance appearance;
        appearance.setApplicationAppearance(BrisvaneColorScheme::dark);
        ApplicationPalette follower(appearance);
        QQuickWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(windowText(window), dark.color(QPalette::WindowText));
        QCOMPARE(disabledText(window), dark.color(QPalette::Disabled, QPalette::Text));
        appearance.setApplicationAppearance(BrisvaneColorScheme::light);
        QCOMPARE(windowText(window), light.color(QPalette::WindowText));
        QCOMPARE(disabledText(window), light.color(QPalette::Disabled, QPalette::Text));
    }
};

QTEST_MAIN(AppearancePaletteTest)
#include "tst_appearance_palette.moc"

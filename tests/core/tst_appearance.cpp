/*
 * Pins the texts and colours of the appearance choices: which raw strings are accepted, the titles
 * and their order, and the greys used in light and dark. Raw strings and titles are separate sets,
 * and strings are matched exactly, so a near miss yields no value instead of a default.
 */
#include "core/BrisvaneAppearance.h"

#include <QTest>

using namespace brisvane;

class AppearanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appearanceChoices()
    {
        QCOMPARE(calendarAppearance::fromString(QStringLiteral("dark")), BrisvaneCalendarAppearance::dark);
        // Matching is case-sensitive, and an unknown or empty string gives an empty optional that
        // the caller must handle.
        for (const char *raw : {"Dark", "DARK", "", "System"})
            QVERIFY2(!calendarAppearance::fromString(QLatin1String(raw)), raw);
        QCOMPARE(calendarAppearance::colorScheme(BrisvaneCalendarAppearance::dark), BrisvaneColorScheme::dark);
        // The system choice names no scheme of its own, so the result is empty and must be checked
        // before use.
        QVERIFY(!calendarAppearance::colorScheme(BrisvaneCalendarAppearance::system));
        QStringList titles;
        for (auto a : calendarAppearance::allValues())
            titles.append(calendarAppearance::title(a));
        QCOMPARE(titles, (QStringList{"System", "Light", "Dark"}));
    }

    void fullMoonHues()
    {
        // Gold is the title and golden the raw string, so a title cannot be passed back in.
        QVERIFY(!fullMoonHue::fromString(QStringLiteral("gold")));
        QCOMPARE(fullMoonHue::fromString(QStringLiteral("golden")), BrisvaneFullMoonHue::golden);
        QStringList pairs;
        for (auto h : fullMoonHue::allValues())
            pairs.append(fullMoonHue::toString(h) + QLatin1Char('=') + fullMoonHue::title(h));
        // One list checks raw string, title and order together.
        QCOMPARE(pairs, (QStringList{"default=Default", "golden=Gold", "silver=Silver", "ethereal=Ethereal"}));
        // The default hue adds no tint: its light is fully transparent.
        QCOMPARE(fullMoonHue::lightColor(BrisvaneFullMoonHue::defaultHue).alpha(), 0);
        QCOMPARE(fullMoonHue::lightColor(BrisvaneFullMoonHue::silver), QColor::fromRgbF(0.66f, 0.82f, 1, 1));
    }

    void themeGreysFollowTheAppearance()
    {
        // Colours keep 16 bits a channel.
        const auto near = [](float a, float b) { return qAbs(a - b) < 1e-4f; };
        // One 16-bit step is about 0.000015, so a tolerance of 0.0001 absorbs the rounding and
        // still tells 0.135 from 0.16.
        QVERIFY(near(calendarTheme::background(BrisvaneColorScheme::dark).redF(), 0.16f));
        QVERIFY(near(calendarTheme::background(BrisvaneColorScheme::light).redF(), 0.98f));
        QVERIFY(near(calendarTheme::cellBackground(BrisvaneColorScheme::dark).redF(), 0.135f));
        QCOMPARE(calendarTheme::cellBackground(BrisvaneColorScheme::light), QColor(Qt::white));
        QVERIFY(calendarTheme::gridLine(BrisvaneColorScheme::light).alphaF() >
                calendarTheme::controlBackground(BrisvaneColorScheme::light).alphaF());
        QCOMPARE(calendarTheme::gridLine(BrisvaneColorScheme::dark).red(), 255);
    }
};

QTEST_GUILESS_MAIN(AppearanceTest)
#include "tst_appearance.moc"

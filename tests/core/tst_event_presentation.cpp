/*
 * Checks what an event shows as title and subtitle, and how moon data becomes marks and emoji. For
 * a holy_day event the first known tag yields a feast, whose title is built from the emoji that
 * leads the event title, the tag and the rune; without a feast the display title is used, then the
 * plain title. Moon marks are read from the title text, while a moon day takes its emoji from the
 * phase number. Each test builds its own values, so none depends on another.
 */
#include "core/BrisvaneFeastPresentation.h"
#include "core/BrisvaneProjection.h"

#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using brisvane::testing::makeEvent;

class EventPresentationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A dash means an absent value, so that an empty string can be tested as a value of its own.
    void feasts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("runeSymbol"); // "-" for no rune
        QTest::addColumn<QString>("displayTitle"); // "-" for none
        QTest::addColumn<QString>("presentationTitle");
        QTest::addColumn<QString>("subtitle"); // "-" for none
        QTest::addColumn<bool>("isFeast");

        // The tag winter names no feast and is passed over. The result joins three parts with
        // spaces: the tree from the event title, Jól from the tag, and the rune.
        QTest::newRow("Jól after another tag, with rune") << "holy_day" << QStringList{"winter", "Jól"} << "🌲 Jól"
                                                          << "ᛃ"
                                                          << "-"
                                                          << "🌲 Jól ᛃ"
                                                          << "Yule" << true;
        // A feast outranks the display title, so Display is set but not shown.
        QTest::newRow("Jól without rune") << "holy_day" << QStringList{"Jól"} << "🌲 Jól"
                                          << "-"
                                          << "Display"
                                          << "🌲 Jól"
                                          << "Yule" << true;
        // Ostara comes first in the tags and wins. Its subtitle is absent, so code that uses a
        // feast cannot count on one.
        QTest::newRow("first qualifying tag wins") << "holy_day" << QStringList{"Ostara", "Miðsumar"} << "🐣 Ostara"
                                                   << "-"
                                                   << "-"
                                                   << "🐣 Ostara"
                                                   << "-" << true;
        // The type fits but the tag does not, so there is no feast and the display title is used.
        QTest::newRow("unknown tags use the display title") << "holy_day" << QStringList{"feast"} << "🍂 Something"
                                                            << "-"
                                                            << "Shown"
                                                            << "Shown"
                                                            << "-" << false;
        QTest::newRow("unknown tags without display title") << "holy_day" << QStringList{} << "Plain"
                                                            << "-"
                                                            << "-"
                                                            << "Plain"
                                                            << "-" << false;
        // The tag alone is not enough: with type lunar, Jól makes no feast and the event title
        // stands.
        QTest::newRow("lunar with a feast tag") << "lunar" << QStringList{"Jól"} << "🌕 Full"
                                                << "-"
                                                << "-"
                                                << "🌕 Full"
                                                << "-" << false;
        QTest::newRow("letter first: no emoji") << "holy_day" << QStringList{"Haustblót"} << "Haustblót"
                                                << "-"
                                                << "-"
                                                << "Haustblót"
                                                << "Harvest Moon" << true;
        // Unicode gives digits the Emoji property, so a test on that property alone would take the
        // 1 for an emoji. The expected title is Vetrnætr, without the 1.
        QTest::newRow("digit first: no emoji") << "holy_day" << QStringList{"Vetrnætr"} << "1 Vetrnætr"
                                               << "-"
                                               << "-"
                                               << "Vetrnætr"
                                               << "Winter Nights" << true;
        // U+2744 is followed by the variation selector U+FE0F, which asks for emoji style. Both
        // code points must stay together in the result.
        QTest::newRow("symbol with VS16 is an emoji") << "holy_day" << QStringList{"Álfablót"} << "\u2744\ufe0f Álfablót"
                                                      << "-"
                                                      << "-"
                                                      << "\u2744\ufe0f Álfablót"
                                                      << "Ancestors Night" << true;
        // The rune exists here but its symbol is empty, and no trailing space may be left behind.
        QTest::newRow("empty rune symbol") << "holy_day" << QStringList{"Sigrblót"} << "⚔️ Sigrblót"
                                           << ""
                                           << "-"
                                           << "⚔️ Sigrblót"
                                           << "Victory Feast" << true;
        // An empty display title counts as set, so it hides Solstice instead of falling back to
        // it.
        QTest::newRow("empty display title is shown") << "solar" << QStringList{} << "Solstice"
                                                      << "-"
                                                      << ""
                                                      << ""
                                                      << "-" << false;
        // With no title there is no emoji to take, so the tag stands by itself, without a leading
        // space.
        QTest::newRow("empty title") << "holy_day" << QStringList{"Jól"} << ""
                                     << "-"
                                     << "-"
                                     << "Jól"
                                     << "Yule" << true;
    }

    void feasts()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, tags);
        QFETCH(QString, title);
        QFETCH(QString, runeSymbol);
        QFETCH(QString, displayTitle);
        QFETCH(QString, presentationTitle);
        QFETCH(QString, subtitle);
        QFETCH(bool, isFeast);

        BrisvaneEvent event = makeEvent(QStringLiteral("id"), type, QStringLiteral("2025-12-21"), title, tags);
        if (runeSymbol != QLatin1String("-"))
            event.rune = BrisvaneRune{runeSymbol, QStringLiteral("Jera"), {}, {}, {}};
        if (displayTitle != QLatin1String("-"))
            event.displayTitle = displayTitle;
        QCOMPARE(event.feastPresentation().has_value(), isFeast);
        QCOMPARE(event.presentationTitle(), presentationTitle);
        // value_or() turns a missing subtitle back into the dash of the data rows, so absence is
        // compared as well.
        QCOMPARE(event.presentationSubtitle().value_or(QStringLiteral("-")), subtitle);
        // The argument of primaryTitle() decides whether the rune is added, so without a rune
        // symbol both calls must agree. Rows without a feast skip this check.
        if (const auto feast = event.feastPresentation(); feast && !feast->runeSymbol)
            QCOMPARE(feast->primaryTitle(true), feast->primaryTitle(false));
    }

    void feastPresentationFields()
    {
        BrisvaneEvent event = makeEvent(QStringLiteral("id"), QStringLiteral("holy_day"), QStringLiteral("2025-12-21"),
                                        QStringLiteral("🌲 Jól"), {QStringLiteral("x"), QStringLiteral("Jól")});
        event.rune = BrisvaneRune{QStringLiteral("ᛃ"), {}, {}, {}, {}};
        // The fields are, in order, the tag, the English name, the emoji and the rune symbol. An
        // empty optional does not equal a value, so the comparison below also fails if no feast is
        // found.
        const BrisvaneFeastPresentation expected{QStringLiteral("Jól"), QStringLiteral("Yule"), QStringLiteral("🌲"),
                                                 QStringLiteral("ᛃ")};
        QCOMPARE(event.feastPresentation(), expected);
        // The rune is present in the value but left out when the argument is false.
        QCOMPARE(expected.primaryTitle(false), QStringLiteral("🌲 Jól"));
    }

    void moonMarks()
    {
        // The type is celestial, not lunar, and the date is empty: the marks need neither, just
        // the title.
        const auto e = [](const QString &title) { return makeEvent({}, QStringLiteral("celestial"), {}, title); };
        QVERIFY(e(QStringLiteral("Bright moon 🌕")).isFullMoon());
        QVERIFY(!e(QStringLiteral("Bright moon 🌕")).isNewMoon());
        // The two marks are found independently, so a title with both symbols is full and new at
        // once. Callers cannot treat them as exclusive.
        QVERIFY(e(QStringLiteral("🌕🌑")).isFullMoon() && e(QStringLiteral("🌕🌑")).isNewMoon());
    }

    // The emoji in the valid rows fit rounding the phase to the nearest eighth, halves upwards:
    // 0.4 * 8 = 3.2 gives step 3, waxing gibbous; 0.8125 * 8 = 6.5 gives 7, waning crescent;
    // 0.9375 * 8 = 7.5 gives 8, which wraps to 0, new.
    void moonDays_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("illumination");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("emoji");
        // The text d is no date, yet the row is valid: isValid() needs the date to be non-empty
        // and does not parse it.
        QTest::newRow("new") << "d" << 0.0 << 0.0 << true << "🌑";
        QTest::newRow("just past new") << "d" << 0.0625 << 0.1 << true << "🌒";
        QTest::newRow("first quarter") << "d" << 0.25 << 0.5 << true << "🌓";
        QTest::newRow("waxing gibbous") << "d" << 0.4 << 0.9 << true << "🌔";
        QTest::newRow("full") << "d" << 0.5 << 1.0 << true << "🌕";
        QTest::newRow("waning gibbous") << "d" << 0.6 << 0.9 << true << "🌖";
        QTest::newRow("last quarter") << "d" << 0.75 << 0.5 << true << "🌗";
        QTest::newRow("waning crescent") << "d" << 0.8125 << 0.2 << true << "🌘";
        QTest::newRow("back to new") << "d" << 0.9375 << 0.0 << true << "🌑";
        // Both ends of the phase range are valid, and 1 closes the cycle at new moon again.
        QTest::newRow("one") << "d" << 1.0 << 1.0 << true << "🌑";
        QTest::newRow("empty date") << "" << 0.5 << 1.0 << false << "🌕";
        QTest::newRow("phase past one") << "d" << 1.0000001 << 0.5 << false << "🌑";
        // A negative phase is not wrapped round: -0.2 taken as 0.8 would give 6.4, step 6, the
        // last quarter, but new moon is expected.
        QTest::newRow("negative phase") << "d" << -0.2 << 0.5 << false << "🌑";
        // NaN in the illumination makes the day invalid but leaves the emoji, which follows the
        // phase.
        QTest::newRow("illumination nan") << "d" << 0.5 << qQNaN() << false << "🌕";
        // Converting NaN to an integer is undefined in C++, so the phase has to be checked before
        // it becomes a step; new moon is the expected fallback.
        QTest::newRow("phase nan") << "d" << qQNaN() << 0.5 << false << "🌑";
    }

    void moonDays()
    {
        QFETCH(QString, date);
        QFETCH(double, phase);
        QFETCH(double, illumination);
        QFETCH(bool, valid);
        QFETCH(QString, emoji);
        const BrisvaneMoonDay day{date, phase, illumination};
        // phaseEmoji() is compared for invalid days too, so it must return a symbol whatever
        // isValid() says.
        QCOMPARE(day.isValid(), valid);
        QCOMPARE(day.phaseEmoji(), emoji);
    }
};

QTEST_GUILESS_MAIN(EventPresentationTest)
#include "tst_event_presentation.moc"

// The generated baseline as the application reads it: accepted, and a whole lunation
// with its moon and its moon days around every day of the span.

#include "ProjectionGenerator.h"

#include "core/BrisvaneCycle.h"
#include "core/BrisvaneFeastPresentation.h"
#include "core/BrisvaneProjection.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>
#include <QTimeZone>

using namespace brisvane;

class TstBaselineReader : public QObject
{
    Q_OBJECT

    std::optional<BrisvaneProjection> projection;

private slots:
    void initTestCase()
    {
        auto read = decodeProjection(projection::generateProjection({2000, 1, 1}, {2050, 12, 31}));
        QVERIFY(read.ok());
        projection = read.value();
    }

    void isAccepted()
    {
        QVERIFY(projection->hasExpectedSchema());
        QVERIFY(projection->runicScript().has_value());
        QCOMPARE(projection->runicScript()->weekdays.size(), 7);
    }

    void everyDayHasACompleteLunation()
    {
        const QDate first(2000, 1, 1);
        const QDate last(2050, 12, 31);
        int checked = 0;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            // Late in the day, so the day, not the instant's hour, decides.
            const Instant at = fromDateTime(QDateTime(day, QTime(23, 30), QTimeZone::utc()));
            QVERIFY2(projection->containsCompleteCycle(at), qPrintable(day.toString(Qt::ISODate)));
            ++checked;
        }
        QCOMPARE(checked, 18628);
    }

    void lunationsCarryTheirNamesAndNumbers()
    {
        // The example lunation: opened by the new moon of 29 January 2025.
        const auto cycle =
            BrisvaneCycle::make(*projection, fromDateTime(QDateTime(QDate(2025, 2, 10), QTime(23, 30), QTimeZone::utc())));
        QVERIFY(cycle.has_value());
        QCOMPARE(cycle->startDate, QStringLiteral("2025-01-29"));
        QCOMPARE(cycle->nextNewMoonDate, QStringLiteral("2025-02-28"));
        QCOMPARE(cycle->moonNumber, 2);
        QCOMPARE(cycle->moonName, QStringLiteral("Snow Moon"));
        QCOMPARE(cycle->currentDay, 13);
        QCOMPARE(cycle->leadingWeekdays, 2);
        // Full moon of 12 February 2025 at 13:53 UTC.
        const auto &full = cycle->days.at(14);
        QCOMPARE(full.date, QStringLiteral("2025-02-12"));
        QVERIFY(std::abs(*full.phaseFraction - 0.5) < 0.02);
        QVERIFY(std::any_of(full.events.begin(), full.events.end(), [](const BrisvaneEvent &e) { return e.isFullMoon(); }));
    }

    void feastsPresentAsFeasts()
    {
        int feasts = 0;
        for (const auto &e : projection->events()) {
            if (e.type != QLatin1String("holy_day"))
                continue;
            const auto presentation = e.feastPresentation();
            QVERIFY2(presentation && presentation->emoji && presentation->runeSymbol, qPrintable(e.id));
            ++feasts;
        }
        QCOMPARE(feasts, 51 * 7);
    }
};

QTEST_GUILESS_MAIN(TstBaselineReader)
#include "tst_baseline_reader.moc"

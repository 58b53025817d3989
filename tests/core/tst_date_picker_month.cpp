// The date picker's month grid: whole weeks from the week start, today in the picker's zone
// (the machine's zone is another one here), and the bounds on what may be chosen.
#include "core/DatePickerMonth.h"
#include "core/DatePickerTexts.h"
#include "core/DayKeys.h"

#include <QTest>

using namespace brisvane;

namespace {

const QTimeZone kUtc = QTimeZone::utc();

// The default now is noon UTC on 12 June 2025, so tests that count from today without giving their
// own instant depend on that date. showMonth() runs after construction, so the grid shows the
// asked month and not the one that holds now.
DatePickerMonth shown(QDate month, Qt::DayOfWeek weekStart = Qt::Monday, const QTimeZone &zone = kUtc,
                      Instant now = utc::instant(2025, 6, 12, 12))
{
    DatePickerMonth picker(zone, weekStart, now);
    picker.showMonth(month);
    return picker;
}

// keep is a plain function pointer, so the lambdas passed in must capture nothing. Grid order is
// kept, which lets callers read first() and last() as the earliest and latest match; neither may
// be called on an empty result.
QList<QDate> datesOf(const QList<DatePickerDay> &days, bool (*keep)(const DatePickerDay &))
{
    QList<QDate> out;
    for (const DatePickerDay &d : days)
        if (keep(d))
            out.append(d.date);
    return out;
}

} // namespace

class DatePickerMonthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // weekStart holds a Qt::DayOfWeek as a number, 1 for Monday to 7 for Sunday. firstCell is the
    // last such weekday on or before the 1st: from Sunday 1 June 2025 a Monday start goes back six
    // days to 26 May, a Saturday start one day to 31 May.
    void grid_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<int>("daysInMonth");
        // June 2025 begins on a Sunday.
        QTest::newRow("starts on the week start") << "UTC" << QDate(2025, 6, 1) << 7 << QDate(2025, 6, 1) << 30;
        QTest::newRow("Monday start") << "UTC" << QDate(2025, 6, 1) << 1 << QDate(2025, 5, 26) << 30;
        QTest::newRow("Saturday start") << "UTC" << QDate(2025, 6, 1) << 6 << QDate(2025, 5, 31) << 30;
        QTest::newRow("leap February") << "UTC" << QDate(2024, 2, 1) << 1 << QDate(2024, 1, 29) << 29;
        // The month fills exactly four weeks, yet grid() still expects rows times columns cells,
        // so the remaining rows must run on into March.
        QTest::newRow("February of four whole weeks") << "UTC" << QDate(2026, 2, 1) << 7 << QDate(2026, 2, 1) << 28;
        QTest::newRow("century without a leap day") << "UTC" << QDate(2100, 2, 1) << 1 << QDate(2100, 2, 1) << 28;
        // From here the months hold a 23-hour day, a 25-hour day and a missing day (30 December
        // 2011 in Apia). The grid counts calendar dates, so that December still has 31 cells.
        QTest::newRow("spring change, Oslo") << "Europe/Oslo" << QDate(2025, 3, 1) << 1 << QDate(2025, 2, 24) << 31;
        QTest::newRow("autumn change, New York") << "America/New_York" << QDate(2025, 11, 1) << 7 << QDate(2025, 10, 26) << 30;
        QTest::newRow("the day Apia skipped") << "Pacific/Apia" << QDate(2011, 12, 1) << 1 << QDate(2011, 11, 28) << 31;
    }

    void grid()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, month);
        QFETCH(int, weekStart);
        QFETCH(QDate, firstCell);
        QFETCH(int, daysInMonth);
        const auto days = shown(month, static_cast<Qt::DayOfWeek>(weekStart), QTimeZone(zone.toUtf8())).days();
        QCOMPARE(days.size(), DatePickerMonth::rows * DatePickerMonth::columns);
        QCOMPARE(days.first().date, firstCell);
        QCOMPARE(days.first().date.dayOfWeek(), weekStart);
        // Each date once, one after another, whatever the clock does that day.
        for (qsizetype i = 1; i < days.size(); ++i)
            QCOMPARE(days[i].date, days[i - 1].date.addDays(1));
        const QList<QDate> inMonth = datesOf(days, [](const DatePickerDay &d) { return d.inMonth; });
        // The count is checked before first() and last() are read: a failed QCOMPARE returns from
        // the slot, so an empty list does not reach them.
        QCOMPARE(inMonth.size(), daysInMonth);
        QCOMPARE(inMonth.first(), month);
        QCOMPARE(inMonth.last(), month.addDays(daysInMonth - 1));
        QVERIFY(firstCell.daysTo(month) < DatePickerMonth::columns); // the first row holds the 1st
    }

    void todayIsThePickersZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<QDate>("today");
        // One instant gives three dates: 10:30 UTC is 00:30 on the 13th at UTC+14 in Kiritimati
        // and 23:30 on the 11th at UTC-11 in Pago Pago.
        const Instant instant = utc::instant(2025, 6, 12, 10, 30);
        QTest::newRow("UTC") << "UTC" << instant << QDate(2025, 6, 12);
        QTest::newRow("already tomorrow") << "Pacific/Kiritimati" << instant << QDate(2025, 6, 13);
        QTest::newRow("still yesterday") << "Pacific/Pago_Pago" << instant << QDate(2025, 6, 11);
        // 00:30 of the day after the 23-hour day; 23:30 on the 25-hour day.
        QTest::newRow("after spring change") << "Europe/Oslo" << utc::instant(2025, 3, 30, 22, 30) << QDate(2025, 3, 31);
        QTest::newRow("late on autumn change") << "America/New_York" << utc::instant(2025, 11, 3, 4, 30) << QDate(2025, 11, 2);
    }

    void todayIsThePickersZone()
    {
        QFETCH(QString, zone);
        QFETCH(Instant, now);
        QFETCH(QDate, today);
        // There is no showMonth() here: the constructor itself must open on the month of today,
        // held as its first day.
        DatePickerMonth picker(QTimeZone(zone.toUtf8()), Qt::Monday, now);
        QCOMPARE(picker.today(), today);
        QCOMPARE(picker.shownMonth(), QDate(today.year(), today.month(), 1));
        // Comparing with a one-element list also fails if a second cell carries the mark or if
        // none does.
        QCOMPARE(datesOf(picker.days(), [](const DatePickerDay &d) { return d.today; }), QList<QDate>{today});

        // Adding a fixed number of seconds reaches the same wall-clock time on the next date
        // because no row has a clock change in the day after its instant. Keep that in mind when
        // adding rows.
        picker.setNow(now + Seconds(kSecondsPerDay));
        QCOMPARE(picker.today(), today.addDays(1));
    }

    // Steps cross the year both ways: January 2025 back to December 2024, then two forward to
    // February. With no bounds set, both directions stay open.
    void stepsBetweenMonths()
    {
        DatePickerMonth picker = shown(QDate(2025, 1, 1));
        picker.showPreviousMonth();
        QCOMPARE(picker.shownMonth(), QDate(2024, 12, 1));
        picker.showNextMonth();
        picker.showNextMonth();
        QCOMPARE(picker.shownMonth(), QDate(2025, 2, 1));
        QVERIFY(picker.canShowPreviousMonth() && picker.canShowNextMonth());
    }

    void selectionMovesByDaysAndShowsItsMonth()
    {
        // January is shown while today lies in June, so the first move must bring the shown month
        // along with the selection.
        DatePickerMonth picker = shown(QDate(2025, 1, 1));
        // Nothing selected: the first step starts from today.
        picker.moveSelection(1);
        QCOMPARE(picker.selected(), QDate(2025, 6, 13));
        QCOMPARE(picker.shownMonth(), QDate(2025, 6, 1));
        // 31 January plus one day is 1 February, and seven days back from there is 25 January, so
        // the shown month has to change both times.
        picker.select(QDate(2024, 1, 31));
        picker.moveSelection(1);
        QCOMPARE(picker.selected(), QDate(2024, 2, 1));
        QCOMPARE(picker.shownMonth(), QDate(2024, 2, 1));
        picker.moveSelection(-7);
        QCOMPARE(picker.selected(), QDate(2024, 1, 25));
        QCOMPARE(datesOf(picker.days(), [](const DatePickerDay &d) { return d.selected; }), QList<QDate>{QDate(2024, 1, 25)});
        // A null date clears the selection but leaves the shown month alone, so the grid does not
        // jump.
        picker.select(QDate());
        QVERIFY(!picker.selected().isValid());
        QCOMPARE(picker.shownMonth(), QDate(2024, 1, 1));
    }

    // choose() returns the date it accepted, or nothing when it refuses. 3 July can be reached
    // from June because the grid with a Monday start begins on 26 May, 38 days earlier.
    void choosingADay()
    {
        DatePickerMonth picker = shown(QDate(2025, 6, 1));
        // A day of the next month in the last row: chosen, and its month shown.
        QCOMPARE(picker.choose(QDate(2025, 7, 3)), std::optional(QDate(2025, 7, 3)));
        QCOMPARE(picker.selected(), QDate(2025, 7, 3));
        QCOMPARE(picker.shownMonth(), QDate(2025, 7, 1));
        QCOMPARE(picker.choose(QDate()), std::nullopt);
    }

    // Both bounds are inclusive. A neighbouring month can be shown when it holds an allowed day,
    // so with 10 June to 5 July, May is closed and July open.
    void bounds()
    {
        DatePickerMonth picker = shown(QDate(2025, 6, 1));
        picker.select(QDate(2025, 6, 12));
        picker.setBounds(QDate(2025, 6, 10), QDate(2025, 7, 5));
        QVERIFY(!picker.canShowPreviousMonth());
        QVERIFY(picker.canShowNextMonth());
        // enabled follows the bounds and not inMonth, so the July days in June's grid count too.
        const auto allowed = datesOf(picker.days(), [](const DatePickerDay &d) { return d.enabled; });
        QCOMPARE(allowed.first(), QDate(2025, 6, 10));
        QCOMPARE(allowed.last(), QDate(2025, 7, 5));

        // choose() refuses a day outside the bounds and keeps the old selection, while
        // moveSelection() stops at the nearest bound: 12 June less 7 days is 5 June, held at 10
        // June; 40 days on from there is 20 July, held at 5 July.
        QCOMPARE(picker.choose(QDate(2025, 6, 9)), std::nullopt);
        QCOMPARE(picker.selected(), QDate(2025, 6, 12));
        picker.moveSelection(-7);
        QCOMPARE(picker.selected(), QDate(2025, 6, 10));
        picker.moveSelection(40);
        QCOMPARE(picker.selected(), QDate(2025, 7, 5));
        QVERIFY(!picker.canShowNextMonth());
        // At the last open month the step does nothing, so the shown month stays July.
        picker.showNextMonth();
        QCOMPARE(picker.shownMonth(), QDate(2025, 7, 1));

        // Narrowing the bounds brings the selection in; an open side allows any day.
        picker.setBounds(QDate(), QDate(2025, 6, 20));
        QCOMPARE(picker.selected(), QDate(2025, 6, 20));
        QVERIFY(picker.canShowPreviousMonth());
        QVERIFY(picker.allows(QDate(1900, 1, 1)));
    }

    // initials are the weekday letters joined, starting at weekStart. The German row starts on
    // Saturday, which is not that locale's own week start, so the order must come from the
    // argument and the letters from the locale.
    void texts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initials");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << 7 << "Jun 12, 2025"
                               << "June 2025"
                               << "SMTWTFS";
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << 1 << "12 Jun 2025"
                               << "June 2025"
                               << "MTWTFSS";
        QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany) << 6 << "12.06.2025"
                            << "Juni 2025"
                            << "SSMDMDF";
    }

    void texts()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, weekStart);
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(QString, initials);
        QCOMPARE(datePickerFieldText(QDate(2025, 6, 12), locale), field);
        QCOMPARE(datePickerMonthTitle(QDate(2025, 6, 1), locale), title);
        QCOMPARE(datePickerWeekdayInitials(static_cast<Qt::DayOfWeek>(weekStart), locale).join(QString()), initials);
        // A null date gives an empty field text.
        QCOMPARE(datePickerFieldText(QDate(), locale), QString());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp; without it the
// meta-object that lists the test slots would be missing.
QTEST_GUILESS_MAIN(DatePickerMonthTest)
#include "tst_date_picker_month.moc"

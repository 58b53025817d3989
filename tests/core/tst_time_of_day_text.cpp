/*
 * Checks that times of day are shown without seconds but otherwise in the locale's own way. The
 * tests go from the format string, through finished text for chosen locales and a sweep over the
 * locales Qt knows, to instants placed in a calendar's time zone. The expected texts rest on Qt's
 * locale data, so a change there can alter them.
 */
#include "core/TimeOfDayText.h"

#include <QTest>

using namespace brisvane;

class TimeOfDayTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The seconds go together with the separator before them: "HH:mm:ss" becomes "HH:mm". When
    // they come first, the separator after them goes instead, as in "ss:HH:mm".
    void formatsLoseTheirSeconds_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("C") << "HH:mm:ss" << "HH:mm";
        QTest::newRow("none to lose") << "h:mm AP" << "h:mm AP";
        QTest::newRow("before the day half") << "h:mm:ss AP t" << "h:mm AP t";
        QTest::newRow("day half first") << "AP h:mm:ss" << "AP h:mm";
        QTest::newRow("dots") << "H.mm.ss t" << "H.mm t";
        QTest::newRow("fractions") << "HH:mm:ss.zzz" << "HH:mm";
        // Hours and minutes are followed by units of their own here, so 秒 belongs to the seconds
        // and goes with them. The next row has the same pattern with quoted units.
        QTest::newRow("units after each field") << "H時mm分ss秒 t" << "H時mm分 t";
        QTest::newRow("quoted units") << "HH 'h' mm 'min' ss 's' t" << "HH 'h' mm 'min' t";
        // The quoted text follows the seconds, as in the row above, but hours and minutes have no
        // units. It therefore belongs to the whole time and must stay.
        QTest::newRow("a unit of the whole time stays") << "H:mm:ss 'ч'. t" << "H:mm 'ч'. t";
        QTest::newRow("quoted text before") << "'Klock' H.mm:ss (t)" << "'Klock' H.mm (t)";
        // A doubled quote inside quoted text stands for one quote character and does not end the
        // quotation.
        QTest::newRow("quoted quote") << "HH:mm:ss 'o''clock'" << "HH:mm 'o''clock'";
        QTest::newRow("seconds first") << "ss:HH:mm" << "HH:mm";
        // clang-format on
    }

    void formatsLoseTheirSeconds()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(timeFormatWithoutSeconds(format), expected);
    }

    // Half past one in the afternoon and five past nine in the morning, each locale's way.
    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("afternoon");
        QTest::addColumn<QString>("morning");
        // clang-format off
        QTest::newRow("C") << "C" << "13:30" << "09:05";
        QTest::newRow("en_US") << "en_US" << "1:30 PM" << "9:05 AM";
        QTest::newRow("en_GB") << "en_GB" << "13:30" << "09:05";
        QTest::newRow("de_DE") << "de_DE" << "13:30" << "09:05";
        QTest::newRow("ja_JP") << "ja_JP" << "13:30" << "9:05";
        QTest::newRow("fr_CA") << "fr_CA" << "13 h 30" << "09 h 05";
        QTest::newRow("fi_FI") << "fi_FI" << "13.30" << "9.05";
        QTest::newRow("ko_KR") << "ko_KR" << "오후 1:30" << "오전 9:05";
        // clang-format on
    }

    void locales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, afternoon);
        QFETCH(QString, morning);
        QCOMPARE(timeOfDayText(QTime(13, 30, 45), QLocale(locale)), afternoon);
        // The seconds are cut off, not rounded: 9:05:59 stays 9:05.
        QCOMPARE(timeOfDayText(QTime(9, 5, 59), QLocale(locale)), morning);
    }

    // Whatever the locale: no seconds, and its own 12- or 24-hour clock.
    void everyLocaleKeepsItsClock()
    {
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // Without this, an empty list would let the loop pass with nothing checked.
        QVERIFY(locales.size() > 100);
        for (const QLocale &locale : locales) {
            const QString original = locale.timeFormat(QLocale::ShortFormat);
            const QString format = shortTimeFormat(locale);
            QVERIFY2(!format.contains(u's') && !format.contains(u'z'), qPrintable(locale.name() + u' ' + format));
            // Compared with the locale's own format instead of a fixed one, so either clock passes
            // as long as removing the seconds did not change it.
            QVERIFY2(format.contains(u'h') == original.contains(u'h'), qPrintable(locale.name() + u' ' + format));
            QVERIFY2(format.contains(u'm'), qPrintable(locale.name() + u' ' + format));
            // 47 cannot be mistaken for a part of 13:30 or 1:30. Formatting it through the locale
            // also finds it where other digits are in use.
            QVERIFY2(!timeOfDayText(QTime(13, 30, 47), locale).contains(locale.toString(47)), qPrintable(locale.name()));
        }
    }

    void instantsInTheCalendarsZone()
    {
        const QTimeZone newYork("America/New_York");
        // New York is still on winter time on 5 March, five hours behind UTC, so 15:00 becomes
        // 10:00. The 12.5 seconds must vanish from the text.
        const Instant t = utc::instant(2024, 3, 5, 15, 0) + Seconds(12.5); // 10:00:12 in New York
        QCOMPARE(timeOfDayText(t, CivilCalendar(newYork, QLocale::c())), QStringLiteral("10:00"));
        QCOMPARE(timeOfDayText(t, CivilCalendar(QTimeZone::utc(), QLocale(QStringLiteral("en_US")))), QStringLiteral("3:00 PM"));
        // An infinite instant falls on no calendar day, and the answer is an empty string.
        QCOMPARE(timeOfDayText(Instant(Seconds(std::numeric_limits<double>::infinity())), CivilCalendar::utc()), QString());

        const DateTimeText us(CivilCalendar(newYork, QLocale(QStringLiteral("en_US"))));
        QCOMPARE(us.time(t), QStringLiteral("10:00 AM"));
        QCOMPARE(us.mediumDateTime(t), QStringLiteral("Mar 5, 2024, 10:00 AM"));
        const DateTimeText german(CivilCalendar(newYork, QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(german.mediumDateTime(t), QStringLiteral("05.03.2024, 10:00"));
        const DateTimeText posix(CivilCalendar(newYork, QLocale::c()));
        // Compares the end alone, so the test does not depend on how the C locale writes the date.
        QVERIFY2(posix.mediumDateTime(t).endsWith(QStringLiteral(" 10:00")), qPrintable(posix.mediumDateTime(t)));
    }
};

QTEST_GUILESS_MAIN(TimeOfDayTextTest)
#include "tst_time_of_day_text.moc"

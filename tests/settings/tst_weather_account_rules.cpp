// The Weather, Account and AI access rules: temperatures, the cache line, the moon milestone,
// the feed rows and their copied state, the account rows and the key status.

#include "core/DayKeys.h"
#include "settings/AIAccessRules.h"
#include "settings/AccountTabRules.h"
#include "settings/WeatherTabRules.h"

#include <QTest>
#include <QTimeZone>
#include <limits>

using namespace brisvane;

namespace {

// Moon events are known by the moon in their title.
BrisvaneEvent moonEvent(const QString &id, const QString &start, const QString &title)
{
    // Only id, start and title are set; the other fields keep their defaults, so the moon rules
    // can go by these three alone.
    BrisvaneEvent event;
    event.id = id;
    event.start = start;
    event.title = title;
    return event;
}

} // namespace

// A slot with a _data partner runs once per row of that table; the others run once. The calls are
// plain functions of their arguments, so the slots share no state and need no application object.
class TstWeatherAccountRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void temperatureText_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("text");
        // Halves round away from zero: 2.5 gives 3 and, in the next row, -0.5 gives -1 rather than
        // 0.
        QTest::newRow("half up") << 2.5 << "3°";
        QTest::newRow("half away from zero") << -0.5 << "-1°";
        // -0.4 rounds to negative zero, and its sign must not reach the text.
        QTest::newRow("no minus before zero") << -0.4 << "0°";
        QTest::newRow("whole") << 17.0 << "17°";
        // This row and the next bracket the range by the rounded value: -999.4 becomes -999 and is
        // still shown, while 999.5 would become 1000 and gives the dash.
        QTest::newRow("at the limit") << -999.4 << "-999°";
        QTest::newRow("past the limit") << 999.5 << "–";
        // No integer type holds 1e300, so the range has to be checked before any conversion to an
        // integer.
        QTest::newRow("beyond any integer") << 1e300 << "–";
        // NaN makes every ordered comparison false, so a test such as "greater than the limit"
        // would not catch it; it needs the dash as well.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "–";
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "–";
    }
    void temperatureText()
    {
        QFETCH(double, celsius);
        QFETCH(QString, text);
        QCOMPARE(weatherTab::temperatureText(celsius), text);
    }

    void statusRowsAndHours()
    {
        // The first flag decides whether there is a line at all: without it the text is empty even
        // though the second, the stale flag, is set. With it, the second flag only picks the
        // wording.
        QCOMPARE(weatherTab::cacheLine(false, true), QString());
        QCOMPARE(weatherTab::cacheLine(true, true), QStringLiteral("Saved forecast · stale cache"));
        QCOMPARE(weatherTab::cacheLine(true, false), QStringLiteral("Forecast available"));
        QCOMPARE(weatherTab::refreshButtonText(false), QStringLiteral("Use local atmosphere"));
        QCOMPARE(weatherTab::refreshButtonText(true), QStringLiteral("Refresh local atmosphere"));
        QCOMPARE(weatherTab::shownHourCount(0), 0);
        QCOMPARE(weatherTab::shownHourCount(3), 3);
        // Counts up to 8 pass through unchanged and larger ones are cut to 8, so 20 hours show 8
        // cells.
        QCOMPARE(weatherTab::shownHourCount(20), 8);
    }

    void moonMilestone()
    {
        const Instant midnight = *parseDay(u"2026-06-11");
        // The order matters, since the first match wins. The first entry has a moon title but no
        // readable day, the second has the full moon's day but no moon, and only the last two can
        // qualify.
        const QList<BrisvaneEvent> events{
            moonEvent("bad", "not a day", "🌕 Full Moon"),
            moonEvent("festival", "2026-06-10", "Midsummer"),
            moonEvent("full", "2026-06-10", "🌕 Full Moon"),
            moonEvent("new", "2026-06-11", "🌑 New Moon"),
        };
        // Checks the fixture itself: if these titles were not read as moons, the later results
        // would say nothing about the time rule.
        QVERIFY(events[2].isFullMoon() && events[3].isNewMoon());
        // A day before midnight, the bound included: the first qualifying event in order wins.
        auto found = weatherTab::moonMilestone(events, midnight);
        QVERIFY(found);
        QCOMPARE(found->id, QStringLiteral("full"));
        // One second past the full moon's reach leaves only the new moon.
        found = weatherTab::moonMilestone(events, midnight + Seconds(1));
        QVERIFY(found);
        QCOMPARE(found->id, QStringLiteral("new"));
        // The new moon starts at midnight and stays for one day, 86400 seconds, so one second more
        // leaves no event.
        QVERIFY(!weatherTab::moonMilestone(events, midnight + Seconds(86401)));
        // An unreadable day and an event without a moon are both passed over, and the result is
        // then empty.
        QVERIFY(!weatherTab::moonMilestone({events[0], events[1]}, midnight));
    }

    void sourcesAndConsent()
    {
        QStringList titles;
        QStringList paths;
        for (const auto &link : weatherTab::sourceLinks()) {
            titles << link.title;
            paths << link.url.path();
            // Scheme, path and title are pinned for each link; the host is not compared.
            QCOMPARE(link.url.scheme(), QStringLiteral("https"));
        }
        QCOMPARE(titles, (QStringList{"Weather data by MET Norway", "MET Weather API terms", "Creative Commons BY 4.0"}));
        QCOMPARE(paths, (QStringList{"/", "/doc/TermsOfService.html", "/licenses/by/4.0/"}));

        // Both an unanswered and a denied permission bring up the app's own question; authorized,
        // restricted and unavailable do not.
        QVERIFY(weatherTab::asksForLocationConsent(LocationAuthorization::notDetermined));
        QVERIFY(weatherTab::asksForLocationConsent(LocationAuthorization::denied));
        QVERIFY(!weatherTab::asksForLocationConsent(LocationAuthorization::authorized));
        QVERIFY(!weatherTab::asksForLocationConsent(LocationAuthorization::restricted));
        QVERIFY(!weatherTab::asksForLocationConsent(LocationAuthorization::unavailable));
    }

    void feedRows()
    {
        using accountTab::FeedRow;
        // Rows come in a fixed order of events, weather, combined, whatever addresses are present.
        QCOMPARE(accountTab::feedRows("e", "w", "c"),
                 (QList<FeedRow>{{"events", "Brisvane Events", "e"},
                                 {"weather", "MET Norway Weather", "w"},
                                 {"combined", "Events + Weather", "c"}}));
        // An absent address drops its own row only; the weather row keeps its key and title
        // without its neighbours.
        QCOMPARE(accountTab::feedRows(std::nullopt, "w", std::nullopt), (QList<FeedRow>{{"weather", "MET Norway Weather", "w"}}));
        QVERIFY(accountTab::feedRows(std::nullopt, std::nullopt, std::nullopt).isEmpty());
    }

    void copiedState()
    {
        const accountTab::FeedRow events{"events", "Brisvane Events", "https://example.org/cal/a.ics"};
        const accountTab::FeedRow combined{"combined", "Events + Weather", "https://example.org/cal/c.ics"};
        // The mark ties together the row key, the account and the address, so a later change to
        // one of them ends the match without anything having to clear the mark.
        const QString mark = accountTab::copiedMark(events.key, "sub-1", events.address);
        QVERIFY(accountTab::readsCopied(mark, events, "sub-1"));
        QVERIFY(!accountTab::readsCopied(mark, combined, "sub-1"));
        // Another account, or a new address for the row, is no longer the copy.
        QVERIFY(!accountTab::readsCopied(mark, events, "sub-2"));
        QVERIFY(!accountTab::readsCopied(mark, {"events", "Brisvane Events", "https://example.org/cal/b.ics"}, "sub-1"));
        // An empty mark, as before the first copy, matches no row.
        QVERIFY(!accountTab::readsCopied(QString(), events, "sub-1"));
        QCOMPARE(accountTab::copyButtonText(true), QStringLiteral("Copied"));
        QCOMPARE(accountTab::copyButtonText(false), QStringLiteral("Copy"));
    }

    void accountRows_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("signInButton");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QString>("shownError");
        // The first three values are the input and the last three the expected rows, in the order
        // of the columns above.
        QTest::newRow("signed out, idle") << false << false << "" << true << false << "";
        // The sign-in button stays while signing in, with the progress beside it.
        QTest::newRow("signing in") << false << true << "" << true << true << "";
        QTest::newRow("sign-in failed") << false << false << "Refused." << true << false << "Refused.";
        // Progress belongs to signing in only: busy counts while signed out and is ignored once
        // signed in. An error shows in both states.
        QTest::newRow("signed in, busy hides progress") << true << true << "" << false << false << "";
        QTest::newRow("signed in, failed sync shows") << true << false << "Sync failed." << false << false << "Sync failed.";
    }
    void accountRows()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, busy);
        QFETCH(QString, error);
        const accountTab::AccountRows rows = accountTab::accountRows(signedIn, busy, error);
        // QTEST compares with the column of that name in the current row, so these values need no
        // QFETCH.
        QTEST(rows.signInButton, "signInButton");
        QTEST(rows.progress, "progress");
        QTEST(rows.error, "shownError");
        QCOMPARE(rows.signedInRows, signedIn);
    }

    // The locale's abbreviated date and its short time, in the user's zone (Oslo here).
    void lastSynced_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        // Oslo is one hour ahead of UTC in December, so 05:40 becomes 6:40 AM. No zone is set
        // here, so the expected texts hold only where the user's zone is already Oslo.
        const QDateTime morning(QDate(2026, 12, 17), QTime(5, 40), QTimeZone::utc());
        const QDateTime lateInUtc(QDate(2026, 12, 17), QTime(23, 30), QTimeZone::utc());
        QTest::newRow("American English") << "en_US" << morning << "Last synced Dec 17, 2026, 6:40 AM";
        QTest::newRow("German") << "de_DE" << morning << "Last synced 17. Dez. 2026, 06:40";
        // 23:30 UTC on the 17th is 00:30 on the 18th in Oslo, so the date must be taken after the
        // conversion, not before.
        QTest::newRow("the next day already in Oslo") << "en_US" << lateInUtc << "Last synced Dec 18, 2026, 12:30 AM";
        // A default QDateTime is invalid and stands for no synchronisation yet; it gives empty
        // text, without the "Last synced" words.
        QTest::newRow("never synchronised") << "en_US" << QDateTime() << "";
    }
    void lastSynced()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, at);
        QTEST(accountTab::lastSyncedText(at, QLocale(locale)), "text");
    }

    void aiSection()
    {
        // Being signed out outranks the second flag: the caption shows even when that flag is
        // true. The flag chooses between load button and controls only once signed in.
        QCOMPARE(aiAccess::shown(false, true), aiAccess::Shown::signInCaption);
        QCOMPARE(aiAccess::shown(true, false), aiAccess::Shown::loadButton);
        QCOMPARE(aiAccess::shown(true, true), aiAccess::Shown::controls);
        // With no key connected the second flag is ignored; it separates a working key from one
        // needing attention only when the first is true.
        QCOMPARE(aiAccess::keyStatusText(false, true), QStringLiteral("No shared key connected in Quorlen"));
        QCOMPARE(aiAccess::keyStatusText(true, true), QStringLiteral("Shared key connected"));
        QCOMPARE(aiAccess::keyStatusText(true, false), QStringLiteral("Shared key needs attention in Quorlen"));
    }
};

QTEST_APPLESS_MAIN(TstWeatherAccountRules)
#include "tst_weather_account_rules.moc"

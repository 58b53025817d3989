/*
 * Checks which entries a month cell keeps from the canonical events of a day, which imported
 * calendar events count as copies of those events, and which calendars count as the maker's feed.
 * Canonical events are built in memory on one fixed day, so the tables turn on type, title and
 * tags rather than on dates. The copy tests pass the feed's calendar identifiers in directly. The
 * feed tests go through makerFeed instead, whose host follows an environment variable, so they set
 * or clear the variable first and call reloadForTesting second.
 */
#include "MonthFixtures.h"

#include "calendars/MakerFeed.h"
#include "month/MonthEventMarkers.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QString kDay = QStringLiteral("2025-03-14");

BrisvaneEvent dayEvent(const QString &id, const QString &type, const QString &title, const QStringList &tags = {})
{
    return makeEvent(id, type, kDay, title, tags);
}

// Keeps the order of the events, so comparing the result checks both which events were chosen and
// how they are ordered.
QStringList ids(const QList<BrisvaneEvent> &events)
{
    QStringList out;
    for (const auto &e : events)
        out.append(e.id);
    return out;
}

} // namespace

class MonthMarkersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moonFeastDay_data()
    {
        QTest::addColumn<QList<BrisvaneEvent>>("events");
        QTest::addColumn<bool>("feastDay");
        const auto feast = dayEvent("feast", "holy_day", "🌳 Jól", {"Jól"});
        QTest::newRow("feast on a full moon") << QList{feast, dayEvent("full", "lunar", "🌕 Full Moon")} << true;
        // The moon comes before the feast here and after it in the previous row, so the answer may
        // not depend on list order.
        QTest::newRow("feast on a new moon") << QList{dayEvent("new", "lunar", "🌑 New Moon"), feast} << true;
        QTest::newRow("feast alone") << QList{feast} << false;
        // A lunar event is not enough by itself: the moon has to be full or new.
        QTest::newRow("feast on a quarter moon") << QList{feast, dayEvent("quarter", "lunar", "🌓 First Quarter")} << false;
        // The emoji is not enough either. The event must also have the lunar type, which this one
        // lacks.
        QTest::newRow("moon emoji on a sky event") << QList{feast, dayEvent("sky", "celestial", "🌕 Meteors")} << false;
        QTest::newRow("nothing") << QList<BrisvaneEvent>{} << false;
    }

    void moonFeastDay()
    {
        QFETCH(QList<BrisvaneEvent>, events);
        QFETCH(bool, feastDay);
        QCOMPARE(hasMoonFeast(events), feastDay);
    }

    void canonicalEntries()
    {
        // A new moon and a feast share this day, so the lunar event stays in the list, and all
        // three entries keep their input order.
        const QList<BrisvaneEvent> feastDay{dayEvent("new", "lunar", "🌑 New Moon"),
                                            dayEvent("feast", "holy_day", "🌳 Jól", {"Jól"}),
                                            dayEvent("sun", "solar", "Winter Solstice")};
        QCOMPARE(ids(monthCanonicalEntries(feastDay)), QStringList({"new", "feast", "sun"}));
        // Without a feast the full moon is left out of the entries, and only the meteors remain.
        const QList<BrisvaneEvent> ordinary{dayEvent("full", "lunar", "🌕 Full Moon"),
                                            dayEvent("meteors", "celestial", "Perseids")};
        QCOMPARE(ids(monthCanonicalEntries(ordinary)), QStringList({"meteors"}));
        QVERIFY(monthCanonicalEntries({}).isEmpty());
    }

    void copies_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("copied");

        // The maker's feed calendar is "feed"; "named" is a read-only calendar that merely
        // carries the product's name.
        QTest::newRow("same title") << "Perseids peak" << false << "feed"
                                    << "meteors";
        // Differs from the previous row in the editable flag alone, so that flag is what rules the
        // copy out.
        QTest::newRow("editable calendar") << "Perseids peak" << true << "feed"
                                           << "";
        QTest::newRow("read-only, not the feed") << "Perseids peak" << false << "named"
                                                 << "";
        QTest::newRow("display title") << "Spring Equinox" << false << "feed"
                                       << "equinox";
        QTest::newRow("runic title") << "ᛃᚢᛚ" << false << "feed"
                                     << "feast";
        // The emoji decides here, as the words match nothing. Two full moons are on offer, and the
        // first in the list is the one returned.
        QTest::newRow("full moon emoji, any words") << "Moon party 🌕" << false << "feed"
                                                    << "full";
        // The canonical title is "🌕 Full Moon", so these words neither equal it nor carry its
        // emoji.
        QTest::newRow("no emoji, no title") << "Full Moon tonight" << false << "feed"
                                            << "";
        // The tag "yule" is found inside a longer title, while the event's own title, "Midwinter",
        // plays no part.
        QTest::newRow("feast tag, lower case") << "our yule evening" << false << "feed"
                                               << "yule";
        // Tag matching respects case: "Yule" does not contain "yule".
        QTest::newRow("feast tag only capitalised") << "Our Yule evening" << false << "feed"
                                                    << "";
        // Every string contains the empty string, so a search for tags inside a title has to pass
        // over empty tags for this row to find nothing.
        QTest::newRow("empty tag matches nothing") << "anything at all" << false << "feed"
                                                   << "";
    }

    void copies()
    {
        QFETCH(QString, title);
        QFETCH(bool, editable);
        QFETCH(QString, calendar);
        QFETCH(QString, copied);

        BrisvaneEvent equinox = dayEvent("equinox", "solar", "☀️ Equinox", {"Spring Equinox"});
        equinox.displayTitle = QStringLiteral("Spring Equinox");
        BrisvaneEvent feast = dayEvent("feast", "holy_day", "🌳 Jól", {"Jól"});
        // The runic row shares no text with this event's title or tag, so its match can come only
        // from this field.
        feast.runicTitle = QStringLiteral("ᛃᚢᛚ");
        const QList<BrisvaneEvent> among{
            dayEvent("meteors", "celestial", "Perseids peak"),   equinox,
            dayEvent("quarter", "lunar", "🌓 First Quarter"),     dayEvent("full", "lunar", "🌕 Full Moon"),
            dayEvent("full-again", "lunar", "🌕 Full Moon"),      feast,
            dayEvent("yule", "holy_day", "Midwinter", {"yule"}), dayEvent("blank", "holy_day", "Untagged feast", {""})};

        CalendarEvent e = timedEvent("copy", utc::instant(2025, 3, 14), utc::instant(2025, 3, 15), title);
        e.isEditable = editable;
        e.calendarIdentifier = calendar;
        // Every row carries this source name, including those that must not match, so the name
        // cannot be what marks a copy.
        e.sourceName = QStringLiteral("Brisvane");
        const MakerFeedCalendars feeds{QStringLiteral("feed")};

        const auto found = canonicalStoryEvent(e, among, feeds);
        // A missing result is compared as an empty string, which is how the table writes "no
        // match".
        QCOMPARE(found ? found->id : QString(), copied);
        // The yes-or-no form must agree with the search in every row.
        QCOMPARE(isCanonicalCalendarEntry(e, among, feeds), !copied.isEmpty());
        // With no canonical events there is nothing to be a copy of, even for a title that matched
        // above.
        QVERIFY(!isCanonicalCalendarEntry(e, {}, feeds));
    }

    void makerFeedCalendars_data()
    {
        QTest::addColumn<bool>("modifiable");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("feed");
        QTest::newRow("read-only subscription") << false << "webcal://brisvane.fenwarden.com/feeds/abc.ics" << true;
        QTest::newRow("host in capitals") << false << "https://BRISVANE.fenwarden.com/feeds/abc.ics" << true;
        QTest::newRow("writable") << true << "webcal://brisvane.fenwarden.com/feeds/abc.ics" << false;
        QTest::newRow("another host") << false << "webcal://calendars.example.org/brisvane.ics" << false;
        // This host begins with the feed's full host name, so a test by prefix or substring would
        // accept it. The whole host has to be compared.
        QTest::newRow("look-alike host") << false << "webcal://brisvane.fenwarden.com.example.org/feed.ics" << false;
        QTest::newRow("no address") << false << "" << false;
    }

    void makerFeedCalendars()
    {
        QFETCH(bool, modifiable);
        QFETCH(QString, url);
        QFETCH(bool, feed);
        // Clears any value inherited from the shell, then reloads, so that the rows are judged
        // against the default host.
        qunsetenv("BRISVANE_FEED_HOST");
        makerFeed::reloadForTesting();
        const auto address = url.isEmpty() ? std::nullopt : std::optional(QUrl(url));
        QCOMPARE(makerFeed::isMakerFeedCalendar(modifiable, address), feed);
    }

    void feedHostIsASetting()
    {
        qputenv("BRISVANE_FEED_HOST", "127.0.0.1");
        makerFeed::reloadForTesting();
        QCOMPARE(makerFeed::host(), QStringLiteral("127.0.0.1"));
        // The scheme and port differ from a usual subscription, yet the host alone settles the
        // match.
        QVERIFY(makerFeed::isMakerFeedCalendar(false, QUrl("http://127.0.0.1:8123/feeds/abc.ics")));
        // The setting replaces the default host rather than adding to it.
        QVERIFY(!makerFeed::isMakerFeedCalendar(false, QUrl("webcal://brisvane.fenwarden.com/feeds/abc.ics")));
        // The environment belongs to the whole process, so the default is put back and reloaded
        // before the last check.
        qunsetenv("BRISVANE_FEED_HOST");
        makerFeed::reloadForTesting();
        QCOMPARE(makerFeed::host(), QStringLiteral("brisvane.fenwarden.com"));
    }
};

// The .moc include below supplies the meta-object code for a Q_OBJECT class defined in a source
// file; without it the test would not link.
QTEST_GUILESS_MAIN(MonthMarkersTest)
#include "tst_month_markers.moc"

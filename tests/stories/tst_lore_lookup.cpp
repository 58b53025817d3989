/*
 * Checks how a lore topic finds its story: storyKey turns a topic into a catalogue key, and the
 * lookup turns that key into a heading. A small in-memory catalogue is rebuilt for each call, with
 * numbers, key suffixes and titles set against each other so that the key returned shows which
 * rule matched. The helpers build lunar and other typed events, the data table pairs topics with
 * keys, and later tests compare equal topics and read whole headings. A key may name a story the
 * catalogue lacks; only the heading lookup then comes back empty.
 */
#include "LoreFixture.h"
#include "stories/CalendarLoreLookup.h"
#include "stories/CalendarLoreTopic.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

// QTest columns hold their values as QVariant, so the topic type needs a metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)

namespace {

// With no number the moonNumber field is left out altogether, so such a story differs from one
// numbered 0.
QJsonObject moonStory(const QString &title, std::optional<int> number)
{
    QJsonObject story = loreStoryJson(title);
    if (number)
        story.insert(QStringLiteral("moonNumber"), *number);
    return story;
}

// Month stories whose numbers, key suffixes and titles disagree, so each rule shows which
// story it found.
CalendarLoreCatalogue catalogue()
{
    // QJsonObject keeps its keys sorted, so month-x comes before month-y however they are listed
    // here. Keep the misfits when editing: month-7 carries number 9, and no story carries 7 or 12.
    const QJsonObject stories{
        {QStringLiteral("month-7"), moonStory(QStringLiteral("Buck Moon"), 9)},
        {QStringLiteral("month-3"), moonStory(QStringLiteral("Worm Moon"), 3)},
        {QStringLiteral("month-x"), moonStory(QStringLiteral("Hay Moon"), 5)},
        {QStringLiteral("month-y"), moonStory(QStringLiteral("Second Hay Moon"), 5)},
        {QStringLiteral("plain-11"), moonStory(QStringLiteral("Beaver Moon"), std::nullopt)},
        {QStringLiteral("weekday-friday"), loreStoryJson(QStringLiteral("Frjádagr"))},
        {QStringLiteral("entity-freyja"), loreStoryJson(QStringLiteral("Freyja"))},
        {QStringLiteral("feast-J\u00f3l"), loreStoryJson(QStringLiteral("Jól"))},
    };
    // The result is unwrapped without a check, so every story above must parse. The base URL stays
    // empty because these tests compare keys and headings, not files.
    return CalendarLoreCatalogue::fromData(loreCatalogueJson(stories), {}).value();
}

// The default title leads to event-new-moon when no month story matches, so a row expecting that
// key shows that its tags found nothing.
CalendarLoreTopic lunar(const QStringList &tags, const QString &title = QStringLiteral("🌑 New"))
{
    return CalendarLoreTopic::event(makeEvent("moon", "lunar", "2025-01-01", title, tags));
}

CalendarLoreTopic typed(const QString &type, const QString &title, const QStringList &tags = {})
{
    return CalendarLoreTopic::event(makeEvent("e", type, "2025-01-01", title, tags));
}

} // namespace

class LoreLookupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storyKeys_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<QString>("key"); // empty for none

        // Number 9 sits under the key month-7, so this passes only if the moonNumber field is read
        // and not the key suffix.
        QTest::newRow("month by number") << CalendarLoreTopic::month(9) << "month-7";
        QTest::newRow("month, first of two in key order") << CalendarLoreTopic::month(5) << "month-x";
        QTest::newRow("month 14") << CalendarLoreTopic::month(14) << "";
        QTest::newRow("month 0") << CalendarLoreTopic::month(0) << "";
        QTest::newRow("friday") << CalendarLoreTopic::weekday(LunarWeekday::friday) << "weekday-friday";
        // The key is formed although the catalogue has no such story. lookupGivesHeadings shows
        // the other half, where the same topic gives no heading.
        QTest::newRow("monday without a story") << CalendarLoreTopic::weekday(LunarWeekday::monday) << "weekday-monday";
        QTest::newRow("article") << CalendarLoreTopic::article("sol") << "entity-sol";
        QTest::newRow("story") << CalendarLoreTopic::story("anything") << "anything";

        // No story is numbered 7, so month-7 can only be found by its key suffix here.
        QTest::newRow("lunar, key suffix") << lunar({"lunar", "7", "Cold"}) << "month-7";
        QTest::newRow("lunar, title") << lunar({"lunar", "Worm Moon"}) << "month-3";
        // There is no month-5 key, so the tag 5 falls through to moonNumber and takes the first of
        // the two stories that carry it.
        QTest::newRow("lunar, number") << lunar({"lunar", "Frost", "5"}) << "month-x";
        QTest::newRow("lunar, plus sign") << lunar({"lunar", "+5"}) << "month-x";
        // The leading blank keeps this tag from counting as an integer, while the plus sign in the
        // row above does not.
        QTest::newRow("lunar, blank before digit") << lunar({"lunar", " 5"}) << "event-new-moon";
        // 12 is the first integer tag and matches no story. The search ends there, and the 5 after
        // it is not tried.
        QTest::newRow("lunar, first integer tag only") << lunar({"lunar", "12", "5"}) << "event-new-moon";
        // A tag that overflows is no integer at all, so 5 becomes the first integer tag and is
        // used.
        QTest::newRow("lunar, number too large") << lunar({"lunar", "99999999999999999999", "5"}) << "month-x";
        // Both the title and the 11 in plain-11 would match, but a story without moonNumber is
        // passed over.
        QTest::newRow("lunar, story without number never") << lunar({"lunar", "Beaver Moon", "11"}) << "event-new-moon";
        QTest::newRow("lunar, full moon") << lunar({"lunar", "12"}, "🌕 Full Cold") << "event-full-moon";
        // Tag order does not decide: the second story's title is tagged first, yet month-x wins.
        QTest::newRow("lunar, two titles match") << lunar({"lunar", "Second Hay Moon", "Hay Moon"}) << "month-x";

        QTest::newRow("feast by table order") << typed("holy_day", "Feast", {"Ostara", "Jól"}) << "feast-Jól";
        // These tags write each accent as a plain letter followed by U+0301, and still have to
        // reach the feast's key.
        QTest::newRow("feast, accent decomposed")
            << typed("holy_day", "Feast", {QStringLiteral("A\u0301lfablo\u0301t")}) << "feast-Álfablót";
        QTest::newRow("feast not in table") << typed("holy_day", "Yule", {"Yule"}) << "";
        // Title and tag name different solstices, and the tag wins. The celestial rows below work
        // the other way round, with the title deciding over the tags.
        QTest::newRow("solar from tags") << typed("solar", "Summer Solstice", {"solar", "Winter Solstice"})
                                         << "event-winter-solstice";
        QTest::newRow("solar, title ignored") << typed("solar", "Spring Equinox", {"solar"}) << "";
        QTest::newRow("shower from title") << typed("celestial", "The Perseids Meteor Shower", {"Leonids"}) << "event-perseids";
        QTest::newRow("comet") << typed("celestial", "Comet 2P/Encke at Perihelion") << "event-encke";
        QTest::newRow("unknown sky event") << typed("celestial", "Lyrids Meteor Shower", {"Perseids"}) << "";
        QTest::newRow("other type") << typed("civil", "Perseids") << "";
    }

    void storyKeys()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, key);
        const auto found = topic.storyKey(catalogue());
        QCOMPARE(found.value_or(QString()), key);
        // value_or turns a missing key into an empty string, so the comparison alone would also
        // accept a key that is present but empty.
        if (key.isEmpty())
            QVERIFY(!found);
    }

    // A story key that starts with entity- and the matching article must be interchangeable: same
    // id, same key, same record.
    void freyjaArticleAndStoryAgree()
    {
        const auto story = CalendarLoreTopic::story("entity-freyja");
        const auto article = CalendarLoreTopic::article("freyja");
        QCOMPARE(story.id(), article.id());
        QCOMPARE(story.storyKey(catalogue()), article.storyKey(catalogue()));
        // The title is read while the temporary catalogue still exists, as it lives to the end of
        // the full expression.
        QCOMPARE(story.record(catalogue())->title, "Freyja");
    }

    void lookupGivesHeadings()
    {
        const CalendarLoreCatalogueLookup lookup(catalogue());
        const auto heading = lookup.story(CalendarLoreTopic::month(3));
        QVERIFY(heading);
        QCOMPARE(heading->key, "month-3");
        QCOMPARE(heading->title, "Worm Moon");
        QCOMPARE(heading->category, "Moon");
        QCOMPARE(heading->subtitle, std::nullopt);
        // Three ways to have no heading: a key without a story, a topic without a key, and no
        // catalogue at all.
        QCOMPARE(lookup.story(CalendarLoreTopic::weekday(LunarWeekday::monday)), std::nullopt);
        QCOMPARE(lookup.story(CalendarLoreTopic::month(14)), std::nullopt);
        QCOMPARE(CalendarLoreCatalogueLookup(std::nullopt).story(CalendarLoreTopic::month(3)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(LoreLookupTest)
#include "tst_lore_lookup.moc"

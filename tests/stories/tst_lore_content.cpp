// The stories the application ships: every topic a calendar view can open finds its story,
// and every story's text, pictures and narration are where the catalogue says.
#include "core/BrisvaneProjection.h"
#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreTopic.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace brisvane;

// Makes the type known to Qt's meta-type system, through which the data table of
// topicsFindTheirStories passes whole topics as a column. The macro has to stand outside any
// namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(brisvane::CalendarLoreTopic)

namespace {

// The catalogue is loaded on the first call and shared by reference for the rest of the run. A
// failed load ends the whole run, since each test here reads from it.
const CalendarLoreCatalogue &shipped()
{
    static const auto catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    if (!catalogue)
        qFatal("the built catalogue does not load from %s", BRISVANE_LORE_DIR);
    return *catalogue;
}

// The revision a text carries in the catalogue: the first 32 bits of its SHA-256.
qint64 textRevision(const QByteArray &text)
{
    // The four bytes become eight hex digits, most significant first: 00 00 01 0a gives
    // "0000010a", which is 266. The largest value, ffffffff, does not fit a 32-bit int, so the
    // result is a qint64.
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).left(4).toHex().toLongLong(nullptr, 16);
}

QByteArray bytesAt(const QUrl &url)
{
    QFile file(url.toLocalFile());
    // A file that cannot be opened gives the same empty array as an empty file, so the caller's
    // own check on the content has to catch it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LoreContentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topicsFindTheirStories_data()
    {
        QTest::addColumn<CalendarLoreTopic>("topic");
        QTest::addColumn<QString>("key");
        // Months count from 1, and a lunar year here can have a thirteenth, so the keys run from
        // "month-1" to "month-13".
        for (int n = 1; n <= 13; ++n)
            QTest::addRow("month %d", n) << CalendarLoreTopic::month(n) << QStringLiteral("month-%1").arg(n);
        for (const LunarWeekday day : lunarWeekday::allValues())
            QTest::addRow("%s", qPrintable(lunarWeekday::scriptKey(day)))
                << CalendarLoreTopic::weekday(day) << "weekday-" + lunarWeekday::scriptKey(day);
        // The key keeps the accented letters of the feast name. qPrintable only shapes the row's
        // label, so the local encoding does not affect the lookup.
        for (const QString feast : {"Jól", "Sigrblót", "Vetrnætr", "Ostara", "Miðsumar", "Haustblót", "Álfablót"})
            QTest::addRow("%s", qPrintable(feast)) << CalendarLoreTopic::story("feast-" + feast) << "feast-" + feast;
        for (const QString key : {"event-full-moon", "event-new-moon", "entity-freyja"})
            QTest::addRow("%s", qPrintable(key)) << CalendarLoreTopic::story(key) << key;
        // An article name is not a story key: "sol" has to resolve to "entity-sol".
        QTest::newRow("the Sun") << CalendarLoreTopic::article("sol") << "entity-sol";
    }

    void topicsFindTheirStories()
    {
        QFETCH(CalendarLoreTopic, topic);
        QFETCH(QString, key);
        // The expected key is wrapped in an optional, so a topic without a key fails the
        // comparison instead of being dereferenced.
        QCOMPARE(topic.storyKey(shipped()), std::optional(key));
        // A key alone does not prove that the catalogue holds the story, so the record is looked
        // up as well.
        QVERIFY(topic.record(shipped()));
    }

    // A month story's title is its moon's name, as the lunar events carry it among their tags.
    void monthStoriesCarryTheMoonNames()
    {
        const QStringList moons{"Wolf Moon",       "Snow Moon", "Worm Moon",      "Pink Moon", "Flower Moon",
                                "Strawberry Moon", "Buck Moon", "Sturgeon Moon",  "Corn Moon", "Hunter's Moon",
                                "Beaver Moon",     "Cold Moon", "Long Night Moon"};
        for (int n = 1; n <= 13; ++n) {
            const auto *story = CalendarLoreTopic::month(n).record(shipped());
            // QVERIFY leaves the test function on failure, so a null story never reaches the title
            // check.
            QVERIFY(story);
            QCOMPARE(story->title, moons.at(n - 1));
        }
    }

    // Every lunar, feast, season and sky event of 2000-2050 opens a story; a new or full moon
    // opens the story of its own month.
    void baselineEventsFindTheirStories()
    {
        QFile file(QStringLiteral(BRISVANE_BASELINE_PROJECTION));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto projection = decodeProjection(file.readAll());
        QVERIFY(projection.ok());
        QSet<QString> keys;
        for (const BrisvaneEvent &event : projection->events()) {
            const auto topic = CalendarLoreTopic::event(event);
            const auto *story = topic.record(shipped());
            QVERIFY2(story, qPrintable(event.id));
            // Events that share a story collapse into one key here, so the final count is of
            // distinct stories, not of events.
            keys.insert(*topic.storyKey(shipped()));
            // The story's moon number has to be among the event's tags in decimal: a story with
            // moon number 3 needs the tag "3".
            if (event.type == QLatin1StringView("lunar"))
                QVERIFY2(story->moonNumber && event.tags.contains(QString::number(*story->moonNumber)), qPrintable(event.id));
        }
        // 13 months, 7 feasts, 4 seasons, 10 showers and the comet.
        QCOMPARE(keys.size(), 35);
    }

    void storiesAreComplete_data()
    {
        QTest::addColumn<QString>("key");
        // One row per key of the loaded catalogue, so a story added there is checked without a
        // change here, and one failing story does not hide the others.
        for (const QString &key : shipped().stories().keys())
            QTest::addRow("%s", qPrintable(key)) << key;
    }

    void storiesAreComplete()
    {
        QFETCH(QString, key);
        const CalendarLoreCatalogue &catalogue = shipped();
        // The key comes from this same catalogue, so the lookup has a story to dereference.
        const auto &story = *catalogue.story(key);

        const QStringList paragraphs = catalogue.paragraphs(story);
        // The heading counts as a paragraph, so a story needs at least two more after it.
        QVERIFY(paragraphs.size() >= 3);
        QVERIFY(paragraphs.first().startsWith(QLatin1StringView("### ")));
        // Captures a Markdown link's target: "b" in "[a](b)". It stops at the first closing
        // bracket, which still leaves the scheme whole.
        static const QRegularExpression link(QStringLiteral("\\]\\(([^)]*)\\)"));
        for (const QString &paragraph : paragraphs) {
            // A paragraph that starts with # must be a one-line third-level heading: "## Title"
            // fails, and so does a heading with body text on its next line.
            QVERIFY2(!paragraph.startsWith(QLatin1Char('#')) ||
                         (paragraph.startsWith(QLatin1StringView("### ")) && !paragraph.contains(QLatin1Char('\n'))),
                     qPrintable(paragraph));
            for (const auto &m : link.globalMatch(paragraph))
                QCOMPARE(QUrl(m.captured(1)).scheme(), "https");
        }

        const auto text = catalogue.resourceURL(story.article);
        QVERIFY(text);
        // The hash covers the raw bytes, so even a changed line ending or a final newline gives a
        // new revision.
        const qint64 revision = textRevision(bytesAt(*text));
        QVERIFY2(story.textRevision == revision,
                 qPrintable(QStringLiteral("the text changed: its textRevision is now %1").arg(revision)));
        // Both numbers have to move together: updating only the text's revision fails here.
        QCOMPARE(story.audio.textRevision, story.textRevision);
        // Only the folder and the last suffix are dropped, so an article "texts/a.b.md" needs
        // "narration/a.b.wav".
        QCOMPARE(story.audio.path, "narration/" + QFileInfo(story.article).completeBaseName() + ".wav");

        QVERIFY(story.images.size() >= 2);
        QSet<QString> ids;
        for (const auto &image : story.images) {
            ids.insert(image.id);
            QVERIFY(!image.label.isEmpty());
            const auto picture = catalogue.resourceURL(image.path);
            QVERIFY2(picture, qPrintable(image.path));
            // A picture that does not decode is a null QImage of size 0 x 0, so this also proves
            // that the file is readable.
            QCOMPARE(QImage(picture->toLocalFile()).size(), QSize(960, 540));
        }
        // Galleries tell pictures apart by id, and a duplicate would make the set smaller than the
        // list.
        QCOMPARE(ids.size(), story.images.size());
        for (const QString &related : story.related)
            QVERIFY2(catalogue.story(related), qPrintable(related));

#if BRISVANE_NARRATION_BUILT
        const auto narration = catalogue.resourceURL(story.audio.path);
        QVERIFY(narration);
        const QByteArray wav = bytesAt(*narration);
        // A WAV file starts with "RIFF", then four bytes of length, then "WAVE" at offset 8. The
        // size floor rejects a header with next to no sound behind it.
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE" && wav.size() > 100000);
#endif
    }

    // Freyja's pictures are the Friday artworks, and the Friday story holds them too, so that
    // it can open on the one its preview showed.
    void fridayArtworksAreFreyjasPictures()
    {
        const QStringList artworks{"friday-freyja-v1", "friday-freyja-price-favour-v1", "friday-freyja-lady-fallen-v1"};
        const auto &freyja = shipped().story("entity-freyja")->images;
        QStringList ids;
        for (const auto &image : freyja)
            ids << image.id;
        // Comparing lists also fixes the order and the number of Freyja's pictures.
        QCOMPARE(ids, artworks);
        const auto &friday = shipped().story("weekday-friday")->images;
        // Looks for the whole image entry by its operator==, at any position; the Friday story may
        // hold other pictures too.
        for (const auto &artwork : freyja)
            QVERIFY2(friday.contains(artwork), qPrintable(artwork.id));
    }
};

QTEST_GUILESS_MAIN(LoreContentTest)
#include "tst_lore_content.moc"

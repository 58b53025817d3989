/*
 * Tests the decoding of MET Norway weather JSON, from single timestamps up to whole answers. Bare
 * forecast and celestial documents are decoded directly, while server answers wrap the same
 * document as "raw" inside a "met" object, so error paths start at "properties" or at "met"
 * accordingly. Most tests are tables in which an empty error column means the input must decode
 * and any other text is the exact message expected. Rewording a message or moving a check to
 * another level of the document therefore breaks rows here. Celestial answers are also merged into
 * one day's context and compared as a whole.
 */
#include "weather/MetDates.h"
#include "weather/MetDocuments.h"

#include "core/DayKeys.h"
#include "weather/ForecastDocuments.h"

#include <QFile>
#include <QIODevice>
#include <QTest>

using namespace brisvane;

// Lets the test tables carry these types as columns, to be read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<Instant>)
Q_DECLARE_METATYPE(BrisvaneDayCelestialContext)

namespace {

// Aborts the whole run when a file is missing, since QVERIFY cannot be used in a function that
// returns a value.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(BRISVANE_TEST_FIXTURES "/weather/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// A single entry with only the required members; envelopes() counts on there being exactly one.
const QByteArray kForecast =
    R"({"properties":{"timeseries":[{"time":"2026-06-01T10:00:00Z","data":{"instant":{"details":{"air_temperature":12,"wind_speed":3}}}}]}})";

// Takes bare members without their braces, so a row can leave out or add any of them:
// "stale":false becomes {"met":{"stale":false}}.
QByteArray envelope(const QByteArray &met) { return R"({"met":{)" + met + "}}"; }

} // namespace

class MetDocumentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Instant>>("instant");
        // Expected instants are on 1 June 2026 in UTC, whatever offset the text carries.
        const auto t = [](int h, int m, double s = 0) { return std::optional(utc::instant(2026, 6, 1, h, m, s)); };
        const std::optional<Instant> none;
        // 0.25 and 0.5 are exact in binary, so the comparison needs no tolerance.
        QTest::newRow("fraction, UTC") << "2026-06-01T10:00:00.250Z" << t(10, 0, 0.25);
        QTest::newRow("fraction, offset") << "2026-06-01T12:00:00.5+02:00" << t(10, 0, 0.5);
        QTest::newRow("whole seconds") << "2026-06-01T10:20:30Z" << t(10, 20, 30);
        // A negative offset is added to reach UTC: 06:20:30 plus 3:30 is 09:50:30.
        QTest::newRow("whole seconds, negative offset") << "2026-06-01T06:20:30-03:30" << t(9, 50, 30);
        QTest::newRow("minutes, offset") << "2026-06-01T03:57+02:00" << t(1, 57);
        QTest::newRow("minutes, Z") << "2026-06-01T01:57Z" << t(1, 57);
        // 01:00 on 2 June less 5:45 is 19:15 on 1 June, so the offset has to carry into the date
        // too.
        QTest::newRow("across the day") << "2026-06-02T01:00+05:45" << t(19, 15);
        // A time without a zone is refused, not taken as local time or UTC, because it names no
        // single instant.
        QTest::newRow("no zone") << "2026-06-01T10:00:00" << none;
        QTest::newRow("minutes, no zone") << "2026-06-01T10:00" << none;
        QTest::newRow("date only") << "2026-06-01" << none;
        QTest::newRow("space for T") << "2026-06-01 10:00:00Z" << none;
        QTest::newRow("empty fraction") << "2026-06-01T10:00:00.Z" << none;
        QTest::newRow("fraction without seconds") << "2026-06-01T10:00.5Z" << none;
        QTest::newRow("offset without colon") << "2026-06-01T10:00:00+0200" << none;
        // Days and hours out of range are refused, not rolled over into 1 July or the next
        // midnight.
        QTest::newRow("31 June") << "2026-06-31T10:00:00Z" << none;
        QTest::newRow("hour 24") << "2026-06-01T24:00:00Z" << none;
        QTest::newRow("29 February, leap year") << "2028-02-29T00:00Z" << std::optional(utc::instant(2028, 2, 29));
        QTest::newRow("29 February, common year") << "2026-02-29T00:00Z" << none;
        QTest::newRow("trailing text") << "2026-06-01T10:00:00Zx" << none;
        QTest::newRow("short year") << "26-06-01T10:00:00Z" << none;
        QTest::newRow("not a date") << "tomorrow" << none;
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Instant>, instant);
        // Comparing optionals covers both outcomes: a refused text must give no value at all, not
        // some default instant.
        QCOMPARE(parseMetDate(text), instant);
    }

    void envelopes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: decodes
        // A member ready to be joined with others, to which each row adds its own commas.
        const QByteArray raw = R"("raw":)" + kForecast;
        const QByteArray dates =
            R"("fetchedAt":"2026-06-01T10:05:00.125Z","expiresAt":"2026-06-01T10:35:00Z","revalidateAfter":"2026-06-01T12:35+02:00")";
        // Of the rows that decode, only this one has a notice; envelopes() relies on that.
        QTest::newRow("everything") << envelope(raw + "," + dates + R"(,"stale":false,"notice":"Cached copy")") << "";
        QTest::newRow("null notice") << envelope(raw + "," + dates + R"(,"stale":true,"notice":null)") << "";
        // All three dates may be missing, whereas stale and raw are required, as the rows below
        // show.
        QTest::newRow("no dates") << envelope(raw + R"(,"stale":false)") << "";
        QTest::newRow("no stale") << envelope(raw + "," + dates) << "met.stale: is missing";
        QTest::newRow("stale as text") << envelope(raw + R"(,"stale":"no")") << "met.stale: expected true or false";
        QTest::newRow("no raw") << envelope(R"("stale":false)") << "met.raw: is missing";
        QTest::newRow("raw as text") << envelope(R"("raw":"{}","stale":false)") << "met.raw: expected an object";
        QTest::newRow("no met") << QByteArray(R"({"raw":{}})") << "met: is missing";
        // A date that is text but does not parse is reported at the enclosing object, with the
        // member named in the message. The next row, a value of the wrong type, is reported at the
        // member's own path, met.expiresAt.
        QTest::newRow("date without zone") << envelope(raw + R"(,"fetchedAt":"2026-06-01T10:05:00","stale":false)")
                                           << "met: fetchedAt: Invalid MET Norway timestamp: 2026-06-01T10:05:00";
        QTest::newRow("date as number") << envelope(raw + R"(,"expiresAt":802000000,"stale":false)")
                                        << "met.expiresAt: expected a string";
        // The star accepts any message, so the wording for broken JSON is not pinned down here.
        QTest::newRow("not JSON") << QByteArray("<html>") << "*";
    }

    void envelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        const auto answer = decodeMetForecastAnswer(body);
        QCOMPARE(answer.ok(), error.isEmpty());
        if (!answer.ok()) {
            if (error != "*")
                QCOMPARE(answer.error().message, error);
            return;
        }
        QCOMPARE(answer->met.raw.properties.timeseries.size(), 1);
        if (answer->met.fetchedAt) {
            // Any row that decodes with a fetchedAt must use these same instants; revalidateAfter
            // is written as 12:35+02:00, which is 10:35 in UTC.
            QCOMPARE(answer->met.fetchedAt, utc::instant(2026, 6, 1, 10, 5, 0.125));
            QCOMPARE(answer->met.revalidateAfter, utc::instant(2026, 6, 1, 10, 35));
        }
        // Derives the expected notice from the other members instead of a column: present in
        // "everything" (dates, not stale), absent in "null notice" (stale) and in "no dates". A
        // new row that decodes has to fit this pattern or get a column of its own.
        QCOMPARE(answer->met.notice.has_value(), answer->met.fetchedAt && !answer->met.stale);
    }

    // One bad entry or member rejects the whole document.
    void forecastDocuments_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("error"); // empty: decodes
        // The smallest entry that decodes: a time, a temperature and a wind speed.
        QTest::newRow("least")
            << QByteArray(R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0}}}})")
            << "";
        // Null counts as absent for optional members, even for a whole period or its details.
        QTest::newRow("nulls for optionals")
            << QByteArray(
                   R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0,"cloud_area_fraction":null}},"next_1_hours":null,"next_6_hours":{"summary":{"symbol_code":"rain"},"details":null}}})")
            << "";
        // The index is 1 because forecastDocuments() puts a good entry in front.
        QTest::newRow("time without zone")
            << QByteArray(R"({"time":"2026-06-01T10:00:00","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0}}}})")
            << "properties.timeseries[1].time: Invalid MET Norway timestamp: 2026-06-01T10:00:00";
        QTest::newRow("no temperature") << QByteArray(
                                               R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"wind_speed":0}}}})")
                                        << "properties.timeseries[1].data.instant.details.air_temperature: is missing";
        // A required member that is null gets a different message from one that is missing.
        QTest::newRow("null wind")
            << QByteArray(
                   R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":null}}}})")
            << "properties.timeseries[1].data.instant.details.wind_speed: must not be null";
        // A period may be left out or null, but once it is an object it must have a summary.
        QTest::newRow("period without summary")
            << QByteArray(
                   R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0}},"next_1_hours":{"details":{}}}})")
            << "properties.timeseries[1].data.next_1_hours.summary: is missing";
        QTest::newRow("amount as text")
            << QByteArray(
                   R"({"time":"2026-06-01T10:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0}},"next_6_hours":{"summary":{"symbol_code":"rain"},"details":{"precipitation_amount":"2"}}}})")
            << "properties.timeseries[1].data.next_6_hours.details.precipitation_amount: expected a number";
    }

    void forecastDocuments()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, error);
        // Valid on its own, so an error can only come from the entry under test, and the index in
        // its path proves that later entries are checked too.
        const QByteArray good =
            R"({"time":"2026-06-01T09:00:00Z","data":{"instant":{"details":{"air_temperature":1,"wind_speed":0}}}})";
        const auto document = decodeMetForecast(R"({"properties":{"timeseries":[)" + good + "," + entry + "]}}");
        QCOMPARE(document.ok(), error.isEmpty());
        if (!document.ok())
            QCOMPARE(document.error().message, error);
    }

    void forecastFixture()
    {
        const auto document = decodeMetForecast(fixture("forecast-compact.json"));
        // The error is read only when decoding failed; a document that decoded has none to give.
        QVERIFY2(document.ok(), document.ok() ? "" : qPrintable(document.error().message));
        const auto &series = document->properties.timeseries;
        QCOMPARE(series.size(), 90);
        QCOMPARE(series.front().time, utc::instant(2026, 6, 1, 10));
        // Entries carry less further on: the first has both periods, entry 60 only the six-hour
        // one and the last neither. Code reading a series has to expect each period to be missing.
        QVERIFY(series.front().data.next1Hours && series.front().data.next6Hours);
        QCOMPARE(series.front().data.instant.details.windFromDirection, 0.5);
        QVERIFY(!series.at(60).data.next1Hours && series.at(60).data.next6Hours);
        QVERIFY(!series.back().data.next1Hours && !series.back().data.next6Hours);
    }

    // Far past any real answer, a document is refused whole, so the weather model never
    // holds (nor stores) more than a real forecast's worth.
    void answersPastTheBoundsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("error"); // empty: decodes
        const Instant first = utc::instant(2026, 6, 1, 10);
        const auto document = [first](int entries, const QString &symbol = QStringLiteral("partlycloudy_day")) {
            return testing::forecastDocument(first, entries, symbol);
        };
        // The document sits inside an answer here, so the paths begin with met.raw and not with
        // properties.
        const QString symbolError = QStringLiteral("met.raw.properties.timeseries[0].data.next_1_hours.summary: symbol_code: "
                                                   "longer than 100 characters");
        const QString entriesError = QStringLiteral("met.raw.properties: timeseries: more than 1000 entries");
        // Each limit is tested on both sides, 1000 entries accepted and 1001 refused, so a change
        // of one in the comparison shows up.
        QTest::newRow("1000 entries") << document(1000) << QString() << "";
        QTest::newRow("1001 entries") << document(1001) << QString() << entriesError;
        QTest::newRow("15,000 entries") << document(15000) << QString() << entriesError;
        QTest::newRow("symbol of 100 characters") << document(1, QString(100, u'x')) << QString() << "";
        QTest::newRow("symbol of 101 characters") << document(1, QString(101, u'x')) << QString() << symbolError;
        // Millions of characters must give the same plain error as 101.
        QTest::newRow("symbol of 3.5 MB") << document(1, QString(3'500'000, u'x')) << QString() << symbolError;
        QTest::newRow("notice of 1000 characters") << document(1) << QString(1000, u'n') << "";
        QTest::newRow("notice of 1001 characters")
            << document(1) << QString(1001, u'n') << QStringLiteral("met: notice: longer than 1000 characters");
    }

    void answersPastTheBoundsAreRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, notice);
        QFETCH(QString, error);
        // An empty column leaves the member out altogether, so these rows do not test an empty
        // notice. The text goes into the JSON unescaped, which holds as long as rows use plain
        // letters.
        const QByteArray noticeMember = notice.isEmpty() ? QByteArray() : ",\"notice\":\"" + notice.toUtf8() + "\"";
        const auto answer = decodeMetForecastAnswer(envelope(R"("raw":)" + document + R"(,"stale":false)" + noticeMember));
        QCOMPARE(answer.ok(), error.isEmpty());
        if (!answer.ok())
            QCOMPARE(answer.error().message, error);
    }

    // Times are null where an event does not happen that day; the rest still counts.
    void celestialFixtures_data()
    {
        QTest::addColumn<QByteArray>("sunName");
        QTest::addColumn<QByteArray>("moonName");
        QTest::addColumn<BrisvaneDayCelestialContext>("context");
        const auto t = [](int d, int h, int m) { return std::optional(utc::instant(2026, 6, d, h, m)); };
        // The first two times and first two flags come from the sun document, the others from the
        // moon. This moon sets at 03:48 and rises at 21:05, so the set comes before the rise on
        // the same date.
        QTest::newRow("ordinary day") << QByteArray("sun-day.json") << QByteArray("moon-day.json")
                                      << BrisvaneDayCelestialContext{"2026-06-01", t(1, 1, 57), t(1, 20, 33),
                                                                     t(1, 21, 5),  t(1, 3, 48), true,
                                                                     false,        true,        false};
        // With no sunrise or sunset, the two sun flags, both true, are what tells a polar day from
        // a day without sun data, where they are empty.
        QTest::newRow("polar day, no moonrise")
            << QByteArray("sun-polar-day.json") << QByteArray("moon-none.json")
            << BrisvaneDayCelestialContext{"2026-06-01", {}, {}, {}, t(1, 6, 14), true, true, false, false};
        // A missing moon document leaves its flags empty, not false; false is an answer, as in the
        // row above.
        QTest::newRow("sun only") << QByteArray("sun-day.json") << QByteArray()
                                  << BrisvaneDayCelestialContext{"2026-06-01", t(1, 1, 57), t(1, 20, 33), {}, {},
                                                                 true,         false,       {},           {}};
        QTest::newRow("neither") << QByteArray() << QByteArray()
                                 << BrisvaneDayCelestialContext{"2026-06-01", {}, {}, {}, {}, {}, {}, {}, {}};
    }

    void celestialFixtures()
    {
        QFETCH(QByteArray, sunName);
        QFETCH(QByteArray, moonName);
        QFETCH(BrisvaneDayCelestialContext, context);
        // An empty name stands for a document that was never received. A fixture that does not
        // decode aborts the run, so it cannot pass for a missing one.
        const auto read = [](const QByteArray &name) -> std::optional<MetCelestialResponse> {
            if (name.isEmpty())
                return std::nullopt;
            const auto body = R"({"met":{"stale":false,"raw":)" + fixture(name.constData()) + "}}";
            const auto answer = decodeMetCelestialAnswer(body);
            if (!answer.ok())
                qFatal("%s", qPrintable(answer.error().message));
            return answer->met.raw;
        };
        // The date is handed in by the caller and expected back unchanged in the context.
        QCOMPARE(MetCelestialResponse::dayContext("2026-06-01", read(sunName), read(moonName)), context);
    }

    void celestialDocuments_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QString>("error"); // empty: decodes, and then the day has no sunrise
        // Four ways of having no sunrise, all accepted: no member, no time, a null time and a null
        // member.
        QTest::newRow("no sunrise member") << QByteArray(R"("sunset":{"time":"2026-06-01T22:33+02:00"})") << "";
        QTest::newRow("sunrise without time") << QByteArray(R"("sunrise":{"azimuth":40.6})") << "";
        QTest::newRow("sunrise with null time") << QByteArray(R"("sunrise":{"time":null})") << "";
        QTest::newRow("sunrise as null") << QByteArray(R"("sunrise":null)") << "";
        // Leniency ends at a time that is present but wrong: a number or a text without a zone
        // rejects the document.
        QTest::newRow("sunrise time as number")
            << QByteArray(R"("sunrise":{"time":1})") << "properties.sunrise.time: expected a string";
        QTest::newRow("sunrise without zone") << QByteArray(R"("sunrise":{"time":"2026-06-01T03:57"})")
                                              << "properties.sunrise: time: Invalid MET Norway timestamp: 2026-06-01T03:57";
        // Unlike sunrise, solar noon must have a time once the member is there.
        QTest::newRow("solar noon without time")
            << QByteArray(R"("solarnoon":{"visible":true})") << "properties.solarnoon.time: is missing";
        QTest::newRow("visible as text") << QByteArray(R"("low_moon":{"time":"2026-06-01T07:25+02:00","visible":"yes"})")
                                         << "properties.low_moon.visible: expected true or false";
    }

    void celestialDocuments()
    {
        QFETCH(QByteArray, properties);
        QFETCH(QString, error);
        // Decoded without the met envelope, hence paths that begin at properties.
        const auto document = decodeMetCelestial(R"({"properties":{)" + properties + "}}");
        QCOMPARE(document.ok(), error.isEmpty());
        if (!document.ok()) {
            QCOMPARE(document.error().message, error);
            return;
        }
        const auto day = MetCelestialResponse::dayContext("2026-06-01", document.value(), std::nullopt);
        // Holds for every row that decodes, so a row with a valid sunrise would need its own
        // expected value.
        QCOMPARE(day.sunrise, std::nullopt);
    }
};

// Decoding needs no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MetDocumentsTest)
#include "tst_met_documents.moc"

/*
 * Checks how calendar projection JSON is decoded, written back and compared. A small document with
 * exchangeable pieces goes through decodeProjection, where the table rows state just whether the
 * result is ok. Further cases look inside the decoded value, encode it again with toJson or
 * encodeProjection, and compare the outcome. The schema cases skip the document text and build a
 * projection directly from its parts. No case changes anything another one uses, so they can run
 * in any order.
 */
#include "core/BrisvaneProjection.h"
#include "core/ServiceSettings.h"

#include <QJsonDocument>
#include <QTest>

using namespace brisvane;

namespace {

// A minimal readable document; each case swaps one piece of it.
QByteArray document(const QByteArray &event,
                    const QByteArray &moonDay = R"({"date":"2025-02-10","phase_fraction":0.4,"illumination":0.9})",
                    const QByteArray &extra = "", const QByteArray &window = R"({"days_back":35,"days_ahead":400})")
{
    // The pieces are pasted in as raw text, so a case can give a field the wrong type or leave it
    // out. event and moonDay land inside array brackets and need none of their own. extra lands
    // after the closing bracket of moon_days, so it must start with a comma, as in
    // ,"runic_script":null; left empty, the object closes right there.
    return R"({"schema":"brisvane.native-calendar.v1","generated_at":"2025-01-01T00:00:00Z","center_date":"2025-02-10",)"
           R"("source":"brisvane.fenwarden.com","window":)" +
        window + R"(,"events":[)" + event + R"(],"moon_days":[)" + moonDay + "]" + extra + "}";
}

// display_title, moon_size, rune, end and runic_title are left out on purpose:
// optionalFieldsReadAsAbsentAndWriteBackWithoutKeys relies on their absence. The text must also
// stay readable on its own, since expectedSchema parses it without the surrounding document.
const QByteArray kEvent =
    R"({"id":"a","title":"🌕 Full","start":"2025-02-12","type":"lunar","description":"d","tags":["lunar","2"]})";

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row.
class ProjectionDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several failing rows use "s" as a start or "x" as a date. That is not what makes them fail:
    // the "moon_size null" row has the start "s" and is readable, so the refusal comes from the
    // defect the row is named after.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("minimal") << document(kEvent) << true;
        // A null script counts as no script. This leniency belongs to optional fields; a null for
        // the required tags is refused further down.
        QTest::newRow("runic script null") << document(kEvent, R"({"date":"x","phase_fraction":0,"illumination":0})",
                                                       R"(,"runic_script":null)")
                                           << true;
        // Unknown keys sit at four levels here: in the event (zzz), in its rune (extra), in the
        // moon day (k) and at the top (unknown). Ignoring them lets a service add fields without
        // breaking this reader. The empty tags list is accepted too.
        QTest::newRow("extra keys everywhere")
            << document(R"({"id":"a","title":"t","start":"2025-02-12","type":"x","description":"d","tags":[],"zzz":1,)"
                        R"("rune":{"symbol":"ᛃ","name":"n","pronunciation":"p","meaning":"m","description":"d","extra":true}})",
                        R"({"date":"x","phase_fraction":0,"illumination":0,"k":[]})", R"(,"unknown":{"a":1})")
            << true;
        QTest::newRow("tags missing") << document(R"({"id":"a","title":"t","start":"s","type":"x","description":"d"})") << false;
        QTest::newRow("tags null") << document(R"({"id":"a","title":"t","start":"s","type":"x","description":"d","tags":null})")
                                   << false;
        QTest::newRow("tags of numbers") << document(
                                                R"({"id":"a","title":"t","start":"s","type":"x","description":"d","tags":[1]})")
                                         << false;
        QTest::newRow("moon day without illumination") << document(kEvent, R"({"date":"x","phase_fraction":0})") << false;
        QTest::newRow("moon_size text")
            << document(R"({"id":"a","title":"t","start":"s","type":"x","description":"d","tags":[],"moon_size":"big"})")
            << false;
        // Differs from the row above in the value alone: "big" has the wrong type and fails, null
        // reads as absent and passes.
        QTest::newRow("moon_size null")
            << document(R"({"id":"a","title":"t","start":"s","type":"x","description":"d","tags":[],"moon_size":null})") << true;
        // 35.5 must be refused, not cut down to 35. The next row makes the same demand of "35":
        // text that looks like a number is not converted.
        QTest::newRow("fractional days_back") << document(kEvent, R"({"date":"x","phase_fraction":0,"illumination":0})", "",
                                                          R"({"days_back":35.5,"days_ahead":400})")
                                              << false;
        QTest::newRow("days_back as text") << document(kEvent, R"({"date":"x","phase_fraction":0,"illumination":0})", "",
                                                       R"({"days_back":"35","days_ahead":400})")
                                           << false;
        QTest::newRow("phase as text") << document(kEvent, R"({"date":"x","phase_fraction":"0.5","illumination":0})") << false;
        // The rune as a whole may be missing, but once it is there its fields are required. This
        // one has a symbol and lacks the name, pronunciation, meaning and description.
        QTest::newRow("rune missing a field")
            << document(R"({"id":"a","title":"t","start":"s","type":"x","description":"d","tags":[],"rune":{"symbol":"s"}})")
            << false;
        // The three maps are present, so the number 1 where a text belongs is the sole reason for
        // refusal.
        QTest::newRow("runic script with a number")
            << document(kEvent, R"({"date":"x","phase_fraction":0,"illumination":0})",
                        R"(,"runic_script":{"characters":{"a":1},"digraphs":{},"weekdays":{}})")
            << false;
        // Broken syntax and well-formed JSON of the wrong shape must both end as a result that is
        // not ok.
        QTest::newRow("not json") << QByteArray("{\"schema\":") << false;
        QTest::newRow("a list at the top") << QByteArray("[]") << false;
    }

    // Since ok() is all that is compared, a new failing row should differ from a readable one in a
    // single point; otherwise it may pass for the wrong reason.
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(decodeProjection(json).ok(), readable);
    }

    // Covers both ways of being absent: the event fields have no key, while runic_script is an
    // explicit null. Both read as empty optionals, and writing must drop the key instead of
    // putting a null in its place.
    void optionalFieldsReadAsAbsentAndWriteBackWithoutKeys()
    {
        const auto projection = decodeProjection(
            document(kEvent, R"({"date":"2025-02-10","phase_fraction":0.4,"illumination":0.9})", R"(,"runic_script":null)"));
        QVERIFY(projection.ok());
        QVERIFY(!projection->runicScript());
        const BrisvaneEvent &event = projection->events().first();
        QVERIFY(!event.displayTitle && !event.moonSize && !event.rune && !event.end && !event.runicTitle);
        QCOMPARE(projection->window().daysBack, 35);

        const QJsonObject written = toJson(*projection);
        QVERIFY(!written.contains(QLatin1String("runic_script")));
        const QJsonObject writtenEvent = written.value(QLatin1String("events")).toArray().first().toObject();
        for (const char *key : {"display_title", "moon_size", "rune", "end", "runic_title"})
            QVERIFY2(!writtenEvent.contains(QLatin1String(key)), key);
    }

    // The five optional event fields and the script are set here, so one that the writer or the
    // reader forgets makes the projections unequal. The runes, the emoji and 1.0123 also show that
    // non-ASCII text and fractions survive the trip.
    void writtenDocumentReadsBackEqual()
    {
        BrisvaneEvent event;
        event.id = QStringLiteral("feast-jol");
        event.title = QStringLiteral("🌲 Jól");
        event.start = QStringLiteral("2025-12-21");
        event.end = QStringLiteral("2025-12-22");
        event.type = QStringLiteral("holy_day");
        event.description = QStringLiteral("Midwinter.");
        event.rune = BrisvaneRune{QStringLiteral("ᛃ"), QStringLiteral("Jera"), QStringLiteral("yer-a"), QStringLiteral("year"),
                                  QStringLiteral("harvest")};
        event.tags = {QStringLiteral("Jól")};
        event.moonSize = 1.0123;
        event.runicTitle = QStringLiteral("ᛃᚢᛚ");
        event.displayTitle = QStringLiteral("Yule");
        BrisvaneRunicScript script{{{QStringLiteral("a"), QStringLiteral("ᚨ")}},
                                   {{QStringLiteral("th"), QStringLiteral("ᚦ")}},
                                   {{QStringLiteral("monday"), QStringLiteral("ᛗᚨᚾ")}}};
        const BrisvaneProjection original(BrisvaneProjection::schemaName(), QStringLiteral("now"), QStringLiteral("2025-12-21"),
                                          QStringLiteral("brisvane.fenwarden.com"), {35, 400}, {event},
                                          {{QStringLiteral("2025-12-21"), 0.02, 0.01}}, script);
        const auto read = decodeProjection(encodeProjection(original));
        QVERIFY(read.ok());
        QVERIFY(read.value() == original);

        // Guards the comparison itself: an operator== that overlooked displayTitle would let the
        // round trip above pass even if that field were lost.
        BrisvaneEvent other = event;
        other.displayTitle.reset();
        QVERIFY(!(other == event));
    }

    // The first date spells ó as one code point, the second as o plus a combining accent: three
    // against four UTF-16 units, which a plain QString comparison would tell apart. A day holding
    // NaN is unequal even to itself, so code that detects changes with == will see a change there
    // each time.
    void equalityFollowsCanonicalEquivalenceAndNaN()
    {
        BrisvaneMoonDay composed{QStringLiteral("J\u00f3l"), 0.5, 0.5};
        BrisvaneMoonDay decomposed{QStringLiteral("Jo\u0301l"), 0.5, 0.5};
        QVERIFY(composed == decomposed);
        BrisvaneMoonDay nan{QStringLiteral("x"), qQNaN(), 0};
        QVERIFY(!(nan == nan));
    }

    // The first row is accepted, and the others depart from it in one point. Schema and source
    // must match exactly: a capital B is enough for refusal, and the source is a bare host name
    // without a scheme. A projection without events is refused too.
    void expectedSchema_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<bool>("accepted");
        const QString s = BrisvaneProjection::schemaName();
        const QString src = QStringLiteral("brisvane.fenwarden.com");
        QTest::newRow("accepted") << s << src << true << true;
        QTest::newRow("no events") << s << src << false << false;
        QTest::newRow("other version") << QStringLiteral("brisvane.native-calendar.v2") << src << true << false;
        QTest::newRow("schema case") << QStringLiteral("Brisvane.native-calendar.v1") << src << true << false;
        QTest::newRow("source case") << s << QStringLiteral("Brisvane.fenwarden.com") << true << false;
        QTest::newRow("source with scheme") << s << QStringLiteral("https://brisvane.fenwarden.com") << true << false;
    }

    void expectedSchema()
    {
        QFETCH(QString, schema);
        QFETCH(QString, source);
        QFETCH(bool, withEvent);
        QFETCH(bool, accepted);
        QList<BrisvaneEvent> events;
        // Dereferencing the result requires kEvent to be readable; the "minimal" row in
        // reading_data would reveal it if it were not.
        if (withEvent)
            events.append(*readEvent(QJsonDocument::fromJson(kEvent).object()));
        // generatedAt, the window, the moon days and the script are left empty, and the first row
        // is still accepted, so hasExpectedSchema does not ask for them.
        const BrisvaneProjection p(schema, {}, QStringLiteral("2025-02-10"), source, {}, events, {}, std::nullopt);
        QCOMPARE(p.hasExpectedSchema(), accepted);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc file included after the class, or the
// meta-object code is missing at link time.
QTEST_GUILESS_MAIN(ProjectionDocumentTest)
#include "tst_projection_document.moc"

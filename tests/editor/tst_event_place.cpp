/*
 * Checks how an event's place is read from its location text and structured point, and how an
 * edited text and an optional selected place are written back. Reading needs a point with
 * coordinates; the text only supplies the title. Writing uses the selection if its title equals
 * the text and its coordinates are valid. Failing that, it keeps the stored point if the text is
 * unchanged, and drops it otherwise. The event is changed in place, so the tests compare it as a
 * whole afterwards.
 */
#include "editor/EventPlace.h"

#include <QTest>

using namespace brisvane;

namespace {

// read() repeats these coordinates and the radius as literals in its expected place, so a change
// here has to be made there too.
const StructuredLocation kStoredPoint{QStringLiteral("Stored"), GeoLocation{59.91, 10.75}, 50};

// Keeps an absent text and an empty one apart: std::nullopt leaves the location unset, while
// QString() sets it to an empty string. Several rows depend on that difference.
StoreEvent eventWith(std::optional<QString> location, std::optional<StructuredLocation> structured)
{
    StoreEvent event;
    event.location = location;
    event.structuredLocation = structured;
    return event;
}

} // namespace

class EventPlaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<StoreEvent>("event");
        QTest::addColumn<bool>("hasPlace");
        QTest::addColumn<QString>("title");
        QTest::newRow("location text wins") << eventWith(QStringLiteral("Town hall"), kStoredPoint) << true << "Town hall";
        // A location that is set but empty hides the point's title. Only an absent location falls
        // back to "Stored".
        QTest::newRow("empty location text still wins") << eventWith(QString(), kStoredPoint) << true << "";
        QTest::newRow("no text: the point's title") << eventWith(std::nullopt, kStoredPoint) << true << "Stored";
        const StructuredLocation untitled{std::nullopt, kStoredPoint.geoLocation, kStoredPoint.radius};
        QTest::newRow("no title anywhere") << eventWith(std::nullopt, untitled) << true << "";
        StructuredLocation noGeo = kStoredPoint;
        noGeo.geoLocation.reset();
        // Without coordinates there is no place at all, even though both a text and a titled point
        // exist.
        QTest::newRow("point without coordinates") << eventWith(QStringLiteral("Town hall"), noGeo) << false << "";
        QTest::newRow("text only") << eventWith(QStringLiteral("Town hall"), std::nullopt) << false << "";
    }

    void read()
    {
        QFETCH(StoreEvent, event);
        QFETCH(bool, hasPlace);
        QFETCH(QString, title);
        const std::optional<EventPlace> place = EventPlace::read(event);
        QCOMPARE(place.has_value(), hasPlace);
        if (hasPlace)
            QCOMPARE(*place, (EventPlace{title, 59.91, 10.75, 50}));
    }

    // Columns are the starting event, the text in the field, the place chosen if any, and the
    // location and point expected afterwards.
    void apply_data()
    {
        QTest::addColumn<StoreEvent>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<EventPlace>>("selected");
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<std::optional<StructuredLocation>>("structured");

        const EventPlace pier{QStringLiteral("Pier 4"), 40.7, -74.0, 0};
        const StructuredLocation pierPoint{QStringLiteral("Pier 4"), GeoLocation{40.7, -74.0}, 0};
        const StoreEvent stored = eventWith(QStringLiteral("Stored"), kStoredPoint);
        const std::optional<EventPlace> noPlace;

        QTest::newRow("selected place") << stored << "Pier 4" << std::optional(pier) << std::optional<QString>("Pier 4")
                                        << std::optional(pierPoint);
        QTest::newRow("radius is carried") << stored << "Pier 4" << std::optional(EventPlace{"Pier 4", 40.7, -74.0, 250})
                                           << std::optional<QString>("Pier 4")
                                           << std::optional(StructuredLocation{"Pier 4", GeoLocation{40.7, -74.0}, 250});
        QTest::newRow("text edited after choosing")
            << stored << "Pier 4, north" << std::optional(pier) << std::optional<QString>("Pier 4, north")
            << std::optional<StructuredLocation>();
        // The chosen title "Pier 4" no longer matches the text, so the selection is ignored. The
        // text equals the stored location, so the stored point stays.
        QTest::newRow("edited text equal to the stored text keeps the point")
            << stored << "Stored" << std::optional(pier) << std::optional<QString>("Stored") << std::optional(kStoredPoint);
        QTest::newRow("unchanged text keeps the point")
            << stored << "Stored" << noPlace << std::optional<QString>("Stored") << std::optional(kStoredPoint);
        // One trailing space makes the text differ from "Stored", which is enough to lose the
        // point. The space itself is saved.
        QTest::newRow("text is not trimmed")
            << stored << "Stored " << noPlace << std::optional<QString>("Stored ") << std::optional<StructuredLocation>();
        // An empty field is written as an absent location and not as an empty string.
        QTest::newRow("cleared text") << stored << "" << noPlace << std::optional<QString>()
                                      << std::optional<StructuredLocation>();
        // An absent location counts as equal to the empty field, so nothing was edited and the
        // point stays, despite its own title "Stored".
        QTest::newRow("empty text, stored empty")
            << eventWith(std::nullopt, kStoredPoint) << "" << noPlace << std::optional<QString>() << std::optional(kStoredPoint);
        QTest::newRow("latitude 91 is no selection") << stored << "Pier 4" << std::optional(EventPlace{"Pier 4", 91, 0, 0})
                                                     << std::optional<QString>("Pier 4") << std::optional<StructuredLocation>();
        // The title matches the text, but -181 is below the limit of -180, so the selection is
        // dropped. Unlike the latitude row above, the text is unchanged here and the stored point
        // survives.
        QTest::newRow("longitude -181 is no selection") << stored << "Stored" << std::optional(EventPlace{"Stored", 0, -181, 0})
                                                        << std::optional<QString>("Stored") << std::optional(kStoredPoint);
        // -90 and 180 are themselves allowed, so the range check has to include its limits.
        QTest::newRow("edges are valid") << stored << "Pole" << std::optional(EventPlace{"Pole", -90, 180, 0})
                                         << std::optional<QString>("Pole")
                                         << std::optional(StructuredLocation{"Pole", GeoLocation{-90, 180}, 0});
        // NaN compares false with every number. A check that only looks for values below or above
        // the limits would let it through.
        QTest::newRow("not a number is no selection")
            << stored << "Pier 4" << std::optional(EventPlace{"Pier 4", std::nan(""), 0, 0}) << std::optional<QString>("Pier 4")
            << std::optional<StructuredLocation>();
    }

    void apply()
    {
        QFETCH(StoreEvent, event);
        QFETCH(QString, text);
        QFETCH(std::optional<EventPlace>, selected);
        QFETCH(std::optional<QString>, location);
        QFETCH(std::optional<StructuredLocation>, structured);
        // Copied before apply() changes the event, so every field other than these two keeps its
        // original value in the comparison.
        StoreEvent expected = event;
        expected.location = location;
        expected.structuredLocation = structured;
        EventPlace::apply(text, selected, event);
        QCOMPARE(event.location, location);
        QCOMPARE(event.structuredLocation, structured);
        QCOMPARE(event, expected); // nothing else is touched
    }

    // The radius takes part in equality, and leaving it out of the initializer means 0.
    void placesCompareEveryField()
    {
        QVERIFY(!(EventPlace{"A", 1, 2, 0} == EventPlace{"A", 1, 2, 10}));
        QCOMPARE((EventPlace{"A", 1, 2}), (EventPlace{"A", 1, 2, 0}));
    }
};

QTEST_GUILESS_MAIN(EventPlaceTest)
#include "tst_event_place.moc"

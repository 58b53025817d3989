/*
 * Checks how projections are merged, put in order, re-centred, tested for a complete moon cycle
 * and loaded from a bundled file. In a.including(b), a is the base and b the newer side, and the
 * merge cases establish which side wins for events, moon days, script and header fields. They use
 * tiny projections from make. The later cases need new moons with a run of moon days between them,
 * so they turn to ProjectionBuilder and syntheticSky.
 */
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"
#include "core/ResourceBundle.h"

#include "support/ProjectionFixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The centre and generated texts are parameters so that a test can tell whose header survived a
// merge; the window is {1, 2} throughout. A script left out is an empty optional, which is not the
// same as a script with empty maps.
BrisvaneProjection make(QList<BrisvaneEvent> events, QList<BrisvaneMoonDay> days, std::optional<BrisvaneRunicScript> script = {},
                        QString center = QStringLiteral("2025-01-01"), QString generated = QStringLiteral("base"))
{
    return BrisvaneProjection(BrisvaneProjection::schemaName(), generated, center, QStringLiteral("brisvane.fenwarden.com"),
                              {1, 2}, events, days, script);
}

// Keeps the order of the events, so comparing the list checks the sorting as well as which events
// are there.
QStringList ids(const BrisvaneProjection &p)
{
    QStringList out;
    for (const auto &e : p.events())
        out.append(e.id);
    return out;
}

} // namespace

class ProjectionMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two events differ in id and description yet count as the same one, so neither field is
    // part of the identity. The header is mixed: the centre date stays with the base, while
    // generatedAt comes from the newer side.
    void newerEventReplacesTheSameIdentity()
    {
        BrisvaneEvent base =
            makeEvent(QStringLiteral("old"), QStringLiteral("solar"), QStringLiteral("2025-03-20"), QStringLiteral("Equinox"));
        BrisvaneEvent newer = base;
        newer.id = QStringLiteral("new");
        newer.description = QStringLiteral("Updated.");
        const auto merged =
            make({base}, {}).including(make({newer}, {}, {}, QStringLiteral("2030-01-01"), QStringLiteral("newer")));
        QCOMPARE(ids(merged), QStringList{QStringLiteral("new")});
        QCOMPARE(merged.events().first().description, QStringLiteral("Updated."));
        QCOMPARE(merged.centerDate(), QStringLiteral("2025-01-01"));
        QCOMPARE(merged.generatedAt(), QStringLiteral("newer"));
        QCOMPARE(merged.window().daysBack, 1);
    }

    // Start and type agree, but the title belongs to the identity, so both events stay. "b" comes
    // from the base and still ends up second, because events with equal starts are ordered by id.
    void changedTitleKeepsBothOrderedById()
    {
        const auto a =
            makeEvent(QStringLiteral("b"), QStringLiteral("solar"), QStringLiteral("2025-03-20"), QStringLiteral("Equinox"));
        const auto b = makeEvent(QStringLiteral("a"), QStringLiteral("solar"), QStringLiteral("2025-03-20"),
                                 QStringLiteral("Spring Equinox"));
        QCOMPARE(ids(make({a}, {}).including(make({b}, {}))), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Even a merge with an empty projection removes duplicates within the base. The two events
    // share type, start and title, and the later one in the list is kept.
    void laterDuplicateInTheBaseWins()
    {
        auto first =
            makeEvent(QStringLiteral("first"), QStringLiteral("solar"), QStringLiteral("2025-03-20"), QStringLiteral("Equinox"));
        auto second = first;
        second.id = QStringLiteral("second");
        QCOMPARE(ids(make({first, second}, {}).including(make({}, {}))), QStringList{QStringLiteral("second")});
    }

    void resultIsSortedAndDeterministic()
    {
        // Equal start and id but other types or titles: ordered by type, then title, whatever
        // the input order.
        const auto x =
            makeEvent(QStringLiteral("same"), QStringLiteral("solar"), QStringLiteral("2025-01-02"), QStringLiteral("B"));
        const auto y =
            makeEvent(QStringLiteral("same"), QStringLiteral("lunar"), QStringLiteral("2025-01-02"), QStringLiteral("Z"));
        const auto z =
            makeEvent(QStringLiteral("same"), QStringLiteral("solar"), QStringLiteral("2025-01-02"), QStringLiteral("A"));
        // By its id "zz" this event would come last; its earlier start puts it first, which shows
        // that start outranks id.
        const auto early =
            makeEvent(QStringLiteral("zz"), QStringLiteral("solar"), QStringLiteral("2025-01-01"), QStringLiteral("E"));
        // Four moon days go in and three come out. 2025-01-01 is on both sides, and the newer
        // phase of 0.1 replaces the 0 from the base. The base lists its days backwards, so the
        // checks on first and last prove the sorting.
        const auto m1 =
            make({x, early}, {{QStringLiteral("2025-01-03"), 0, 0}, {QStringLiteral("2025-01-01"), 0, 0}})
                .including(make({z, y}, {{QStringLiteral("2025-01-02"), 0.5, 1}, {QStringLiteral("2025-01-01"), 0.1, 0.1}}));
        // The same four events, dealt out differently between base and newer. No two share an
        // identity, so neither side can override the other and the event lists must be equal.
        const auto m2 = make({z, early}, {}).including(make({y, x}, {}));
        QStringList order;
        for (const auto &e : m1.events())
            order.append(e.start + e.type + e.title);
        QCOMPARE(order, (QStringList{"2025-01-01solarE", "2025-01-02lunarZ", "2025-01-02solarA", "2025-01-02solarB"}));
        QVERIFY(m1.events() == m2.events());
        QCOMPARE(m1.moonDays().size(), 3);
        QCOMPARE(m1.moonDays().first().phaseFraction, 0.1);
        QCOMPARE(m1.moonDays().last().date, QStringLiteral("2025-01-03"));
    }

    // A newer projection without a script must not wipe out the one in the base; when both have
    // one, the newer value for "a" wins.
    void runicScriptComesFromTheNewerWhenItHasOne()
    {
        const BrisvaneRunicScript base{{{QStringLiteral("a"), QStringLiteral("1")}}, {}, {}};
        const BrisvaneRunicScript newer{{{QStringLiteral("a"), QStringLiteral("2")}}, {}, {}};
        QCOMPARE(make({}, {}, base).including(make({}, {})).runicScript(), base);
        QCOMPARE(make({}, {}, base).including(make({}, {}, newer)).runicScript(), newer);
    }

    // The hour is ignored: 23:59 on 10 February is still the current centre day, so nothing
    // changes. 20 March has an event but lies beyond the moon days, which end on 20 February, so
    // the centre stays put there as well. 15 February is covered, and nothing but the centre date
    // moves.
    void recentering()
    {
        const auto p =
            ProjectionBuilder()
                .centerDate(QStringLiteral("2025-02-10"))
                .moonDays(QStringLiteral("2025-02-01"), QStringLiteral("2025-02-20"))
                .event(makeEvent(QStringLiteral("e"), QStringLiteral("solar"), QStringLiteral("2025-03-20"), QStringLiteral("E")))
                .build();
        QVERIFY(p.recentered(utc::instant(2025, 2, 10, 23, 59)) == p);
        QVERIFY(p.recentered(utc::instant(2025, 3, 20)) == p);
        const auto moved = p.recentered(utc::instant(2025, 2, 15, 8));
        QCOMPARE(moved.centerDate(), QStringLiteral("2025-02-15"));
        QVERIFY(moved.events() == p.events() && moved.moonDays() == p.moonDays() && moved.window() == p.window());
    }

    // The new moons of 29 January and 28 February enclose 10 February. Moon days are needed up to
    // 27 February, the day before the next new moon; that new moon's own date can do without one.
    void completeCycle()
    {
        const Instant day = utc::instant(2025, 2, 10);
        const auto full = ProjectionBuilder()
                              .newMoon(QStringLiteral("2025-01-29"), 2, QStringLiteral("Snow"))
                              .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
                              .moonDays(QStringLiteral("2025-01-29"), QStringLiteral("2025-02-27"));
        QVERIFY(full.build().containsCompleteCycle(day));
        // The same sky under a different source does not count as complete. The builder is copied
        // first, so full keeps its source.
        QVERIFY(!ProjectionBuilder(full).source(QStringLiteral("elsewhere")).build().containsCompleteCycle(day));

        const auto partial = ProjectionBuilder()
                                 .newMoon(QStringLiteral("2025-01-29"), 2, QStringLiteral("Snow"))
                                 .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
                                 .moonDays(QStringLiteral("2025-01-29"), QStringLiteral("2025-02-26"))
                                 .moonDay(QStringLiteral("2025-02-27"), 0.98, 1.5) // invalid illumination
                                 .build();
        // Making a cycle is the weaker test: it succeeds here although the illumination of 1.5 on
        // the last day keeps the cycle from being complete. A successful make must therefore not
        // be taken as proof of complete data.
        QVERIFY(BrisvaneCycle::make(partial, day));
        QVERIFY(!partial.containsCompleteCycle(day));
    }

    // Goes through the ways to have no usable file before the good one: missing, without events,
    // not JSON. The steps rewrite the same file, so their order matters.
    void bundled()
    {
        QTemporaryDir folder;
        const ResourceBundle bundle(folder.path());
        QVERIFY(!BrisvaneProjection::bundled(bundle, utc::instant(2025, 2, 10)));

        // The QFile is closed when the lambda returns, which flushes the bytes to disk before
        // bundled reads them.
        const auto write = [&](const QByteArray &bytes) {
            QFile file(folder.filePath(QStringLiteral("BrisvaneProjection.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Well-formed, and with a moon day on the very date asked for, but without events; that
        // yields nothing, just like a missing file.
        write(encodeProjection(make({}, {{QStringLiteral("2025-02-10"), 0.5, 1}})));
        QVERIFY(!BrisvaneProjection::bundled(bundle, utc::instant(2025, 2, 10)));
        write("{not json");
        QVERIFY(!BrisvaneProjection::bundled(bundle, utc::instant(2025, 2, 10)));

        // Three months from January cover 20 February. The result is centred on the day passed in,
        // not on the centre date stored in the file.
        write(encodeProjection(syntheticSky(QStringLiteral("2025-01-01"), 3)));
        const auto centred = BrisvaneProjection::bundled(bundle, utc::instant(2025, 2, 20, 13));
        QVERIFY(centred);
        QCOMPARE(centred->centerDate(), QStringLiteral("2025-02-20"));
    }
};

QTEST_GUILESS_MAIN(ProjectionMergeTest)
#include "tst_projection_merge.moc"

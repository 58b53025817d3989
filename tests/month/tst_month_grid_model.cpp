// The grid model over a calendar model, without a window: coalesced rebuilds, rows updated
// in place, the rows' ready values, the clicks' and headers' hand-offs, the weather
// preparation and stamps, and the calendar model's moon sample.
#include "MonthViewFixture.h"

#include "month/views/MonthGridRows.h"
#include "support/GoldenJson.h"
#include "support/StoreValues.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

class RecordingOpener final : public CalendarLoreOpener
{
public:
    QStringList opened;
    QList<CalendarLoreHoverPhase> hovers;
    void openLore(const CalendarLoreTopic &topic) override { opened.append(topic.id()); }
    void hoverLore(const CalendarLoreTopic &, const CalendarLoreHoverPhase &phase) override { hovers.append(phase); }
};

QVariant role(const RowsModel &rows, int row, const char *name) { return rows.value(row, QString::fromLatin1(name)); }

} // namespace

class MonthGridModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MonthScene> m_scene;

    MonthGridModel &grid() { return *m_scene->grid; }

    // The grid model over the scene's calendar model at a fixed size, without a view.
    void makeGrid()
    {
        m_scene->harness.make();
        m_scene->grid = std::make_unique<MonthGridModel>();
        QCOMPARE(testModelsOf(&grid()), 8);
        grid().setModel(&m_scene->model());
        grid().setGridSize(QSizeF(700, 600));
        grid().rebuildNow();
    }

    int rowOf(const RowsModel &rows, const char *name, const QVariant &value)
    {
        for (int i = 0; i < rows.count(); ++i)
            if (role(rows, i, name) == value)
                return i;
        return -1;
    }

private Q_SLOTS:
    void init() { m_scene = std::make_unique<MonthScene>(); }
    void cleanup()
    {
        m_scene.reset();
        qunsetenv("BRISVANE_CALENDAR_SERVICE_URL");
    }

    void aBurstOfChangesRebuildsOnce()
    {
        makeGrid();
        m_scene->harness.settle();
        const int before = grid().revision();
        grid().setShowRunes(true);
        grid().setWeekStart(QStringLiteral("sunday"));
        QMetaObject::invokeMethod(&m_scene->model(), "calendarEventsByDayChanged");
        QMetaObject::invokeMethod(&m_scene->model(), "remindersByDayChanged");
        QCOMPARE(grid().revision(), before);
        QTRY_COMPARE(grid().revision(), before + 1);
        QTest::qWait(20);
        QCOMPARE(grid().revision(), before + 1);
        // The Sunday week now begins the header row.
        QCOMPARE(role(*grid().headers(), 0, "weekday").toInt(), lunarWeekday::number(LunarWeekday::sunday));
    }

    // A redraw of the same lunation changes only the rows that differ; the views keep their
    // delegates. A lunation of another length adds or removes rows at the end.
    void rowsUpdateInPlace()
    {
        RowsModel rows({"a", "b"});
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setRows({{1, "x"}, {2, "y"}, {3, "z"}});
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);

        rows.setRows({{1, "x"}, {2, "changed"}, {3, "z"}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        // Only the role that changed.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{Qt::UserRole + 2});
        // Neighbouring changed rows go out together with every role that changed among them;
        // an unchanged row between ends the run.
        rows.setRows({{9, "x"}, {2, "again"}, {3, "z"}});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(1).at(1).toModelIndex().row(), 1);
        QCOMPARE(changed.at(1).at(2).value<QList<int>>(), (QList<int>{Qt::UserRole + 1, Qt::UserRole + 2}));
        rows.setRows({{1, "x"}, {2, "again"}, {4, "z"}});
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.at(2).at(1).toModelIndex().row(), 0);
        QCOMPARE(changed.at(3).at(0).toModelIndex().row(), 2);
        rows.setRows({{1, "x"}});
        QCOMPARE(removed.size(), 1);
        rows.setRows({{1, "x"}, {5, "new"}});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rows.data(rows.index(1), Qt::UserRole + 2).toString(), QStringLiteral("new"));
        QCOMPARE(rows.value(1, QStringLiteral("a")).toInt(), 5);
        QVERIFY(!rows.value(1, QStringLiteral("missing")).isValid());
    }

    // Rows a smaller set leaves over stay as spares that draw nothing, and a larger set
    // takes them back: no delegate is made or dropped.
    void spareRowsKeepTheirDelegates()
    {
        RowsModel rows({"a", "frameWidth"});
        rows.setSpareValues({{QStringLiteral("frameWidth"), 0.0}});
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setRows({{1, 10.0}, {2, 10.0}, {3, 10.0}});
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&rows, &RowsModel::countChanged);

        rows.setRows({{7, 10.0}});
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.data(rows.index(2), Qt::UserRole + 1).toInt(), 3);
        QCOMPARE(rows.data(rows.index(2), Qt::UserRole + 2).toDouble(), 0.0);
        QVERIFY(!rows.value(2, QStringLiteral("a")).isValid());
        rows.setRows({{7, 10.0}, {8, 12.0}, {9, 12.0}, {10, 12.0}});
        QCOMPARE(rows.count(), 4);
        QCOMPARE(rows.data(rows.index(2), Qt::UserRole + 2).toDouble(), 12.0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 1); // only the fourth row is new
        QCOMPARE(counted.size(), 2);
    }

    // Keyed rows (schedule blocks) keep their delegates only while the same rows stay in the
    // same order; a row that comes, goes or moves replaces them all.
    void keyedRowsResetWhenKeysChange()
    {
        RowsModel rows({"id", "y"});
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setRows({"a", "b"}, {{"a", 1.0}, {"b", 2.0}});
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&rows, &RowsModel::countChanged);

        rows.setRows({"a", "b"}, {{"a", 1.0}, {"b", 5.0}});
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        rows.setRows({"b", "a"}, {{"b", 5.0}, {"a", 1.0}});
        QCOMPARE(reset.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("id")).toString(), QStringLiteral("b"));
        QCOMPARE(counted.size(), 0);
        rows.setRows({"b"}, {{"b", 5.0}});
        QCOMPARE(reset.size(), 2);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(counted.size(), 1);
    }

    void readyValues()
    {
        // Three stops become four (the last repeated); no band, no stops.
        const QVariantList stops = monthRows::bandStops({{0.45, Qt::transparent}, {0.72, Qt::red}, {1.0, Qt::blue}});
        QCOMPARE(stops.size(), 4);
        QCOMPARE(stops[3].toMap().value("position").toDouble(), 1.0);
        QCOMPARE(stops[3].toMap().value("color").value<QColor>(), QColor(Qt::blue));
        QVERIFY(monthRows::bandStops({}).isEmpty());

        // Headers share the cells' column edges.
        makeGrid();
        const RowsModel &headers = *grid().headers();
        QCOMPARE(headers.count(), 7);
        QCOMPARE(role(headers, 3, "frameX").toDouble(), grid().values().cells[3].frame.x());
        QCOMPARE(role(headers, 6, "frameWidth").toDouble(), grid().values().cells[6].frame.width());
        QCOMPARE(role(headers, 0, "title").toString(), QStringLiteral("Mánadagr"));
        QCOMPARE(role(headers, 0, "helpText").toString(), QStringLiteral("Read the story of Mánadagr"));
    }

    void cellRowsCarryTheCellValues()
    {
        m_scene->seedEvent(QStringLiteral("Lunch"), local(2025, 6, 10, 12), local(2025, 6, 10, 13));
        makeGrid();
        const RowsModel &cells = *grid().cells();
        QCOMPARE(cells.count(), 35);
        QCOMPARE(grid().rowCount(), 5);
        const int first = rowOf(cells, "dayKey", QStringLiteral("2025-05-29"));
        QCOMPARE(first, 3);
        QVERIFY(role(cells, 2, "isOutsideCycle").toBool());
        QVERIFY(!role(cells, first, "isOutsideCycle").toBool());
        // The opening new moon: its band and the middle of its disc, 1.8 cells across and
        // centred on the cell.
        // Its band: the moon's own day is strongest in the middle; the band is drawn in two
        // halves of the 120-point cell.
        QVERIFY(role(cells, first, "hasBand").toBool());
        QCOMPARE(role(cells, first, "position1").toDouble(), 0.5);
        QCOMPARE(role(cells, first, "bandPieceHeight").toDouble(), 60.0);
        QVERIFY(!role(cells, rowOf(cells, "dayKey", QStringLiteral("2025-06-05")), "hasBand").toBool());
        const RowsModel &discs = *grid().newMoonDiscs();
        const int disc = rowOf(discs, "dayKey", QStringLiteral("2025-05-29"));
        QVERIFY(disc >= 0);
        QCOMPARE(role(discs, disc, "discSize").toDouble(), 180.0);
        QCOMPARE(role(discs, disc, "discX").toDouble(), -40.0);
        QCOMPARE(role(discs, disc, "frameX").toDouble(), role(cells, first, "frameX").toDouble());
        // Its neighbours show the outer slices; the full moon's discs are kept apart.
        QCOMPARE(role(discs, rowOf(discs, "dayKey", QStringLiteral("2025-05-30")), "discX").toDouble(), -140.0);
        QCOMPARE(rowOf(discs, "dayKey", QStringLiteral("2025-06-13")), -1);
        QVERIFY(rowOf(*grid().fullMoonDiscs(), "dayKey", QStringLiteral("2025-06-13")) >= 0);
        const int today = rowOf(cells, "dayKey", QStringLiteral("2025-06-10"));
        QVERIFY(role(cells, today, "isToday").toBool());
        // Its one chip, framed in the grid: in lane 0 of its cell, inset 2 points.
        // Besides the projection's own chips (the feast day's two, the solstice), today's one
        // chip, framed in the grid: in lane 0 of its cell, inset 2 points.
        const RowsModel &chips = *grid().chips();
        QCOMPARE(chips.count(), 35 * grid().laneCount());
        QList<int> held;
        for (int i = 0; i < chips.count(); ++i)
            if (role(chips, i, "hasChip").toBool())
                held.append(i);
        QCOMPARE(held.size(), 4);
        const int lunch = rowOf(chips, "dayKey", QStringLiteral("2025-06-10"));
        QVERIFY(role(chips, lunch, "hasChip").toBool());
        QCOMPARE(role(chips, lunch, "lane").toInt(), 0);
        QCOMPARE(role(chips, lunch, "title").toString(), QStringLiteral("Lunch"));
        QVERIFY(role(chips, lunch, "markerId").toString().startsWith(QStringLiteral("event-")));
        QCOMPARE(role(chips, lunch, "frameX").toDouble(), role(cells, today, "frameX").toDouble() + 2);
        QCOMPARE(role(chips, lunch, "frameY").toDouble(), role(cells, today, "frameY").toDouble() + 8);
        QCOMPARE(role(chips, lunch, "frameWidth").toDouble(), 96.0);
    }

    // Every layer of the grid for the scene's lunation with a timed event, an all-day event
    // over three days and a reminder, against a reviewed copy (the golden file).
    void rowsMatchTheGoldenFile()
    {
        m_scene->seedEvent(QStringLiteral("Lunch"), local(2025, 6, 10, 12), local(2025, 6, 10, 13));
        m_scene->seedEvent(QStringLiteral("Trip"), local(2025, 6, 16), local(2025, 6, 19), true);
        m_scene->seedReminder(QStringLiteral("Buy milk"), testing::dayComponents(2025, 6, 12));
        makeGrid();
        QJsonObject layers;
        const QMetaObject *meta = grid().metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (auto *rows = qobject_cast<RowsModel *>(qvariant_cast<QObject *>(property.read(&grid()))))
                layers.insert(QString::fromLatin1(property.name()), goldenRows(*rows));
        }
        QCOMPARE(layers.size(), 8);
        const QString diff =
            compareWithGolden(QJsonDocument(layers), QStringLiteral(BRISVANE_TEST_FIXTURES "/month/grid-golden.json"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Every layer's rows as the golden file has them, without the spares a longer lunation
    // left over.
    QJsonObject layersOf(MonthGridModel &grid)
    {
        QJsonObject layers;
        const QMetaObject *meta = grid.metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (auto *rows = qobject_cast<RowsModel *>(qvariant_cast<QObject *>(property.read(&grid))))
                layers.insert(QString::fromLatin1(property.name()),
                              QJsonArray::fromVariantList(goldenRows(*rows).toVariantList().mid(0, rows->count())));
        }
        return layers;
    }

    void neighboursMadeAhead_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("change");
        QTest::newRow("next") << 1 << "";
        QTest::newRow("previous") << -1 << "";
        QTest::newRow("next after a commit") << 1 << "commit";
        QTest::newRow("next after a setting") << 1 << "setting";
    }

    // The lunations either side are made ahead from what the model read ahead; moving there
    // shows what a fresh build shows, also after a change that drops or outdates them.
    void neighboursMadeAhead()
    {
        QFETCH(int, step);
        QFETCH(QString, change);
        m_scene->seedEvent(QStringLiteral("Voyage"), local(2025, 7, 2), local(2025, 7, 9), true);
        m_scene->seedEvent(QStringLiteral("Dinner"), local(2025, 5, 20, 19), local(2025, 5, 20, 21));
        m_scene->seedReminder(QStringLiteral("Pack"), testing::dayComponents(2025, 7, 1));
        makeGrid();
        BrisvaneModel &model = m_scene->model();
        const Instant target = *model.cycleStepTarget(step);
        QTRY_VERIFY(grid().isPrepared(target));
        if (change == QStringLiteral("commit"))
            m_scene->seedEvent(QStringLiteral("Late"), local(2025, 7, 3, 22), local(2025, 7, 3, 23));
        else if (change == QStringLiteral("setting"))
            grid().setWeekStart(QStringLiteral("sunday"));
        const int before = grid().revision();
        model.moveCycle(step);
        m_scene->harness.settle();
        QTRY_VERIFY(grid().revision() > before);
        QTRY_COMPARE(grid().values().days.size() > 0 && model.selectedDate() == target, true);

        MonthGridModel fresh;
        fresh.setModel(&model);
        fresh.setGridSize(grid().gridSize());
        fresh.setWeekStart(grid().weekStart());
        fresh.setFullMoonHue(grid().fullMoonHue());
        fresh.rebuildNow();
        QCOMPARE(layersOf(grid()), layersOf(fresh));
        QVERIFY(!layersOf(grid()).value(QStringLiteral("cells")).toArray().isEmpty());
    }

    void clicksSelectAndHandUp()
    {
        makeGrid();
        QSignalSpy open(&grid(), &MonthGridModel::openDayRequested);
        QSignalSpy add(&grid(), &MonthGridModel::addEventRequested);

        grid().openDay(QStringLiteral("2025-06-03"));
        QCOMPARE(m_scene->model().selectedDayKey(), QStringLiteral("2025-06-03"));
        QCOMPARE(open.size(), 1);
        QCOMPARE(fromDateTime(open.at(0).at(0).toDateTime()), utc::instant(2025, 6, 3));

        grid().addEvent(QStringLiteral("2025-06-04"));
        QCOMPARE(m_scene->model().selectedDayKey(), QStringLiteral("2025-06-04"));
        QCOMPARE(add.size(), 1);
        QCOMPARE(fromDateTime(add.at(0).at(0).toDateTime()), utc::instant(2025, 6, 4));

        // Placeholder cells and days no longer shown do nothing.
        grid().openDay(QStringLiteral("2025-05-27"));
        grid().addEvent(QStringLiteral("2025-05-27"));
        grid().openDay(QStringLiteral("2025-08-01"));
        QCOMPARE(open.size(), 1);
        QCOMPARE(add.size(), 1);
        QCOMPARE(m_scene->model().selectedDayKey(), QStringLiteral("2025-06-04"));
    }

    void weekdayHeadersHandUpStories()
    {
        makeGrid();
        RecordingOpener opener;
        grid().setLoreOpener(&opener);
        QSignalSpy hovered(&grid(), &MonthGridModel::weekdayLoreHovered);

        grid().openWeekdayLore(lunarWeekday::number(LunarWeekday::wednesday));
        QCOMPARE(opener.opened, QStringList{CalendarLoreTopic::weekday(LunarWeekday::wednesday).id()});

        grid().hoverWeekdayLore(2, true, QPointF(40, 12));
        grid().hoverWeekdayLore(2, false, {});
        QCOMPARE(opener.hovers.size(), 2);
        QCOMPARE(opener.hovers[0].activeAt, std::optional(QPointF(40, 12)));
        QVERIFY(!opener.hovers[1].activeAt);
        QCOMPARE(hovered.size(), 2);
        QCOMPARE(hovered.at(0).at(0).toString(), CalendarLoreTopic::weekday(LunarWeekday::wednesday).id());

        // A late leave of the previous header keeps the newer highlight.
        grid().hoverWeekday(2, true);
        grid().hoverWeekday(3, true);
        grid().hoverWeekday(2, false);
        QCOMPARE(grid().hoveredWeekday(), 3);
        grid().hoverWeekday(3, false);
        QCOMPARE(grid().hoveredWeekday(), -1);
        grid().setLoreOpener(nullptr);
    }

    void weatherStampsAndPreparation()
    {
        ScriptedWeather weather;
        weather.addNoon(2025, 6, 10, 12.5);
        weather.addNoon(2025, 6, 27, 20); // a placeholder day: no stamp, nothing to prepare
        makeGrid();
        grid().setWeatherSource(&weather);
        grid().rebuildNow();

        QCOMPARE(weather.prepared.size(), 1);
        QCOMPARE(weather.prepared[0], QList<Instant>{local(2025, 6, 10)});
        const RowsModel &stamps = *grid().stamps();
        QCOMPARE(stamps.count(), 1);
        QCOMPARE(role(stamps, 0, "identifier").toString(), QStringLiteral("calendar-month-weather-2025-06-10"));
        QCOMPARE(role(stamps, 0, "temperatureText").toString(), QStringLiteral("13°"));
        const QRectF cell = grid().values().dayFrames.value(QStringLiteral("2025-06-10"));
        QCOMPARE(role(stamps, 0, "frameX").toDouble(), cell.right() - 41);
        QCOMPARE(role(stamps, 0, "frameY").toDouble(), cell.bottom() - 55);

        // The same forecast hours prepare nothing again; new hours do.
        grid().rebuildNow();
        QCOMPARE(weather.prepared.size(), 1);
        weather.addNoon(2025, 6, 11, 14);
        grid().rebuildNow();
        QCOMPARE(weather.prepared.size(), 2);
        QCOMPARE(weather.prepared[1].size(), 2);

        // Without weather: no stamps and nothing asked.
        grid().setShowWeather(false);
        grid().rebuildNow();
        QCOMPARE(stamps.count(), 0);
        weather.addNoon(2025, 6, 12, 14);
        grid().rebuildNow();
        QCOMPARE(weather.prepared.size(), 2);
        grid().setWeatherSource(nullptr);
    }

    // A read-only calendar copies the projection only when it subscribes to the maker's feed,
    // told by its address's host (BRISVANE_FEED_HOST here), whatever its title says.
    void makerFeedCopiesHideByAddress()
    {
        StoreCalendar feed = calendarNamed(QStringLiteral("feed"), QStringLiteral("Brisvane"));
        feed.type = CalendarType::subscription;
        feed.isSubscribed = true;
        feed.allowsContentModifications = false;
        feed.subscriptionUrl = QUrl(QStringLiteral("webcal://calendar-feed.test/lunar.ics"));
        StoreCalendar lookalike = feed;
        lookalike.calendarIdentifier = QStringLiteral("lookalike");
        lookalike.subscriptionUrl = QUrl(QStringLiteral("webcal://calendars.example.org/lunar.ics"));
        m_scene->harness.memory.putCalendar(feed);
        m_scene->harness.memory.putCalendar(lookalike);
        for (const QString &calendar : {feed.calendarIdentifier, lookalike.calendarIdentifier})
            QVERIFY(m_scene->harness.memory
                        .seedEvent(eventAt(calendar, QStringLiteral("Norse Summer Solstice"), local(2025, 6, 21),
                                           local(2025, 6, 22), true))
                        .ok());
        makeGrid();
        QTRY_COMPARE(m_scene->model().calendarEvents(QStringLiteral("2025-06-21")).size(), 2);
        grid().rebuildNow();

        QCOMPARE(m_scene->model().makerFeedCalendarIDs(), QSet<QString>{feed.calendarIdentifier});
        QStringList shown;
        for (const MonthGridCell &cell : grid().values().cells)
            if (cell.values.dayKey == QLatin1String("2025-06-21"))
                for (const MonthEventMarker &marker : cell.values.markers)
                    shown.append(marker.id);
        QString lookalikeEvent;
        for (const CalendarEvent &e : m_scene->model().calendarEvents(QStringLiteral("2025-06-21")))
            if (e.calendarIdentifier == lookalike.calendarIdentifier)
                lookalikeEvent = QStringLiteral("event-") + e.id;
        QCOMPARE(shown, (QStringList{QStringLiteral("canonical-solstice-2025"), lookalikeEvent}));
    }

    void moonSampleOfTheModel()
    {
        // Two records for one day: the first is the sample.
        m_scene->harness.baseline = [](Instant on) {
            const BrisvaneProjection sky = monthSky(on);
            QList<BrisvaneMoonDay> days = sky.moonDays();
            days.append({QStringLiteral("2025-06-10"), 0.99, 0.01});
            return std::optional(BrisvaneProjection(sky.schema(), sky.generatedAt(), sky.centerDate(), sky.source(), sky.window(),
                                                    sky.events(), days, sky.runicScript()));
        };
        m_scene->harness.make();
        const auto sample = m_scene->model().moonSample(QStringLiteral("2025-06-10"));
        QVERIFY(sample);
        QCOMPARE(sample->phaseFraction, 10.0 / 30.0);
        QVERIFY(!m_scene->model().moonSample(QStringLiteral("1999-01-01")));
        m_scene->harness.destroyModel();

        m_scene->harness.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        m_scene->harness.make(false);
        QVERIFY(!m_scene->model().moonSample(QStringLiteral("2025-06-10")));
    }
};

QTEST_MAIN(MonthGridModelTest)
#include "tst_month_grid_model.moc"

// The month surface drawn offscreen over a calendar model on an in-memory store: what the
// cells, discs, chips, bars and captions show, their pixels, the Gregorian preview, the
// clicks of the click layer under a test clock, the weekday headers, the unavailable state
// and a lunation switch that keeps the cells' delegates.
#include "MonthViewFixture.h"

#include "core/ColorContrast.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

QString idOf(const BrisvaneModel &model, const QString &title)
{
    for (const CalendarEvent &e : model.allCalendarEvents())
        if (e.title == title)
            return e.id;
    return QStringLiteral("<no %1>").arg(title);
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

// A colour over another at an opacity.
QColor over(QColor top, double opacity, QColor ground)
{
    const auto mix = [&](int t, int g) { return static_cast<int>(t * opacity + g * (1 - opacity) + 0.5); };
    return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()), mix(top.blue(), ground.blue()));
}

} // namespace

class MonthGridViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MonthScene> m_scene;

    MonthScene &scene() { return *m_scene; }

    // Trip: all day 10-12 June (one row). Voyage: all day 14-17 June (across two rows). Lunch:
    // 12:00-13:00 on 10 June. A reminder due 10 June.
    void seedMonth()
    {
        scene().seedEvent(QStringLiteral("Trip"), local(2025, 6, 10), local(2025, 6, 13), true);
        scene().seedEvent(QStringLiteral("Voyage"), local(2025, 6, 14), local(2025, 6, 18), true);
        scene().seedEvent(QStringLiteral("Lunch"), local(2025, 6, 10, 12), local(2025, 6, 10, 13));
        DateComponents due;
        due.year = 2025;
        due.month = 6;
        due.day = 10;
        scene().seedReminder(QStringLiteral("Pay rent"), due);
    }

    // The names of the shown chips of a day whose names begin with the prefix, top down.
    QStringList chipsOf(const QString &dayKey, const QString &prefix)
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (at->objectName().startsWith(prefix) && at->property("dayKey").toString() == dayKey && MonthScene::shows(at))
                found.append(at);
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(scene().view.get());
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList names;
        for (QQuickItem *chip : found)
            names.append(chip->objectName());
        return names;
    }
    QQuickItem *chip(const QString &dayKey, const QString &name)
    {
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (!found && at->objectName() == name && at->property("dayKey").toString() == dayKey)
                found = at;
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(scene().view.get());
        return found;
    }

private Q_SLOTS:
    void init() { m_scene = std::make_unique<MonthScene>(); }
    void cleanup()
    {
        m_scene.reset();
        qunsetenv("BRISVANE_CALENDAR_SERVICE_URL");
    }

    void showsTheLunation()
    {
        seedMonth();
        QVERIFY(scene().show());
        const MonthGridValues &values = scene().grid->values();
        // 29 May (a Thursday) opens the lunation: three placeholders before it, three after
        // its 29 days, five rows.
        QCOMPARE(values.days.size(), 35);
        QCOMPARE(values.days[0].date, QStringLiteral("2025-05-26"));
        QCOMPARE(values.days[0].number, 0);
        QCOMPARE(values.days[3].number, 1);
        QCOMPARE(values.days[31].number, 29);
        QCOMPARE(values.days[32].date, QStringLiteral("2025-06-27"));
        QCOMPARE(values.days[32].number, 0);
        for (const BrisvaneCycle::Day &day : values.days)
            QVERIFY2(MonthScene::shows(scene().cell(day.date)), qPrintable(day.date));
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("clickLayer"), scene().cell(QStringLiteral("2025-05-28")))));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("clickLayer"), scene().cell(QStringLiteral("2025-05-29")))));

        // Headers in the Monday week, with the model's weekday titles.
        QCOMPARE(scene()
                     .item(QStringLiteral("weekdayTitle"), scene().item(QStringLiteral("weekdayHeader-0")))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Mánadagr"));

        // Moon discs on the three days of each band, none elsewhere.
        for (const char *key : {"2025-05-28", "2025-05-29", "2025-05-30", "2025-06-12", "2025-06-13", "2025-06-14", "2025-06-26",
                                "2025-06-27", "2025-06-28"}) {
            QQuickItem *slice = scene().item(QStringLiteral("moonDisc-") + QString::fromLatin1(key));
            QVERIFY2(MonthScene::shows(slice), key);
            QCOMPARE(MonthScene::sceneRect(slice), MonthScene::sceneRect(scene().cell(QString::fromLatin1(key))));
            QVERIFY(slice->clip());
            QVERIFY(scene().item(QStringLiteral("moonDisc"), slice)->property("hasPicture").toBool());
        }
        QVERIFY(!scene().item(QStringLiteral("moonDisc-2025-06-05")));
        QCOMPARE(scene().grid->fullMoonDiscs()->count(), 3);
        QCOMPARE(scene().grid->newMoonDiscs()->count(), 6);
        const auto isFull = [&](const char *key) {
            return scene()
                .item(QStringLiteral("moonDisc"), scene().item(QStringLiteral("moonDisc-") + QString::fromLatin1(key)))
                ->property("isFullMoon")
                .toBool();
        };
        QVERIFY(isFull("2025-06-13"));
        QVERIFY(!isFull("2025-05-29"));

        // Chips: the feast day's moon and feast, the solstice without "Norse ", no new-moon chip
        // on an ordinary day, and today's reminder and timed event; the bars' days carry no chip
        // of their event.
        QCOMPARE(chipsOf(QStringLiteral("2025-06-13"), QStringLiteral("canonical-")),
                 (QStringList{"canonical-full-2025-06-13", "canonical-feast-5"}));
        QQuickItem *solstice = chip(QStringLiteral("2025-06-21"), QStringLiteral("canonical-solstice-2025"));
        QVERIFY(MonthScene::shows(solstice));
        QCOMPARE(scene().item(QStringLiteral("chipTitle"), solstice)->property("text").toString(),
                 QStringLiteral("Summer Solstice"));
        QVERIFY(chipsOf(QStringLiteral("2025-05-29"), QStringLiteral("canonical-")).isEmpty());
        const QString lunch = QStringLiteral("event-") + idOf(scene().model(), QStringLiteral("Lunch"));
        QCOMPARE(chipsOf(QStringLiteral("2025-06-10"), QStringLiteral("reminder-")).size(), 1);
        QCOMPARE(chipsOf(QStringLiteral("2025-06-10"), QStringLiteral("event-")), QStringList{lunch});
        QVERIFY(chipsOf(QStringLiteral("2025-06-11"), QStringLiteral("event-")).isEmpty());
        // Chips lie inside their cells.
        const QRect today = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-10")));
        QVERIFY(today.contains(MonthScene::sceneRect(chip(QStringLiteral("2025-06-10"), lunch))));

        // Bars: Trip in one piece, Voyage in two rows.
        const QString trip = idOf(scene().model(), QStringLiteral("Trip"));
        const QString voyage = idOf(scene().model(), QStringLiteral("Voyage"));
        QQuickItem *tripBar = scene().item(QStringLiteral("bar-%1-2025-06-10").arg(trip));
        QVERIFY(MonthScene::shows(tripBar));
        QCOMPARE(scene().item(QStringLiteral("barTitle"), tripBar)->property("text").toString(), QStringLiteral("Trip"));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("bar-%1-2025-06-14").arg(voyage))));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("bar-%1-2025-06-16").arg(voyage))));
        QCOMPARE(scene().grid->bars()->count(), 3);

        // Captions on the rows that open inside the lunation, not on the first.
        QVERIFY(!scene().item(QStringLiteral("caption-0")));
        for (int row = 1; row < 5; ++row) {
            QQuickItem *caption = scene().item(QStringLiteral("caption-%1").arg(row));
            QVERIFY(MonthScene::shows(caption));
            QVERIFY(!scene().item(QStringLiteral("captionText"), caption)->property("text").toString().isEmpty());
        }

        // Today's border on today alone.
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("todayBorder"), scene().cell(QStringLiteral("2025-06-10")))));
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("todayBorder"), scene().cell(QStringLiteral("2025-06-11")))));
        // No weather yet: no stamps.
        QCOMPARE(scene().grid->stamps()->count(), 0);
    }

    void pixels()
    {
        seedMonth();
        QVERIFY(scene().show());
        const QImage shot = scene().window.grabWindow();
        QVERIFY(!shot.isNull());
        const qreal dpr = shot.devicePixelRatio();
        const auto pixel = [&](QPointF p) { return shot.pixelColor((p * dpr).toPoint()); };
        const QColor ground = calendarTheme::cellBackground(BrisvaneColorScheme::dark);

        // A plain cell shows its ground.
        const QRect plain = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-04")));
        QVERIFY(near(pixel(plain.center() + QPoint(0, 30)), ground, 3));

        // The Trip bar's capsule near its trailing end, clear of its title.
        QQuickItem *bar =
            scene().item(QStringLiteral("capsule"),
                         scene().item(QStringLiteral("bar-%1-2025-06-10").arg(idOf(scene().model(), QStringLiteral("Trip")))));
        const QRectF capsule = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        const QColor capsuleColour = pixel(QPointF(capsule.right() - 8, capsule.center().y()));
        QVERIFY2(near(capsuleColour, over(MonthScene::calendarColor, 0.86, ground), 24), qPrintable(capsuleColour.name()));

        // Today's red border along the inside of its cell's bottom edge.
        const QRect today = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-10")));
        const QColor border = pixel(QPointF(today.center().x(), today.bottom() - 0.2));
        QVERIFY2(border.red() > border.green() + 40 && border.red() > border.blue() + 40, qPrintable(border.name()));

        // The full moon's disc fills the middle of its own day.
        const QRect moon = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-13")));
        QVERIFY(!near(pixel(moon.center()), ground, 12));

        // The reminder chip's ground: its list colour at 28 % over the cell.
        const QStringList reminders = chipsOf(QStringLiteral("2025-06-10"), QStringLiteral("reminder-"));
        QCOMPARE(reminders.size(), 1);
        QQuickItem *reminder = chip(QStringLiteral("2025-06-10"), reminders.at(0));
        const QRectF chip = reminder->mapRectToScene(QRectF(0, 0, reminder->width(), reminder->height()));
        const QColor listColour = scene().model().reminders(QStringLiteral("2025-06-10")).at(0).calendarColor;
        QVERIFY(near(pixel(QPointF(chip.right() - 3, chip.center().y())), over(listColour, 0.28, ground), 24));
    }

    void weatherStamps()
    {
        QVERIFY(scene().show());
        ScriptedWeather weather;
        weather.addNoon(2025, 6, 10, 13.4);
        scene().grid->setWeatherSource(&weather);
        scene().settle();
        QQuickItem *stamp = scene().item(QStringLiteral("calendar-month-weather-2025-06-10"));
        QVERIFY(MonthScene::shows(stamp));
        QCOMPARE(scene().item(QStringLiteral("temperature"), stamp)->property("text").toString(), QStringLiteral("13°"));
        // Near the cell's bottom-trailing corner.
        const QRect cell = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-10")));
        const QRect placed = MonthScene::sceneRect(stamp);
        QCOMPARE(placed.topLeft(), QPoint(cell.x() + cell.width() - 41, cell.y() + cell.height() - 55));
        QCOMPARE(scene().grid->stamps()->count(), 1);
        // Without weather the stamp's delegate stays as a spare that shows and says nothing.
        scene().grid->setWeatherSource(nullptr);
        scene().settle();
        QCOMPARE(scene().grid->stamps()->count(), 0);
        QVERIFY(!MonthScene::shows(stamp));
        QVERIFY(stamp->property("accessibilityLabel").toString().isEmpty());
    }

    void gregorianPreview()
    {
        QVERIFY(scene().show());
        scene().grid->setShowGregorianDates(true);
        scene().settle();
        QCOMPARE(scene()
                     .item(QStringLiteral("weekdayTitle"), scene().item(QStringLiteral("weekdayHeader-0")))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Monday"));
        QQuickItem *tab = scene().item(QStringLiteral("gregorianTab"), scene().cell(QStringLiteral("2025-06-13")));
        QVERIFY(MonthScene::shows(tab));
        QCOMPARE(tab->childItems().at(0)->property("text").toString(), QStringLiteral("13 Jun"));
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("gregorianTab"), scene().cell(QStringLiteral("2025-05-27")))));
        // The row opening on Monday 2 June is in ISO week 23.
        QCOMPARE(
            scene().item(QStringLiteral("captionText"), scene().item(QStringLiteral("caption-1")))->property("text").toString(),
            QStringLiteral("Week 23"));
        // Released, the preview leaves.
        scene().grid->setShowGregorianDates(false);
        scene().settle();
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("gregorianTab"), scene().cell(QStringLiteral("2025-06-13")))));
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("onChip");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("added");
        QTest::newRow("single click opens the day") << "2025-06-05" << false << 1 << 1 << 0;
        QTest::newRow("double click adds an event") << "2025-06-05" << false << 2 << 0 << 1;
        QTest::newRow("triple click adds one event") << "2025-06-05" << false << 3 << 0 << 1;
        QTest::newRow("a click on a chip is its cell's") << "2025-06-10" << true << 1 << 1 << 0;
    }

    void clicks()
    {
        QFETCH(QString, day);
        QFETCH(bool, onChip);
        QFETCH(int, clicks);
        QFETCH(int, opened);
        QFETCH(int, added);
        ManualClickClock clock;
        seedMonth();
        QVERIFY(scene().show());
        scene().model().moveDays(-3); // away from the day clicked
        scene().settle();
        QSignalSpy open(scene().grid.get(), &MonthGridModel::openDayRequested);
        QSignalSpy add(scene().grid.get(), &MonthGridModel::addEventRequested);
        QQuickItem *cell = scene().cell(day);
        QPoint at = MonthScene::centre(cell);
        if (onChip) {
            const QStringList reminders = chipsOf(day, QStringLiteral("reminder-"));
            QCOMPARE(reminders.size(), 1);
            at = MonthScene::centre(chip(day, reminders.at(0)));
        }

        if (clicks >= 2)
            QTest::mouseDClick(&scene().window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(&scene().window, Qt::LeftButton, {}, at);
        if (clicks == 3)
            QTest::mouseClick(&scene().window, Qt::LeftButton, {}, at);
        // Nothing opens before the double-click interval has passed.
        QCOMPARE(open.size(), 0);
        QCOMPARE(add.size(), added);

        clock.now += 0.6;
        auto *layer = qobject_cast<ClickLayerItem *>(scene().item(QStringLiteral("clickLayer"), cell));
        layer->advance();
        QCOMPARE(open.size(), opened);
        QCOMPARE(add.size(), added);
        QCOMPARE(scene().model().selectedDayKey(), day);
        const auto &spy = opened ? open : add;
        QCOMPARE(fromDateTime(spy.at(0).at(0).toDateTime()), *parseDay(day));

        // A placeholder takes no clicks.
        clock.now += 10;
        QTest::mouseClick(&scene().window, Qt::LeftButton, {}, MonthScene::centre(scene().cell(QStringLiteral("2025-05-27"))));
        clock.now += 1;
        layer->advance();
        QCOMPARE(open.size(), opened);
        QCOMPARE(scene().model().selectedDayKey(), day);
    }

    void weekdayHeaders()
    {
        QVERIFY(scene().show());
        QQuickItem *wednesday = scene().item(QStringLiteral("weekdayHeader-2"));
        QQuickItem *thursday = scene().item(QStringLiteral("weekdayHeader-3"));
        QSignalSpy hovered(scene().grid.get(), &MonthGridModel::weekdayLoreHovered);
        QTest::mouseMove(&scene().window, MonthScene::centre(wednesday));
        QTRY_COMPARE(scene().grid->hoveredWeekday(), 2);
        QTest::mouseMove(&scene().window, MonthScene::centre(thursday));
        QTRY_COMPARE(scene().grid->hoveredWeekday(), 3);
        // Every phase goes up with the weekday's topic; positions in the window's root content.
        const QString topic = CalendarLoreTopic::weekday(LunarWeekday::thursday).id();
        const auto phase = std::find_if(hovered.cbegin(), hovered.cend(), [&](const QList<QVariant> &args) {
            return args.at(0).toString() == topic && args.at(1).toBool();
        });
        QVERIFY(phase != hovered.cend());
        QCOMPARE(phase->at(2).toPointF().toPoint(), MonthScene::centre(thursday));
        QVERIFY(std::any_of(hovered.cbegin(), hovered.cend(), [](const QList<QVariant> &args) {
            return args.at(0).toString() == CalendarLoreTopic::weekday(LunarWeekday::wednesday).id() && !args.at(1).toBool();
        }));
    }

    void unavailableState()
    {
        scene().harness.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        QVERIFY(scene().show());
        QTRY_VERIFY(!scene().model().isLoadingProjection());
        scene().settle();
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("monthGrid"))));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("weekdayHeaders"))));
        QCOMPARE(scene().item(QStringLiteral("unavailableTitle"))->property("text").toString(),
                 QStringLiteral("Lunar calendar unavailable"));
        QCOMPARE(scene().item(QStringLiteral("unavailableDescription"))->property("text").toString(),
                 QStringLiteral("This lunar month is unavailable. Connect and try again."));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("tryAgainButton"))));
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("loadingSpinner"))));
    }

    void switchingLunationLeavesNoBars()
    {
        // The next lunation, drawn after this one with its bars, looks as it does in a grid
        // that never drew a bar: the left-over bar delegates show nothing.
        seedMonth();
        QVERIFY(scene().show());
        QCOMPARE(scene().grid->bars()->count(), 3);
        scene().model().moveCycle(1);
        scene().settle();
        QCOMPARE(scene().grid->bars()->count(), 0);
        auto shownBars = [&] {
            int shown = 0;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
                if (at->objectName().startsWith(QStringLiteral("bar-")) && MonthScene::shows(at))
                    ++shown;
                for (QQuickItem *child : at->childItems())
                    walk(child);
            };
            walk(scene().view.get());
            return shown;
        };

        MonthScene fresh;
        QVERIFY(fresh.show());
        fresh.model().moveCycle(1);
        fresh.settle();
        // Either window may still be drawing its last change on a loaded machine: what
        // counts is where both come to rest.
        auto leftOverMarks = [&] {
            const QImage after = scene().window.grabWindow();
            const QImage never = fresh.window.grabWindow();
            if (after.size() != never.size())
                return QRect(QPoint(0, 0), after.size().expandedTo(never.size()));
            QRect marks;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != never.pixel(x, y))
                        marks |= QRect(x, y, 1, 1);
            return marks;
        };
        QRect marks;
        if (!QTest::qWaitFor([&] { return shownBars() == 0 && (marks = leftOverMarks()).isEmpty(); }, 10000))
            QCOMPARE(shownBars(), 0);
        QVERIFY2(marks.isEmpty(),
                 qPrintable(QStringLiteral("left-over marks in %1,%2 %3x%4")
                                .arg(marks.x())
                                .arg(marks.y())
                                .arg(marks.width())
                                .arg(marks.height())));
    }

    // A bar's title is white or black by the bar's colour alone: the same bars laid out again
    // at other sizes (other widths, rows of other heights), in dark and then in light, keep
    // the title colour their event's colour asks for.
    void barTitleColourFollowsTheBar()
    {
        // A dark, a pale and a middling calendar; the middling blue reads white over a dark
        // cell and black over a light one.
        const QList<std::tuple<QString, QColor, Instant, Instant>> calendars{
            {QStringLiteral("Camp"), QColor::fromRgbF(1.0f, 0.85f, 0.3f), local(2025, 6, 3), local(2025, 6, 9)},
            {QStringLiteral("Course"), QColor::fromRgbF(0.3f, 0.5f, 0.8f), local(2025, 6, 19), local(2025, 6, 25)}};
        for (const auto &[title, colour, start, end] : calendars) {
            StoreCalendar calendar = calendarNamed(title, title);
            calendar.color = CalendarColor{colour.redF(), colour.greenF(), colour.blueF(), 1};
            scene().harness.memory.putCalendar(calendar);
            QVERIFY(scene().harness.memory.seedEvent(eventAt(title, title, start, end, true)).ok());
        }
        seedMonth();
        QVERIFY(scene().show());

        // Each titled bar piece by its id: its capsule's colour and its title's.
        const auto titles = [&] {
            QMap<QString, std::pair<QColor, QColor>> found;
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
                if (at->objectName().startsWith(QStringLiteral("bar-")) && MonthScene::shows(at)) {
                    QQuickItem *title = scene().item(QStringLiteral("barTitle"), at);
                    if (title && title->isVisible())
                        found.insert(at->property("barId").toString(),
                                     {at->property("capsuleColor").value<QColor>(), title->property("color").value<QColor>()});
                }
                for (QQuickItem *child : at->childItems())
                    walk(child);
            };
            walk(scene().view.get());
            return found;
        };
        QMap<QString, QColor> first;
        for (const bool dark : {true, false}) {
            scene().view->setProperty("dark", dark);
            for (const QSize size : {QSize(980, 628), QSize(640, 900), QSize(1333, 480), QSize(980, 628)}) {
                scene().view->setSize(size);
                scene().window.resize(size);
                scene().settle();
                const auto shown = titles();
                QVERIFY2(shown.size() >= 4, qPrintable(QStringLiteral("%1 titled bars").arg(shown.size())));
                for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
                    const auto [capsule, title] = it.value();
                    const QString where = QStringLiteral("%1 at %2x%3, %4: %5 on %6")
                                              .arg(it.key())
                                              .arg(size.width())
                                              .arg(size.height())
                                              .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), title.name(),
                                                   capsule.name(QColor::HexArgb));
                    QVERIFY2(title == colorContrast::legibleTextOn(capsule), qPrintable(where));
                    QVERIFY2(first.value(it.key(), title) == title, qPrintable(where));
                    first.insert(it.key(), title);
                }
            }
        }
        // Both title colours were in play.
        QSet<QRgb> colours;
        for (const QColor &c : std::as_const(first))
            colours.insert(c.rgba());
        QCOMPARE(colours.size(), 2);
    }

    void rulesAtEveryWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("fixture") << QSize(980, 628);
        QTest::newRow("default window") << QSize(1120, 717);
        QTest::newRow("1600 x 1000 desktop") << QSize(1600, 957);
        QTest::newRow("odd width") << QSize(1111, 650);
        QTest::newRow("beside a sidebar") << QSize(1333, 700);
    }

    // Each column rule is one crisp pixel wide at every width: the rule's colour on the pixel
    // the line falls in, the ground on both sides, wherever the cells show their plain ground.
    void rulesAtEveryWidth()
    {
        QFETCH(QSize, size);
        QVERIFY(scene().show(size));
        const QImage shot = scene().window.grabWindow();
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        QQuickItem *grid = scene().item(QStringLiteral("monthGrid"));
        const QRectF area = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
        const QColor ground = calendarTheme::cellBackground(BrisvaneColorScheme::dark);
        const QColor line = calendarTheme::gridLine(BrisvaneColorScheme::dark);
        const QColor rule = over(line, line.alphaF(), ground);
        // Today's red border lies under the rules at its cell's sides.
        const QRect today = MonthScene::sceneRect(scene().cell(QStringLiteral("2025-06-10"))).adjusted(-3, -3, 3, 3);
        for (int c = 1; c <= 6; ++c) {
            const int x = int(std::floor(area.left() + area.width() * c / 7 + 1e-6));
            int plain = 0, samples = 0;
            for (int y = int(area.top()) + 2; y < int(area.bottom()) - 2; y += 5) {
                ++samples;
                if (today.contains(x, y))
                    continue;
                if (!near(shot.pixelColor(x - 2, y), ground, 2) || !near(shot.pixelColor(x + 2, y), ground, 2))
                    continue; // a band, a disc or a chip beside the rule
                ++plain;
                const auto where = qPrintable(QStringLiteral("column %1 at %2,%3").arg(c).arg(x).arg(y));
                QVERIFY2(near(shot.pixelColor(x, y), rule, 3), where);
                QVERIFY2(near(shot.pixelColor(x - 1, y), ground, 2) && near(shot.pixelColor(x + 1, y), ground, 2), where);
            }
            QVERIFY2(plain > samples / 3, qPrintable(QStringLiteral("column %1: %2 of %3").arg(c).arg(plain).arg(samples)));
        }
    }

    void switchingLunationKeepsTheCells()
    {
        QVERIFY(scene().show());
        QQuickItem *first = scene().item(QStringLiteral("cell-2025-05-26"));
        QVERIFY(first);
        scene().model().moveCycle(1);
        scene().settle();
        // 27 June (a Friday) opens the next lunation of 30 days: four placeholders before it.
        QQuickItem *opening = scene().cell(QStringLiteral("2025-06-27"));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("clickLayer"), opening)));
        QVERIFY(MonthScene::shows(scene().item(QStringLiteral("moonDisc-2025-06-27"))));
        QCOMPARE(scene().grid->values().days[4].date, QStringLiteral("2025-06-27"));
        // The same delegate now draws the new first cell.
        QCOMPARE(first->objectName(), QStringLiteral("cell-2025-06-23"));
        QVERIFY(!scene().cell(QStringLiteral("2025-06-10")));

        // A lunation of six rows after five: back in the five-row lunation the last row's
        // cells stay as spares that draw nothing, and serve the six rows again.
        for (int step = 0; step < 8 && scene().grid->values().days.size() != 42; ++step) {
            scene().model().moveCycle(1);
            scene().settle();
        }
        QCOMPARE(scene().grid->values().days.size(), 42);
        QQuickItem *last = scene().cell(scene().grid->values().days.last().date);
        QVERIFY(MonthScene::shows(last));
        scene().model().moveCycle(-1);
        scene().settle();
        QCOMPARE(scene().grid->cells()->count(), 35);
        QVERIFY(last->objectName().isEmpty());
        QCOMPARE(last->size(), QSizeF(0, 0));
        QVERIFY(!MonthScene::shows(scene().item(QStringLiteral("clickLayer"), last)));
        scene().model().moveCycle(1);
        scene().settle();
        QCOMPARE(scene().cell(scene().grid->values().days.last().date), last);
        QVERIFY(MonthScene::shows(last));
    }
};

QTEST_MAIN(MonthGridViewTest)
#include "tst_month_grid_view.moc"

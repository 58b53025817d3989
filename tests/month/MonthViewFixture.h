#pragma once

// The month surface over a calendar model on an in-memory store, in an offscreen window:
// the synthetic sky's lunation of 29 May to 26 June 2025 (new moon 29 May, full moon and
// feast 13 June, a solstice on 21 June), today 10 June, and the user's events and reminders
// the test seeds into one calendar.

#include "calendars/ModelCoreFixture.h"
#include "month/views/ClickLayerItem.h"
#include "month/views/MonthGridModel.h"
#include "support/ModelTesters.h"
#include "support/QuickItems.h"
#include "support/TaskRunner.h"
#include "support/ViewHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace brisvane::testing {

// The core sky with a summer solstice added, centred on the day.
inline BrisvaneProjection monthSky(Instant centre)
{
    const BrisvaneProjection sky = coreSky(centre);
    QList<BrisvaneEvent> events = sky.events();
    events.append(makeEvent(QStringLiteral("solstice-2025"), QStringLiteral("solar"), QStringLiteral("2025-06-21"),
                            QStringLiteral("Norse Summer Solstice")));
    return BrisvaneProjection(sky.schema(), sky.generatedAt(), sky.centerDate(), sky.source(), sky.window(), events,
                              sky.moonDays(), sky.runicScript());
}

class MonthScene
{
public:
    static inline const QString calendarID = QStringLiteral("work");
    static inline const QColor calendarColor = QColor(200, 40, 160);

    MonthScene()
    {
        failOnQmlWarnings();
        harness.grantAll();
        StoreCalendar work = calendarNamed(calendarID, QStringLiteral("Work"));
        work.color = CalendarColor{calendarColor.redF(), calendarColor.greenF(), calendarColor.blueF(), 1};
        harness.memory.putCalendar(work);
        harness.baseline = [](Instant on) { return std::optional<BrisvaneProjection>(monthSky(on)); };
    }

    ~MonthScene()
    {
        // The view goes before the grid model it draws, the grid before the calendar model.
        view.reset();
        grid.reset();
    }

    CoreHarness harness;
    std::unique_ptr<MonthGridModel> grid;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    void seedEvent(const QString &title, Instant start, Instant end, bool allDay = false)
    {
        QVERIFY(harness.memory.seedEvent(eventAt(calendarID, title, start, end, allDay)).ok());
    }
    void seedReminder(const QString &title, DateComponents due)
    {
        StoreReminder r;
        r.calendarIdentifier = harness.memory.defaultCalendarForNewReminders()->calendarIdentifier;
        r.title = title;
        r.dueDateComponents = due;
        harness.memory.seedReminder(r);
    }

    // Makes the model and the grid, shows the view at the size and waits for both to settle.
    bool show(QSize size = QSize(980, 628), const QString &hue = QStringLiteral("golden"))
    {
        harness.make();
        grid = std::make_unique<MonthGridModel>();
        testModelsOf(grid.get());
        grid->setModel(&harness.model());
        grid->setFullMoonHue(hue);
        // As the app does, so the view finds the module's types of other folders.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brisvane/Brisvane/month/views/MoonDesktopView.qml")));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{QStringLiteral("grid"), QVariant::fromValue(grid.get())}}));
        if (!object) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        view.reset(qobject_cast<QQuickItem *>(object.release()));
        view->setParentItem(window.contentItem());
        view->setSize(size);
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        settle();
        return true;
    }

    // Lets the model's tasks end, the grid rebuild and the window draw what changed.
    void settle()
    {
        harness.settle();
        for (int i = 0; i < 3; ++i) {
            waitForFrame(window);
            harness.settle();
        }
    }

    BrisvaneModel &model() { return harness.model(); }

    // The first item with this name under `from` (the whole view when none).
    QQuickItem *item(const QString &name, QQuickItem *from = nullptr)
    {
        QQuickItem *root = from ? from : view.get();
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = item(name, child))
                return found;
        return nullptr;
    }
    QQuickItem *cell(const QString &dayKey) { return item(QStringLiteral("cell-") + dayKey); }
    // Present and drawn.
    static bool shows(QQuickItem *item)
    {
        for (QQuickItem *at = item; at; at = at->parentItem())
            if (!at->isVisible() || at->opacity() <= 0)
                return false;
        return item != nullptr;
    }
    // The centre of an item in window coordinates.
    static QPoint centre(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
    static QRect sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    }
};

// Answers a forecast hour at noon for the civil days it is given and records what the grid
// asks it to prepare.
class ScriptedWeather final : public AmbientWeatherSource
{
public:
    QList<BrisvaneWeatherForecastPoint> points;
    QList<QList<Instant>> prepared;

    QList<BrisvaneWeatherForecastPoint> forecast() const override { return points; }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override
    {
        for (const BrisvaneWeatherForecastPoint &p : points)
            if (calendar.startOfDay(p.time) == day)
                return p;
        return std::nullopt;
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant) const override { return std::nullopt; }
    void ensureCelestialContexts(const QList<Instant> &days) override { prepared.append(days); }

    void addNoon(int year, int month, int day, double temperature)
    {
        BrisvaneWeatherForecastPoint p;
        p.time = local(year, month, day, 12);
        p.temperature = temperature;
        points.append(p);
    }
};

// A click clock that moves only when the test says so.
struct ManualClickClock
{
    double now = 1000;
    double interval = 0.5;

    ManualClickClock()
    {
        ClickLayerItem::setClockForTesting(ClickLayer::Clock{[this] { return now; }, [this] { return interval; }});
    }
    ~ManualClickClock() { ClickLayerItem::setClockForTesting(std::nullopt); }
};

} // namespace brisvane::testing

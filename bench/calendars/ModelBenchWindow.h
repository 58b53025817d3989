#pragma once

#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/ProjectionFixtures.h"
#include "support/TenThousandEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace brisvane::testing {

// A model as a window holds it, at noon on 15 June 2025 in Oslo, over a store the benchmark
// filled; its settings file lives in `folder`.
struct ModelBenchWindow
{
    UserDefaults defaults;
    RecordingWorkspace workspace;
    BrisvaneProjectionDelivery delivery{nullptr, std::nullopt};
    std::unique_ptr<BrisvaneModel> model;

    ModelBenchWindow(CalendarStore &store, const QString &folder)
        : defaults(folder + QStringLiteral("/defaults.json"))
    {
        BrisvaneModelEnvironment environment;
        environment.store = &store;
        environment.defaults = &defaults;
        environment.workspace = &workspace;
        environment.projectionDelivery = &delivery;
        environment.now = [] { return utc::instant(2025, 6, 15, 10); };
        environment.calendar = [] { return CivilCalendar(QTimeZone("Europe/Oslo")); };
        // A baseline that holds the month: nothing is downloaded.
        environment.baseline = [](Instant) {
            return std::optional(syntheticSky(QStringLiteral("2024-12-01"), 16, QStringLiteral("2025-06-15")));
        };
        model = std::make_unique<BrisvaneModel>(std::move(environment));
    }

    // Lets the start-up and selection tasks (projection, events, reminders) finish, so that
    // their store reads do not fall into a measured run.
    void settle()
    {
        bool fetched = false;
        QElapsedTimer quiet;
        quiet.start();
        const auto busy = [&] { quiet.restart(); };
        auto a = QObject::connect(model.get(), &BrisvaneModel::allCalendarEventsChanged, [&] {
            fetched = true;
            busy();
        });
        auto b = QObject::connect(model.get(), &BrisvaneModel::remindersByDayChanged, busy);
        while (!fetched || quiet.elapsed() < 300) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
};

// Runs the program's benchmarks over a store file of 10,000 events in a folder of its own,
// which `store` and `folder` point at meanwhile.
inline int runOverTenThousandEvents(int &argc, char **argv, std::unique_ptr<SqliteCalendarStore> &store, QTemporaryDir *&folder)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
    if (!opened.ok())
        return 1;
    store = std::move(opened).value();
    fillTenThousandEvents(*store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    store.reset();
    benchmark::Shutdown();
    return 0;
}

} // namespace brisvane::testing

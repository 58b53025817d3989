#pragma once

#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace brisvane::testing {

// A home of the benchmark's own: its data, settings and caches folders set in the environment
// before the application object exists, offscreen unless told otherwise, no projection
// download, and Brisvane's own store even where the session offers the desktop's calendars
// (whose first-start question would sit over the window and take its keys).
class AppBenchHome
{
public:
    AppBenchHome()
    {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", path("cache").toLocal8Bit());
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
        qputenv("BRISVANE_CALENDAR_STORE", "local");
    }

    QString path(const char *sub) const { return m_dir.filePath(QString::fromLatin1(sub)); }

    // The application's own store file, filled with the 10,000 events.
    void fillStore() const
    {
        auto opened = SqliteCalendarStore::open(path("data") + QStringLiteral("/Brisvane/calendar.sqlite"));
        if (!opened.ok())
            qFatal("bench store failed");
        fillTenThousandEvents(*opened.value());
    }

private:
    QTemporaryDir m_dir;
};

// Runs the program's benchmarks in an application named as ours, whose store is filled in a
// home of its own; `home` is set meanwhile, and `done` runs before the application goes.
inline int runInAppBenchHome(int &argc, char **argv, AppBenchHome *&home, const std::function<void()> &done = {})
{
    AppBenchHome own;
    home = &own;
    QGuiApplication app(argc, argv);
    // As the application names itself: the in-process cases then open the filled store.
    QCoreApplication::setApplicationName(QStringLiteral("Brisvane"));
    own.fillStore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (done)
        done();
    home = nullptr;
    return 0;
}

} // namespace brisvane::testing

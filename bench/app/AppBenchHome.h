#pragma once

#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TenThousandEvents.h"

#include <QTemporaryDir>

namespace brisvane::testing {

// A home of the benchmark's own: its data, settings and caches folders set in the environment
// before the application object exists, offscreen unless told otherwise, and no projection
// download.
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

} // namespace brisvane::testing

#include "app/shell/BaselineCache.h"

#include "app/shell/StartupTrace.h"
#include "calendars/BaselineProjection.h"

#include <QFile>
#include <mutex>

namespace brisvane {

namespace {

// The first candidate that reads, decodes and has the expected schema, with its own centre.
std::optional<BrisvaneProjection> readBaseline(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto decoded = decodeProjection(file.readAll());
        if (decoded.ok() && decoded->hasExpectedSchema())
            return std::move(decoded).value();
    }
    return std::nullopt;
}

std::once_flag g_started;

} // namespace

std::shared_future<std::optional<BrisvaneProjection>> &BaselineCache::reading()
{
    static std::shared_future<std::optional<BrisvaneProjection>> future;
    return future;
}

void BaselineCache::prefetch()
{
    std::call_once(g_started, [] {
        // The candidates are named here, on the main thread; only the reading moves away.
        reading() = std::async(std::launch::async, [paths = baselinePaths()] {
                        auto baseline = readBaseline(paths);
                        StartupTrace::mark(QStringLiteral("baseline-read"));
                        return baseline;
                    }).share();
    });
}

std::optional<BrisvaneProjection> BaselineCache::centeredOn(Instant day)
{
    prefetch();
    const std::optional<BrisvaneProjection> &baseline = reading().get();
    if (!baseline)
        return std::nullopt;
    return baseline->recentered(day);
}

} // namespace brisvane

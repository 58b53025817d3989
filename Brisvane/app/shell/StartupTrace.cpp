/*
 * Times start-up steps against the kernel's record of when the process began, and keeps them in
 * one list shared by all threads under a mutex.
 */
#include "app/shell/StartupTrace.h"

#include <QFile>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace brisvane {
namespace {

std::mutex g_mutex;
QList<StartupTrace::Mark> g_marks;

void record(const QString &step, double ms)
{
    // The time was taken before this lock, so waiting for another thread does not lengthen it.
    std::lock_guard lock(g_mutex);
    for (const StartupTrace::Mark &mark : std::as_const(g_marks))
        if (mark.step == step)
            return;
    g_marks.append({step, ms});
}

} // namespace

std::optional<qint64> StartupTrace::startTicksOf(const QByteArray &statLine)
{
    // The last closing parenthesis ends the name even when the name holds one, as in "7 (a) b) S
    // 1".
    const qsizetype nameEnd = statLine.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    // After the name come the state (field 3) and the rest; the start time is field 22.
    const QList<QByteArray> fields = statLine.mid(nameEnd + 1).simplified().split(' ');
    // The list begins at field 3, so field 22 is at index 19 and at least 20 entries are needed.
    constexpr int kStartTime = 22 - 3;
    if (fields.size() <= kStartTime)
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields.at(kStartTime).toLongLong(&ok);
    return ok ? std::optional(ticks) : std::nullopt;
}

std::optional<double> StartupTrace::msSinceProcessStart()
{
    // Read once, and a failure is kept as well. With 100 ticks a second, 250 ticks give 2500 ms.
    static const std::optional<double> startMs = []() -> std::optional<double> {
        QFile stat(QStringLiteral("/proc/self/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return std::nullopt;
        const auto ticks = startTicksOf(stat.readAll());
        const long perSecond = sysconf(_SC_CLK_TCK);
        if (!ticks || perSecond <= 0)
            return std::nullopt;
        return double(*ticks) * 1000.0 / double(perSecond);
    }();
    timespec now{};
    // The kernel counts a process's start on the boot clock.
    if (!startMs || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - *startMs;
}

void StartupTrace::mark(const QString &step)
{
    if (const auto ms = msSinceProcessStart())
        record(step, *ms);
}

QList<StartupTrace::Mark> StartupTrace::marks()
{
    std::lock_guard lock(g_mutex);
    return g_marks;
}

QByteArray StartupTrace::report()
{
    QByteArray out;
    // Works on the copy marks() returns, so the lock is not held while formatting.
    for (const Mark &mark : marks())
        out += mark.step.toUtf8() + ' ' + QByteArray::number(mark.ms, 'f', 1) + '\n';
    return out;
}

} // namespace brisvane

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// When each step of the process's start-up ended, in milliseconds since the kernel started
// the process: what the launch benchmark breaks its time down by. Any thread; a step marked
// again keeps its first time.
class StartupTrace
{
public:
    struct Mark
    {
        QString step;
        double ms = 0;
        bool operator==(const Mark &) const = default;
    };

    static void mark(const QString &step);
    static QList<Mark> marks();
    // One line per mark, "<step> <ms>", in the order they were made.
    static QByteArray report();

    // Milliseconds since the process started; none where /proc cannot tell.
    static std::optional<double> msSinceProcessStart();
    // The start time field of a /proc/<pid>/stat line, in clock ticks since boot. The command
    // name in parentheses may itself hold spaces and parentheses.
    static std::optional<qint64> startTicksOf(const QByteArray &statLine);
};

} // namespace brisvane

// Saves events into the store named on the command line until it is killed, printing
// "ack <identifier>" once each save has been committed.
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace brisvane;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    auto opened = SqliteCalendarStore::open(QString::fromLocal8Bit(argv[1]));
    if (!opened.ok()) {
        std::printf("error %s\n", qPrintable(opened.error().localizedDescription()));
        return 1;
    }
    CalendarStore &store = *opened.value();
    store.requestFullAccess(EntityType::event).waitForFinished();
    const QString calendar = store.defaultCalendarForNewEvents()->calendarIdentifier;
    long long n = std::atoll(argv[2]);
    for (;; ++n) {
        StoreEvent e;
        e.calendarIdentifier = calendar;
        e.title = QStringLiteral("write %1").arg(n);
        e.notes = QString(static_cast<int>(n % 7) * 100, QLatin1Char('n'));
        e.start = utc::instant(2025, 1, 1) + Seconds(static_cast<double>(n % 100000) * 3600);
        e.end = e.start + Seconds(1800);
        e.timeZone = QStringLiteral("UTC");
        if (n % 4 == 0) {
            RecurrenceRule weekly;
            weekly.frequency = RecurrenceFrequency::weekly;
            e.recurrenceRules = {weekly};
        }
        auto saved = store.saveEvent(e, Span::thisEvent);
        if (saved.ok() && n % 4 == 0) {
            // A split writes two records in one commit: both must survive or neither.
            auto occurrences = store.events(e.start + Seconds(7 * kSecondsPerDay), e.start + Seconds(8 * kSecondsPerDay));
            for (auto &o : occurrences) {
                if (o.eventIdentifier != saved->eventIdentifier)
                    continue;
                o.title = QStringLiteral("split %1").arg(n);
                saved = store.saveEvent(o, Span::futureEvents);
                break;
            }
        }
        if (!saved.ok()) {
            std::printf("error %s\n", qPrintable(saved.error().localizedDescription()));
            return 1;
        }
        std::printf("ack %s\n", qPrintable(saved->eventIdentifier));
        std::fflush(stdout);
    }
}

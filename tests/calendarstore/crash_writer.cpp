// Writes to the store named on the command line until it is killed: new events and series,
// series split from an occurrence, changed and removed events, and reminders. Each write is
// announced before it starts ("want ...") and acknowledged once committed ("ack ..."), so the
// killer knows what must be there and what may or may not be. Given "open" for the first
// number, it only opens the store (made new when missing) and closes it again.
#include "core/DayKeys.h"
#include "platform/calendarstore/SqliteCalendarStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace brisvane;

namespace {

void say(const char *what, const QString &id, const QString &value = QString())
{
    std::printf("%s %s %s\n", what, qPrintable(id), qPrintable(value));
    std::fflush(stdout);
}

// Says when the open starts and, once the store is closed, how long that took in
// microseconds, so the killer can aim inside it.
int openAndClose(const QString &path)
{
    std::printf("opening\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    if (auto opened = SqliteCalendarStore::open(path); !opened.ok()) {
        std::printf("error %s\n", qPrintable(opened.error().localizedDescription()));
        return 1;
    }
    std::printf("closed %lld\n", timer.nsecsElapsed() / 1000);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    if (qstrcmp(argv[2], "open") == 0)
        return openAndClose(QString::fromLocal8Bit(argv[1]));
    auto opened = SqliteCalendarStore::open(QString::fromLocal8Bit(argv[1]));
    if (!opened.ok()) {
        std::printf("error %s\n", qPrintable(opened.error().localizedDescription()));
        return 1;
    }
    CalendarStore &store = *opened.value();
    store.requestFullAccess(EntityType::event).waitForFinished();
    store.requestFullAccess(EntityType::reminder).waitForFinished();
    const QString calendar = store.defaultCalendarForNewEvents()->calendarIdentifier;
    const QString list = store.defaultCalendarForNewReminders()->calendarIdentifier;
    std::vector<StoreEvent> mine; // single events of this run, as last saved
    const auto fail = [](const CalendarStoreError &e) {
        std::printf("error %s\n", qPrintable(e.localizedDescription()));
        return 1;
    };
    long long n = std::atoll(argv[2]);
    for (;; ++n) {
        const int kind = static_cast<int>(n % 6);
        if (kind == 2 && !mine.empty()) { // change a single event
            StoreEvent e = mine[static_cast<std::size_t>(n) % mine.size()];
            e.title = QStringLiteral("changed %1").arg(n);
            e.start += Seconds(900);
            e.end += Seconds(900);
            say("want", e.eventIdentifier, *e.title);
            auto saved = store.saveEvent(e, Span::thisEvent);
            if (!saved.ok())
                return fail(saved.error());
            mine[static_cast<std::size_t>(n) % mine.size()] = *saved;
            say("ack", e.eventIdentifier, *e.title);
            continue;
        }
        if (kind == 3 && mine.size() > 3) { // remove one
            const StoreEvent gone = mine.front();
            mine.erase(mine.begin());
            say("want", gone.eventIdentifier, QStringLiteral("-"));
            auto removed = store.removeEvent(gone, Span::thisEvent);
            if (!removed.ok())
                return fail(removed.error());
            say("ack", gone.eventIdentifier, QStringLiteral("-"));
            continue;
        }
        if (kind == 5) { // a reminder
            StoreReminder r;
            r.calendarIdentifier = list;
            r.title = QStringLiteral("reminder %1").arg(n);
            r.dueDateComponents =
                DateComponents{2025, 1 + static_cast<int>(n % 12), 1 + static_cast<int>(n % 28), {}, {}, {}, {}};
            auto saved = store.saveReminder(r);
            if (!saved.ok())
                return fail(saved.error());
            say("ack-reminder", saved->calendarItemIdentifier, *r.title);
            continue;
        }
        StoreEvent e;
        e.calendarIdentifier = calendar;
        e.title = QStringLiteral("write %1").arg(n);
        e.notes = QString(static_cast<int>(n % 7) * 100, QLatin1Char('n'));
        e.start = utc::instant(2025, 1, 1) + Seconds(static_cast<double>(n % 100000) * 3600);
        e.end = e.start + Seconds(1800);
        e.timeZone = QStringLiteral("UTC");
        const bool series = kind == 0;
        if (series) {
            RecurrenceRule weekly;
            weekly.frequency = RecurrenceFrequency::weekly;
            e.recurrenceRules = {weekly};
        }
        auto saved = store.saveEvent(e, Span::thisEvent);
        if (!saved.ok())
            return fail(saved.error());
        if (!series) {
            mine.push_back(*saved);
            say("ack", saved->eventIdentifier, *e.title);
            continue;
        }
        say("ack", saved->eventIdentifier, QStringLiteral("*"));
        // A split writes two records in one commit: both must survive or neither.
        for (auto &o : store.events(e.start + Seconds(7 * kSecondsPerDay), e.start + Seconds(8 * kSecondsPerDay))) {
            if (o.eventIdentifier != saved->eventIdentifier)
                continue;
            o.title = QStringLiteral("split %1").arg(n);
            auto split = store.saveEvent(o, Span::futureEvents);
            if (!split.ok())
                return fail(split.error());
            say("ack", split->eventIdentifier, *o.title);
            break;
        }
    }
}

// The desktop store's speed goals, on a private data server whose one local calendar holds
// 10,000 events (8,000 single events over two years, 2,000 repeating series): opening the
// store and answering the first six-week window (goal under 300 ms), the same window again
// (under 10 ms), and one new event until the window shows it (under 5 ms), the server's
// part and ours counted apart.
//
// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "core/DayKeys.h"
#include "platform/calendarstore/eds/EdsCalendarStore.h"
#include "support/EdsTestSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace brisvane;

namespace {

const Instant kWindowStart = utc::instant(2025, 3, 3);
const Instant kWindowEnd = kWindowStart + Seconds(42 * kSecondsPerDay);

std::unique_ptr<EdsCalendarStore> g_store;
QString g_calendar;

std::unique_ptr<EdsCalendarStore> openStore()
{
    auto opened = EdsCalendarStore::open();
    if (!opened.ok())
        return nullptr;
    std::unique_ptr<EdsCalendarStore> store = std::move(opened).value();
    store->requestFullAccess(EntityType::event).waitForFinished();
    return store;
}

QByteArray stamp(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'")).toLatin1(); }

// Event `i` of the calendar: every fifth one repeats; one in four has an alarm, one in six a
// guest, one in eight a location.
QByteArray vevent(int i)
{
    const bool repeats = i % 5 == 0;
    const QDateTime first(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime start = repeats ? first.addDays(-365 + (i * 7) % 730).addSecs(3600 * (7 + i % 12))
                                    : first.addSecs(qint64(i) * 730 * 86400 / 10000 + 3600 * (8 + i % 10));
    const QDateTime end = start.addSecs(1800 * (1 + i % 4));
    QByteArray text = "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) + "\r\nDTSTAMP:20250101T000000Z\r\n" +
        "DTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(end) + "\r\nSUMMARY:Event " + QByteArray::number(i) + "\r\n";
    if (repeats) {
        // Mostly bounded, as a calendar of a few years holds them: birthdays, courses, rotas.
        static const char *rules[] = {"FREQ=YEARLY",
                                      "FREQ=WEEKLY;COUNT=10",
                                      "FREQ=DAILY;COUNT=5",
                                      "FREQ=MONTHLY;BYMONTHDAY=15;COUNT=12",
                                      "FREQ=WEEKLY;INTERVAL=2;COUNT=20",
                                      "FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20250630T000000Z",
                                      "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO",
                                      "FREQ=WEEKLY",
                                      "FREQ=MONTHLY;BYDAY=1MO",
                                      "FREQ=DAILY;COUNT=3"};
        text += "RRULE:" + QByteArray(rules[(i / 5) % 10]) + "\r\n";
    }
    if (i % 8 == 0)
        text += "LOCATION:Room " + QByteArray::number(i % 40) + "\r\n";
    if (i % 6 == 0)
        text += "ATTENDEE;CN=Guest;PARTSTAT=NEEDS-ACTION:mailto:guest" + QByteArray::number(i % 30) + "@example.org\r\n";
    if (i % 4 == 0)
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Event\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
    return text + "END:VEVENT\r\n";
}

// The calendar's 10,000 events, given to the server 500 at a time.
bool fill(ESourceRegistry *registry, const QString &calendarId)
{
    ESource *source = e_source_registry_ref_source(registry, calendarId.toUtf8().constData());
    GError *error = nullptr;
    auto *client = source ? reinterpret_cast<ECalClient *>(
                                e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &error))
                          : nullptr;
    g_clear_object(&source);
    bool ok = client;
    for (int batch = 0; ok && batch < 20; ++batch) {
        GSList *components = nullptr;
        for (int i = batch * 500; i < (batch + 1) * 500; ++i)
            components = g_slist_prepend(components, i_cal_component_new_from_string(vevent(i).constData()));
        ok = e_cal_client_create_objects_sync(client, components, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
        g_slist_free_full(components, g_object_unref);
    }
    if (!ok)
        std::fprintf(stderr, "bench_eds_store: %s\n", error ? error->message : "no calendar");
    g_clear_error(&error);
    g_clear_object(&client);
    return ok;
}

// The occurrences of the six-week window.
std::size_t window(const CalendarStore &store) { return store.events(kWindowStart, kWindowEnd).size(); }

void BM_OpenAndFirstWindow(benchmark::State &state)
{
    std::size_t count = 0;
    for (auto _ : state) {
        auto store = openStore();
        if (!store) {
            state.SkipWithError("store did not open");
            break;
        }
        count = window(*store);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_OpenAndFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SixWeeksWarm(benchmark::State &state)
{
    std::size_t count = window(*g_store);
    for (auto _ : state)
        count = window(*g_store);
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_SixWeeksWarm)->Unit(benchmark::kMillisecond);

// A new event in the default calendar, saved through the server, until the window holds it.
void BM_AddUntilVisible(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> saving, reading;
    int n = 0;
    for (auto _ : state) {
        const auto began = Clock::now();
        StoreEvent e;
        e.calendarIdentifier = g_calendar;
        e.title = QStringLiteral("Added %1").arg(++n);
        e.start = kWindowStart + Seconds(3600 * (9 + n % 200));
        e.end = e.start + Seconds(1800);
        e.timeZone = QStringLiteral("UTC");
        const auto saved = g_store->saveEvent(e, Span::thisEvent);
        const auto savedAt = Clock::now();
        const auto found = g_store->events(kWindowStart, kWindowEnd);
        saving.push_back(std::chrono::duration<double, std::milli>(savedAt - began).count());
        reading.push_back(std::chrono::duration<double, std::milli>(Clock::now() - savedAt).count());
        const bool visible = saved.ok() && std::any_of(found.begin(), found.end(), [&](const StoreEvent &o) {
                                 return o.eventIdentifier == saved->eventIdentifier;
                             });
        state.PauseTiming();
        if (!visible)
            state.SkipWithError("the new event is not in the window");
        // Outside the measure: the server saves its calendar file after each write, and the
        // view's echo of the write comes in; a user's next write finds the server idle.
        QThread::msleep(300);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!visible)
            break;
    }
    // Where the time goes: the server's write, our window. Medians, as a loaded machine
    // sometimes keeps the server from answering for a while.
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["save_median_ms"] = median(saving);
    state.counters["window_median_ms"] = median(reading);
}
BENCHMARK(BM_AddUntilVisible)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    // The data server reads and writes under HOME and the XDG folders: ours, not the user's.
    QTemporaryDir home;
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, folder.toUtf8());
    }
    QCoreApplication app(argc, argv);
    int result = 1;
    {
        test::EdsTestSession session;
        g_calendar = session.error().isEmpty() ? session.addLocalCalendar(QStringLiteral("Bench")) : QString();
        if (g_calendar.isEmpty() || !fill(session.registry(), g_calendar)) {
            std::fprintf(stderr, "bench_eds_store: no data server: %s\n", qPrintable(session.error()));
        } else if ((g_store = openStore())) {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            g_store.reset();
            benchmark::Shutdown();
            result = 0;
        }
    }
    return result;
}

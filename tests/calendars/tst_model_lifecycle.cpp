// The calendar model's state, selection rule, baseline and lunation navigation. Runs in New
// York, so local days and UTC days differ in the evening.
#include "ModelCoreFixture.h"

#include "calendars/BaselineProjection.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace brisvane;
using namespace brisvane::testing;
using Response = LocalHttpServer::Response;

namespace {

// Copies a projection with two changes: every lunar event gets the same runic title, and the runic
// script holds an entry for Wednesday alone. Other weekdays are absent from the script, which lets
// titles() tell a missing entry from an empty one.
BrisvaneProjection withRunes(const BrisvaneProjection &p, const QString &openingRunes, const QString &wednesdayRunes)
{
    QList<BrisvaneEvent> events = p.events();
    // The loop changes a detached copy of the list; the projection passed in keeps its own titles.
    for (BrisvaneEvent &e : events)
        if (e.type == QLatin1String("lunar"))
            e.runicTitle = openingRunes;
    BrisvaneRunicScript script;
    script.weekdays.insert(QStringLiteral("wednesday"), wednesdayRunes);
    return BrisvaneProjection(p.schema(), p.generatedAt(), p.centerDate(), p.source(), p.window(), events, p.moonDays(), script);
}

// The delay holds the reply back, which gives a test time to act while the request is still out.
Response answer(int status, QByteArray body = {}, int delayMs = 0)
{
    Response r = Response::reply(status, std::move(body));
    r.delayMs = delayMs;
    return r;
}

// The file is closed when f goes out of scope, so the bytes can be read as soon as this returns. A
// failed open marks the test as failed but returns from this helper alone.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each test builds its own CoreHarness, whose clock and baseline it may replace before make().
// Tests that watch downloads call startServer() before they build the harness, so the service
// address is in place when the model is created. Results that depend on the event loop are awaited
// with settle() or the QTRY macros.
class ModelLifecycleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    // Looked up on each request by the year in its center_date, so a test may fill it after
    // startServer() as long as the request has not been made yet. An entry stays in force for
    // repeated requests.
    QHash<int, Response> m_answerForYear;

    // A projection service on this machine: each year's document, or what the test set.
    void startServer()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen());
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", m_server->baseUrl().toString().toUtf8());
        m_server->setHandler([this](const LocalHttpServer::Request &request) {
            // The year is the first four characters of the date: "2030-01-01" gives 2030, the key
            // under which tests store an answer for 1 March 2030.
            const int year = QUrlQuery(request.url()).queryItemValue(QStringLiteral("center_date")).left(4).toInt();
            if (m_answerForYear.contains(year))
                return m_answerForYear.value(year);
            return Response::reply(200, encodeProjection(syntheticSky(QStringLiteral("%1-01-01").arg(year), 13)));
        });
    }

private Q_SLOTS:
    // Runs after every test and data row. The variable belongs to the whole process, so leaving it
    // set would point the next model at a server that is gone.
    void cleanup()
    {
        m_server.reset();
        m_answerForYear.clear();
        qunsetenv("BRISVANE_CALENDAR_SERVICE_URL");
    }

    void constructionSelectsTheBaselineCentre()
    {
        CoreHarness h;
        auto &model = h.make(false);
        QVERIFY(model.projection());
        QCOMPARE(model.projection()->centerDate(), QStringLiteral("2025-06-10"));
        // With a baseline, the selection starts at UTC midnight of its centre day; without one it
        // is the clock's instant, as the next test shows.
        QCOMPARE(model.selectedDate(), utc::instant(2025, 6, 10));
        QCOMPARE(model.selectedDayKey(), QStringLiteral("2025-06-10"));
        // Four years around the construction instant, noon local time either side.
        QCOMPARE(model.searchStart(), local(2023, 6, 10, 12));
        QCOMPARE(model.searchEnd(), local(2027, 6, 10, 12));
        QCOMPARE(model.cycle()->startDate, QStringLiteral("2025-05-29"));
        QVERIFY(!model.isLoadingProjection());
    }

    void withoutBaselineTheStartupTaskDownloads()
    {
        startServer();
        // The 150 ms delay opens a gap in which startup has finished but no projection has
        // arrived, which the checks below rely on.
        m_answerForYear.insert(2025, answer(200, encodeProjection(syntheticSky(QStringLiteral("2025-01-01"), 13)), 150));
        CoreHarness h;
        h.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        auto &model = h.make(false);
        QCOMPARE(model.selectedDate(), h.now);
        QVERIFY(!model.projection());
        QVERIFY(!model.cycle());
        QList<bool> loading;
        // Connected before the event loop turns again, so the first change to true is recorded
        // too. The lambda stores the value at the time of each signal.
        connect(&model, &BrisvaneModel::isLoadingProjectionChanged, this, [&] { loading << model.isLoadingProjection(); });
        // The loading state is what a window opens on; it does not wait for the download.
        QTRY_VERIFY(model.startupLoaded());
        QVERIFY(!model.projection());
        QTRY_VERIFY(model.projection().has_value());
        // Loading was announced before the loader was asked, and cleared with the answer.
        QCOMPARE(loading.first(), true);
        QCOMPARE(loading.last(), false);
        QCOMPARE(model.selectedDate(), h.now);
        QCOMPARE(model.cycle()->startDate, QStringLiteral("2025-05-29"));
        // Startup and selection together must not ask for the same year twice.
        QCOMPARE(m_server->requests().size(), 1);
    }

    // Each selection runs the selection task again, but a window read before and unchanged
    // since is not announced again; a store commit since has it read and announced anew.
    void reselectingTheSameDayReadsAfterAChange()
    {
        CoreHarness h;
        h.grantAll();
        auto &model = h.make();
        // The spies are created after make(), so they do not count what startup announced.
        QSignalSpy selected(&model, &BrisvaneModel::selectedDateChanged);
        QSignalSpy fetched(&model, &BrisvaneModel::calendarEventsByDayChanged);
        QSignalSpy reminders(&model, &BrisvaneModel::remindersByDayChanged);
        model.setSelectedDate(model.selectedDate());
        // The setter announces even an unchanged date; that is what lets a second click on the
        // same day run the selection task again.
        QCOMPARE(selected.size(), 1);
        h.settle();
        QCOMPARE(fetched.size(), 0);
        QCOMPARE(reminders.size(), 0);

        const QString calendar = h.memory.defaultCalendarForNewEvents()->calendarIdentifier;
        QVERIFY(h.memory.seedEvent(eventAt(calendar, QStringLiteral("Call"), h.now, h.now + Seconds(3600))).ok());
        model.setSelectedDate(model.selectedDate());
        QCOMPARE(fetched.size(), 0); // the task runs after this turn
        h.settle();
        QCOMPARE(fetched.size(), 1);
        // Reminders are announced anew as well, although the commit added an event and no
        // reminder.
        QCOMPARE(reminders.size(), 1);
        // Events are looked up by the local day, whereas selectedDayKey() follows the UTC date.
        // The two can differ in a New York evening.
        QCOMPARE(model.calendarEvents(model.localDayString(h.now)).size(), 1);
    }

    void coveredDayLoadsNothing()
    {
        startServer();
        CoreHarness h;
        auto &model = h.make();
        QList<bool> loading;
        connect(&model, &BrisvaneModel::isLoadingProjectionChanged, this, [&] { loading << model.isLoadingProjection(); });
        model.setSelectedDate(utc::instant(2025, 9, 3));
        h.settle();
        // The change signal is sent even when the value stays false, so a non-empty list proves
        // that the selection task ran and the next check is not passing on silence.
        QVERIFY(!loading.isEmpty());
        QVERIFY(!loading.contains(true));
        QVERIFY(m_server->requests().isEmpty());
    }

    // Day A needs a download that fails after 300 ms, and day B is selected before that. The late
    // failure must neither set an error nor touch the loading state that now belongs to B.
    void aSupersededDownloadPublishesNothing()
    {
        startServer();
        m_answerForYear.insert(2030, answer(503, {}, 300));
        CoreHarness h;
        auto &model = h.make();
        model.setSelectedDate(utc::instant(2030, 3, 1));
        // Waiting for the request to reach the server makes sure A is truly under way before B
        // replaces it.
        QTRY_COMPARE(m_server->requests().size(), 1);
        QVERIFY(model.isLoadingProjection());
        // B is covered by the projection at hand while A's download is still out.
        model.setSelectedDate(utc::instant(2025, 7, 1));
        h.settle();
        QVERIFY(!model.isLoadingProjection());
        QVERIFY(!model.projectionError());
        // The same two checks are repeated after this wait because the first pair ran before A's
        // answer could do harm.
        QTRY_VERIFY(model.idle()); // A's failure arrives
        QVERIFY(!model.isLoadingProjection());
        QVERIFY(!model.projectionError());
        QCOMPARE(model.cycle()->startDate, QStringLiteral("2025-06-27"));
    }

    void aFailedDownloadShowsTheLoadersText()
    {
        startServer();
        m_answerForYear.insert(2030, answer(503));
        CoreHarness h;
        auto &model = h.make();
        const auto before = model.projection();
        model.setSelectedDate(utc::instant(2030, 3, 1));
        QTRY_VERIFY(model.projectionError().has_value());
        QCOMPARE(*model.projectionError(), QStringLiteral("This lunar month is unavailable. Connect and try again."));
        QVERIFY(!model.isLoadingProjection());
        // A failure keeps the old projection. Since that one does not reach March 2030, the
        // selected day has no cycle.
        QCOMPARE(model.projection(), before);
        QVERIFY(!model.cycle());
    }

    void theModelMayGoWhileADownloadWaits()
    {
        startServer();
        m_answerForYear.insert(2030, answer(200, encodeProjection(syntheticSky(QStringLiteral("2030-01-01"), 13)), 200));
        CoreHarness h;
        h.grantAll();
        auto &model = h.make();
        model.setSelectedDate(utc::instant(2030, 3, 1));
        // The model has to be destroyed after the request is out and before its answer, which is
        // held back for 200 ms.
        QTRY_COMPARE(m_server->requests().size(), 1);
        h.destroyModel();
        // Longer than the delay, so the answer comes in while this test still runs; a use of the
        // destroyed model would show up here.
        QTest::qWait(400); // the answer arrives for a model that is gone
    }

    // Only the sign of the count matters. The lunation of 15 June runs from 29 May to 26 June, so
    // a positive count selects the next start, 27 June, and zero or a negative count selects the
    // day before the current start, 28 May.
    void cycleMoves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward one") << 1 << "2025-06-27";
        QTest::newRow("forward three is still one") << 3 << "2025-06-27";
        QTest::newRow("zero goes back") << 0 << "2025-05-28";
        QTest::newRow("back two is one") << -2 << "2025-05-28";
    }

    void cycleMoves()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        CoreHarness h;
        auto &model = h.make();
        // The time of 07:00 must not carry over: the move ends on UTC midnight of the expected
        // day.
        model.setSelectedDate(utc::instant(2025, 6, 15, 7)); // any day of the lunation
        model.moveCycle(count);
        QCOMPARE(model.selectedDate(), *parseDay(expected));
    }

    void noLunationNoCycleMove()
    {
        CoreHarness h;
        h.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        auto &model = h.make(false);
        QSignalSpy selected(&model, &BrisvaneModel::selectedDateChanged);
        model.moveCycle(1);
        model.moveCycle(-1);
        // Without a cycle a move does not even announce the unchanged date.
        QCOMPARE(selected.size(), 0);
        QCOMPARE(model.moonTitle(true), QStringLiteral("Brisvane"));
        QCOMPARE(model.moonTitle(false), QStringLiteral("Brisvane"));
    }

    void dayAndScheduleMoves()
    {
        CoreHarness h;
        auto &model = h.make();
        model.setSelectedDate(utc::instant(2024, 3, 1));
        // 2024 is a leap year, so one day before 1 March is 29 February.
        model.moveDays(-1);
        QCOMPARE(model.selectedDate(), utc::instant(2024, 2, 29));
        model.selectScheduleDay(utc::instant(2025, 6, 12, 15, 20));
        QCOMPARE(model.selectedDate(), utc::instant(2025, 6, 12, 15, 20)); // not reduced to midnight
        // The cycle starts on 29 May, so index 2 is 31 May. Selecting a cycle day gives its UTC
        // midnight, unlike selectScheduleDay() above, which keeps the time.
        model.select(model.cycle()->days.at(2));
        QCOMPARE(model.selectedDayKey(), QStringLiteral("2025-05-31"));
        QCOMPARE(model.selectedDate(), utc::instant(2025, 5, 31));
    }

    // Midnight UTC on 9 March 2025 is 19:00 on 8 March in New York. The same local time a year
    // later is already summer time, 23:00 UTC on 8 March 2026, one day short. 29 February has no
    // counterpart in 2023 and becomes the 28th.
    void yearMovesKeepTheDate_data()
    {
        QTest::addColumn<Instant>("from");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("expected");
        // New York's clocks change on 9 March 2025 and 8 March 2026: a local step from the
        // evening of 8 March would land on 8 March.
        QTest::newRow("across a clock change") << utc::instant(2025, 3, 9) << 1 << "2026-03-09";
        QTest::newRow("leap day back") << utc::instant(2024, 2, 29) << -1 << "2023-02-28";
        QTest::newRow("10 March") << utc::instant(2025, 3, 10) << 2 << "2027-03-10";
    }

    void yearMovesKeepTheDate()
    {
        QFETCH(Instant, from);
        QFETCH(int, years);
        QFETCH(QString, expected);
        CoreHarness h;
        auto &model = h.make();
        model.setSelectedDate(from);
        model.moveYear(years);
        QCOMPARE(model.selectedDayKey(), expected);
        QCOMPARE(model.selectedDate(), *parseDay(expected));
    }

    void yearMoveRecentresTheProjection()
    {
        CoreHarness h;
        auto &model = h.make();
        model.setSelectedDate(utc::instant(2025, 2, 3));
        // The new centre is checked before settle(), so moveYear() must recentre within the call
        // and not leave it to the selection task.
        model.moveYear(1);
        QCOMPARE(model.projection()->centerDate(), QStringLiteral("2026-02-03"));
        // Loading for the new day, whose lunation the loader already holds, keeps that centre.
        h.settle();
        QCOMPARE(model.projection()->centerDate(), QStringLiteral("2026-02-03"));
        model.moveYear(-1);
        h.settle();
        QCOMPARE(model.projection()->centerDate(), QStringLiteral("2025-02-03"));
    }

    void todayIsTheUtcDate()
    {
        CoreHarness h;
        // 23:30 in New York on 15 January is 04:30 UTC on the 16th, so a key taken from the local
        // date would be a day behind.
        h.now = local(2025, 1, 15, 23, 30); // five hours west of UTC
        auto &model = h.make(false);
        QCOMPARE(model.todayKey(), QStringLiteral("2025-01-16"));
    }

    void goToTodayRecentres()
    {
        CoreHarness h;
        auto &model = h.make();
        model.setSelectedDate(utc::instant(2025, 9, 3));
        // The clock moves on after the model was built, so today has to be read at the time of the
        // call. 03:00 UTC is still 19 November in New York, yet the projection is centred on the
        // 20th.
        h.now = utc::instant(2025, 11, 20, 3);
        model.goToToday();
        // The selection keeps the time of day; only the projection's centre is a plain date.
        QCOMPARE(model.selectedDate(), h.now);
        QCOMPARE(model.projection()->centerDate(), QStringLiteral("2025-11-20"));
    }

    void goToTodayWithoutAnyProjection()
    {
        startServer();
        m_answerForYear.insert(2025, answer(503));
        CoreHarness h;
        h.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        auto &model = h.make();
        // Drops the requests made while the model started, so the single one counted below comes
        // from goToToday().
        m_server->clearRequests();
        h.now = utc::instant(2025, 6, 11, 9);
        model.goToToday();
        QVERIFY(!model.projection());
        QCOMPARE(model.selectedDate(), h.now);
        // The selection task then asks the loader for the current day.
        QTRY_COMPARE(m_server->requests().size(), 1);
        // The loader asks for the whole year by its first day, not for 11 June itself.
        QCOMPARE(QUrlQuery(m_server->requests().first().url()).queryItemValue(QStringLiteral("center_date")),
                 QStringLiteral("2025-01-01"));
    }

    void titles()
    {
        CoreHarness h;
        // Wednesday is present in the script with an empty text, while Thursday has no entry at
        // all; both have to end at the plain name.
        h.baseline = [](Instant on) { return std::optional(withRunes(coreSky(on), QStringLiteral("ᛗᚨᚾᛁ"), QString())); };
        auto &model = h.make(false);
        QCOMPARE(model.moonTitle(false), QStringLiteral("Moon 6"));
        QCOMPARE(model.moonTitle(true), QStringLiteral("ᛗᚨᚾᛁ"));
        QCOMPARE(model.weekdayTitle(LunarWeekday::wednesday, false), QStringLiteral("Óðinsdagr"));
        // An empty runic text falls back to the name.
        QCOMPARE(model.weekdayTitle(LunarWeekday::wednesday, true), QStringLiteral("Óðinsdagr"));
        QCOMPARE(model.weekdayTitle(LunarWeekday::thursday, true), QStringLiteral("Þórsdagr"));

        // The reverse case: the moon title falls back while the weekday shows its runes, so each
        // title decides for itself.
        CoreHarness emptyRunes;
        emptyRunes.baseline = [](Instant on) { return std::optional(withRunes(coreSky(on), QString(), QStringLiteral("ᛟᛞᛁᚾ"))); };
        auto &other = emptyRunes.make(false);
        QCOMPARE(other.moonTitle(true), QStringLiteral("Moon 6"));
        QCOMPARE(other.weekdayTitle(LunarWeekday::wednesday, true), QStringLiteral("ᛟᛞᛁᚾ"));
    }

    // Each bad candidate fails for one reason: an unaccepted schema, no events, text that is not
    // JSON, or a file that does not exist. The directory and its files are removed when dir goes
    // out of scope.
    void baselineCandidates()
    {
        QTemporaryDir dir;
        const BrisvaneProjection good = syntheticSky(QStringLiteral("2025-01-01"), 6);
        const QString wrongSchema = dir.filePath(QStringLiteral("schema.json"));
        writeFile(wrongSchema,
                  encodeProjection(BrisvaneProjection(QStringLiteral("brisvane.native-calendar.v2"), good.generatedAt(),
                                                      good.centerDate(), good.source(), good.window(), good.events(),
                                                      good.moonDays(), std::nullopt)));
        const QString noEvents = dir.filePath(QStringLiteral("empty.json"));
        writeFile(noEvents,
                  encodeProjection(BrisvaneProjection(good.schema(), good.generatedAt(), good.centerDate(), good.source(),
                                                      good.window(), {}, good.moonDays(), std::nullopt)));
        const QString notJson = dir.filePath(QStringLiteral("broken.json"));
        writeFile(notJson, "{ nope");
        const QString fine = dir.filePath(QStringLiteral("fine.json"));
        writeFile(fine, encodeProjection(good));
        const QString missing = dir.filePath(QStringLiteral("missing.json"));

        const Instant march = utc::instant(2025, 3, 4, 15);
        // The usable file comes last, so a result proves that the search goes on past every kind
        // of rejection.
        auto found = firstAcceptedProjection({missing, wrongSchema, noEvents, notJson, fine}, march);
        QVERIFY(found);
        // The document was written for 1 January; the accepted projection is recentred on the UTC
        // day asked for.
        QCOMPARE(found->centerDate(), QStringLiteral("2025-03-04"));
        // With no acceptable candidate the result is empty, not the last document read.
        QVERIFY(!firstAcceptedProjection({wrongSchema, wrongSchema, wrongSchema}, march));
        // A day the document has no moon day for keeps the stored centre; the centre day
        // itself gives the document as read.
        QCOMPARE(firstAcceptedProjection({fine}, utc::instant(2031, 1, 1))->centerDate(), good.centerDate());
        QCOMPARE(*firstAcceptedProjection({fine}, *parseDay(good.centerDate())), good);
    }

    void baselineNeverComesFromTheCommandLine()
    {
        // The list must not be empty, or the loop over the prefixes below would pass without
        // checking a path.
        const QStringList candidates = baselinePaths();
        QVERIFY(!candidates.isEmpty());
        QCOMPARE(candidates.last(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/../share/brisvane/BrisvaneProjection.json"));
        // A candidate lies either in the resources built into the program or beneath the path of
        // the executable's directory, so the working directory plays no part.
        for (const QString &c : candidates)
            QVERIFY(c.startsWith(QStringLiteral(":/Resources/")) || c.startsWith(QCoreApplication::applicationDirPath()));
    }
};

// Creates a QCoreApplication, which applicationDirPath() and the event loop need, without asking
// for a display.
QTEST_GUILESS_MAIN(ModelLifecycleTest)
#include "tst_model_lifecycle.moc"

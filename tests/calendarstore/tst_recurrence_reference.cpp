#include "StoreFixture.h"

#include "platform/calendarstore/RecurrenceText.h"
#include "support/Sanitizers.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <map>

using namespace brisvane;
using namespace brisvane::test;

// The store's occurrences of a few hundred repeating events held to a table computed by an
// independent implementation (tools/recurrence-reference). Run once with TZ New York and once
// with Sydney: floating rules run only in the zone they were computed in.
namespace {

struct ReferenceRule
{
    int line = 0;
    QString id;
    QString zone; // IANA identifier; for a floating rule the zone the table was computed in
    bool floating = false;
    bool allDay = false;
    QString dtstart; // local, as the table has it
    Instant start;
    Instant end;
    Instant cutoff; // every occurrence that starts before it is listed
    QString rrule;
    QStringList occurrences; // "<recurrence id> <start> <end>", ordered by start
};

// Local dates on which RFC 5545 leaves the instances undefined. Pacific/Apia skipped
// 2011-12-30 when it moved west of the date line: an instance that day has no local time, and
// read with the offset before the gap it lands on the instant of the 31st's (so does midnight,
// where the day before ends). No occurrence that names, starts or ends on either day is compared.
struct UndefinedDays
{
    const char *zone;
    const char *first; // yyyyMMdd
    const char *last;
};
constexpr UndefinedDays kUndefinedDays[] = {{"Pacific/Apia", "20111230", "20111231"}};

// "yyyyMMddThhmmssZ" as an instant.
std::optional<Instant> utcInstant(QStringView text)
{
    if (text.size() != 16 || text[8] != QLatin1Char('T') || text[15] != QLatin1Char('Z'))
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(8).toString(), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(text.mid(9, 6).toString(), QStringLiteral("hhmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return utc::instant(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QString utcText(Instant t)
{
    const QDateTime d = toDateTime(t);
    return d.toString(d.time().msec() ? QStringLiteral("yyyyMMdd'T'hhmmss.zzz'Z'") : QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
}

// A local date-time as the table writes it: the date alone at midnight of an all-day event.
QString localText(const QDateTime &local, bool allDay)
{
    if (allDay && local.time() == QTime(0, 0))
        return local.toString(QStringLiteral("yyyyMMdd"));
    return local.toString(local.time().msec() ? QStringLiteral("yyyyMMdd'T'hhmmss.zzz") : QStringLiteral("yyyyMMdd'T'hhmmss"));
}

// Whether an occurrence line ("<recurrence id> <start> <end>") touches an undefined day.
bool isUndefined(const QString &line, const QString &zone, bool allDay)
{
    for (const UndefinedDays &u : kUndefinedDays) {
        if (zone != QLatin1String(u.zone))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        QStringList days{f[0].left(8)};
        for (int i = 1; i < 3; ++i) {
            if (allDay)
                days << f[i].left(8);
            else if (const auto t = utcInstant(f[i]))
                days << toDateTime(*t).toTimeZone(QTimeZone(u.zone)).toString(QStringLiteral("yyyyMMdd"));
        }
        for (const QString &d : days)
            if (d >= QLatin1String(u.first) && d <= QLatin1String(u.last))
                return true;
    }
    return false;
}

std::optional<std::vector<ReferenceRule>> readTable(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    std::vector<ReferenceRule> rules;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto fail = [&] {
            error = QStringLiteral("%1:%2: cannot read \"%3\"").arg(path).arg(number).arg(line);
            return std::nullopt;
        };
        if (f[0] == QLatin1String("rule")) {
            if (f.size() != 10)
                return fail();
            ReferenceRule r;
            r.line = number;
            r.id = f[1];
            r.floating = f[2].startsWith(QLatin1String("floating:"));
            r.zone = r.floating ? f[2].mid(9) : f[2];
            r.allDay = f[3] == QLatin1String("allday");
            r.dtstart = f[4];
            const auto start = utcInstant(f[6]), end = utcInstant(f[7]), cutoff = utcInstant(f[8]);
            if ((!r.allDay && f[3] != QLatin1String("timed")) || !start || !end || !cutoff)
                return fail();
            r.start = *start;
            r.end = *end;
            r.cutoff = *cutoff;
            r.rrule = f[9];
            rules.push_back(std::move(r));
        } else {
            if (f.size() != 3 || rules.empty())
                return fail();
            rules.back().occurrences << f.join(QLatin1Char(' '));
        }
    }
    return rules;
}

// Where two lists of "<recurrence id> <start> <end>" lines differ in their times: lines only
// in the table ("-") and only from the store ("+"), in time order, the first `shown` of them.
struct TimeDifference
{
    int missing = 0;
    int extra = 0;
    QStringList lines;
};

TimeDifference timeDifference(const QStringList &table, const QStringList &store, int shown)
{
    const auto keyed = [](const QStringList &lines) {
        std::vector<std::pair<QString, QString>> out; // times, whole line
        for (const QString &l : lines)
            out.emplace_back(l.section(QLatin1Char(' '), 1), l);
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return out;
    };
    const auto a = keyed(table), b = keyed(store);
    TimeDifference d;
    const auto note = [&](const QString &sign, const QString &line, int &count) {
        ++count;
        if (d.lines.size() < shown)
            d.lines << sign + line;
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].first < b[j].first))
            note(QStringLiteral("- "), a[i++].second, d.missing);
        else if (i == a.size() || b[j].first < a[i].first)
            note(QStringLiteral("+ "), b[j++].second, d.extra);
        else
            ++i, ++j;
    }
    return d;
}

QString recurrenceIdsDifference(const QStringList &table, const QStringList &store)
{
    int differing = 0, absent = 0;
    QStringList shown;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString want = table[i].section(QLatin1Char(' '), 0, 0), got = store[i].section(QLatin1Char(' '), 0, 0);
        absent += got == QLatin1String("-");
        if (want != got && ++differing <= 3)
            shown << QStringLiteral("#%1 %2, store %3").arg(i).arg(table[i], got);
    }
    if (differing == 0)
        return {};
    if (absent == table.size())
        return QStringLiteral("no recurrence id on any of %1 occurrences").arg(absent);
    return QStringLiteral("recurrence ids differ on %1 of %2: ").arg(differing).arg(table.size()) +
        shown.join(QStringLiteral("; "));
}

} // namespace

class RecurrenceReferenceTest : public QObject
{
    Q_OBJECT

    // All rules saved in one store of a kind, and the occurrences that paged reads gave each.
    struct Run
    {
        QTemporaryDir dir;
        std::unique_ptr<CalendarStore> store;
        std::map<int, StoreEvent> saved; // by rule index
        std::map<int, QString> refused;
        std::map<int, std::vector<StoreEvent>> paged;
    };

    std::vector<ReferenceRule> m_rules;
    QString m_systemZone;
    std::map<QString, std::unique_ptr<Run>> m_runs;

    bool runs(const ReferenceRule &r) const { return !r.floating || r.zone == m_systemZone; }

    QTimeZone zoneOf(const ReferenceRule &r) const
    {
        return r.floating ? QTimeZone::systemTimeZone() : QTimeZone(r.zone.toUtf8());
    }

    Run &run(const QString &kind)
    {
        auto &slot = m_runs[kind];
        if (slot)
            return *slot;
        slot = std::make_unique<Run>();
        Run &run = *slot;
        run.store = makeStore(kind, run.dir);
        const QString calendar = run.store->defaultCalendarForNewEvents()->calendarIdentifier;
        QHash<QString, int> byIdentifier;
        Instant first = instantFromUnixSeconds(1e12), last = instantFromUnixSeconds(-1e12);
        for (int i = 0; i < int(m_rules.size()); ++i) {
            const ReferenceRule &r = m_rules[i];
            if (!runs(r))
                continue;
            const auto rule = recurrence::ruleFromRRule(r.rrule, zoneOf(r));
            if (!rule) {
                run.refused[i] = QStringLiteral("the RRULE was not read");
                continue;
            }
            StoreEvent e;
            e.calendarIdentifier = calendar;
            e.title = r.id;
            e.start = r.start;
            e.end = r.end;
            e.isAllDay = r.allDay;
            e.timeZone = r.floating ? std::nullopt : std::optional<QString>(r.zone);
            e.recurrenceRules = {*rule};
            const auto saved = run.store->saveEvent(e, Span::thisEvent);
            if (!saved.ok()) {
                run.refused[i] = QStringLiteral("save refused: ") + saved.error().localizedDescription();
                continue;
            }
            run.saved[i] = saved.value();
            byIdentifier.insert(saved->eventIdentifier, i);
            first = std::min(first, r.start - Seconds(kSecondsPerDay));
            last = std::max(last, r.cutoff);
        }
        // Six-week pages over every rule's span; each occurrence taken in the page it starts in.
        const Seconds page(42 * kSecondsPerDay);
        for (Instant from = first; from < last; from += page)
            for (const StoreEvent &o : run.store->events(from, from + page))
                if (o.start >= from && o.start < from + page)
                    if (const auto found = byIdentifier.constFind(o.eventIdentifier); found != byIdentifier.cend())
                        run.paged[*found].push_back(o);
        return run;
    }

    // An occurrence as the table writes it; "-" for a recurrence id the store does not give.
    QString lineOf(const StoreEvent &o, const ReferenceRule &r, const QTimeZone &zone) const
    {
        QString id = QStringLiteral("-");
        if (o.recurrenceWall)
            id = localText(toDateTime(instantFromReferenceSeconds(*o.recurrenceWall)), r.allDay);
        if (!r.allDay)
            return id + QLatin1Char(' ') + utcText(o.start) + QLatin1Char(' ') + utcText(o.end);
        return id + QLatin1Char(' ') + localText(toDateTime(o.start).toTimeZone(zone), true) + QLatin1Char(' ') +
            localText(toDateTime(o.end).toTimeZone(zone), true);
    }

private slots:
    void initTestCase_data() { addStoreRows(); }

    void initTestCase()
    {
        QString error;
        auto rules = readTable(QStringLiteral(BRISVANE_TEST_FIXTURES "/recurrence/reference.txt"), error);
        QVERIFY2(rules, qPrintable(error));
        m_rules = std::move(*rules);
        QVERIFY(m_rules.size() > 100);
        if (brisvane::testing::underSanitizers()) {
            std::vector<ReferenceRule> sample;
            for (std::size_t i = 0; i < m_rules.size(); i += 4)
                sample.push_back(m_rules[i]);
            m_rules = std::move(sample);
        }
        m_systemZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    }

    // Per rule: the occurrences of one wide window against the table (times, then recurrence
    // ids), paged windows against the wide one, and the stored event against what was saved.
    void matchesReference_data()
    {
        QTest::addColumn<int>("index");
        int other = 0;
        for (int i = 0; i < int(m_rules.size()); ++i) {
            if (runs(m_rules[i]))
                QTest::newRow(qPrintable(m_rules[i].id)) << i;
            else
                ++other;
        }
        qInfo("%d floating rules belong to another zone than %s", other, qPrintable(m_systemZone));
    }
    void matchesReference()
    {
        QFETCH_GLOBAL(QString, store);
        QFETCH(int, index);
        const ReferenceRule &r = m_rules[index];
        Run &run = this->run(store);
        const QString head = QStringLiteral("%1 (table line %2) %3%4 DTSTART %5 %6")
                                 .arg(r.id)
                                 .arg(r.line)
                                 .arg(r.floating ? QStringLiteral("floating:") : QString(), r.zone, r.dtstart, r.rrule);
        if (const auto refused = run.refused.find(index); refused != run.refused.end())
            QFAIL(qPrintable(head + QStringLiteral("\n  ") + refused->second));
        const StoreEvent &saved = run.saved.at(index);
        const QTimeZone zone = zoneOf(r);
        const Instant from = r.start - Seconds(kSecondsPerDay);
        const auto defined = [&](const QString &line) { return !isUndefined(line, r.zone, r.allDay); };

        QStringList table;
        for (const QString &l : r.occurrences)
            if (defined(l))
                table << l;
        QStringList wide;
        std::vector<StoreEvent> wideEvents;
        for (const StoreEvent &o : run.store->events(from, r.cutoff)) {
            if (o.eventIdentifier != saved.eventIdentifier)
                continue;
            if (const QString line = lineOf(o, r, zone); defined(line)) {
                wide << line;
                wideEvents.push_back(o);
            }
        }

        QStringList problems;
        const TimeDifference times = timeDifference(table, wide, 6);
        if (!times.lines.isEmpty()) {
            problems << QStringLiteral("times: %1 of %2 missing, %3 extra (- table, + store):")
                            .arg(times.missing)
                            .arg(table.size())
                            .arg(times.extra);
            for (const QString &l : times.lines)
                problems << QStringLiteral("  ") + l;
        } else if (const QString ids = recurrenceIdsDifference(table, wide); !ids.isEmpty()) {
            problems << ids;
        }

        // Paged reads hold the same occurrences as the wide read, in the same order.
        const auto full = [&](const StoreEvent &o) {
            return lineOf(o, r, zone) + QStringLiteral(" occurrence ") +
                (o.occurrenceDate ? utcText(*o.occurrenceDate) : QStringLiteral("-"));
        };
        QStringList pagedLines, wideLines;
        for (const StoreEvent &o : run.paged[index])
            if (o.start >= from && o.start < r.cutoff && defined(lineOf(o, r, zone)))
                pagedLines << full(o);
        for (const StoreEvent &o : wideEvents)
            wideLines << full(o);
        if (pagedLines != wideLines) {
            const auto at = std::mismatch(pagedLines.begin(), pagedLines.end(), wideLines.begin(), wideLines.end());
            problems << QStringLiteral(
                            "paged reads: %1 occurrences, the wide read %2; first difference at #%3: paged %4, wide %5")
                            .arg(pagedLines.size())
                            .arg(wideLines.size())
                            .arg(at.first - pagedLines.begin())
                            .arg(at.first == pagedLines.end() ? QStringLiteral("(none)") : *at.first,
                                 at.second == wideLines.end() ? QStringLiteral("(none)") : *at.second);
        }

        const auto stored = run.store->eventWithIdentifier(saved.eventIdentifier);
        if (!stored)
            problems << QStringLiteral("the event is not found by its identifier");
        else if (stored->start != r.start || stored->end != r.end)
            problems << QStringLiteral("stored event %1 - %2, saved %3 - %4")
                            .arg(utcText(stored->start), utcText(stored->end), utcText(r.start), utcText(r.end));

        if (!problems.isEmpty())
            QFAIL(qPrintable(head + QStringLiteral("\n  ") + problems.join(QStringLiteral("\n  "))));
    }
};

QTEST_GUILESS_MAIN(RecurrenceReferenceTest)
#include "tst_recurrence_reference.moc"

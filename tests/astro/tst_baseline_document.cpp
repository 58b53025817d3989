// The whole baseline projection, read back as plain JSON: kinds of every key,
// lunations, numbering, moon days and the yearly events.

#include "LunarCalendar.h"
#include "ProjectionGenerator.h"
#include "UtcMinute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace projection;

namespace {

// Generates the document for 2000 to 2050 once, parses it, and examines the result as a plain JSON
// consumer would. The raw bytes are kept beside the parsed tree, because number formatting and
// repeatability can only be judged on the text. The later tests read these shared members without
// changing them, so they depend on the setup having run but not on each other. The lunation test
// goes furthest: it rebuilds the sequence of new moons from the event tags and recomputes the
// numbering from it.
constexpr astro::CalendarDate kFrom{2000, 1, 1};
constexpr astro::CalendarDate kTo{2050, 12, 31};

// The kind is checked before the text, so a number or null fails as well as a malformed date.
bool isDayKey(const QJsonValue &v) { return v.isString() && parseDayKey(v.toString()).has_value(); }

// An optional sign is accepted, so "7" and "+7" both count as integers, while "exact_time:18:14"
// does not. The anchors make the whole tag count, not just a part of it.
bool isIntegerTag(const QString &tag)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    return integer.match(tag).hasMatch();
}

// One new moon as recovered from an event. Joining the day and the exact time with fixed widths
// makes plain string comparison chronological: "2000-01-06 18:14" sorts before "2000-02-05 13:03".
struct NewMoon
{
    QString when; // "YYYY-MM-DD HH:MM", sortable
    QString day;
    int number = 0;
    QString name;
};

} // namespace

// The members below are filled by initTestCase and are only read afterwards.
class TstBaselineDocument : public QObject
{
    Q_OBJECT

    QByteArray bytes;
    QJsonObject root;
    QJsonArray events;
    QJsonArray moonDays;

private slots:
    // Qt Test runs this slot before the others and skips them if it fails, so they can rely on a
    // parsed document. A missing or mistyped array would not fail here: toArray would just return
    // an empty one.
    void initTestCase()
    {
        bytes = generateProjection(kFrom, kTo);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        root = document.object();
        events = root.value(QStringLiteral("events")).toArray();
        moonDays = root.value(QStringLiteral("moon_days")).toArray();
    }

    void sameBytesEveryRun()
    {
        // A second run must reproduce the first byte for byte, so nothing in the output may depend
        // on the clock, on random values or on unordered iteration.
        QCOMPARE(generateProjection(kFrom, kTo), bytes);
        QVERIFY(bytes.endsWith("}\n"));
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes); // well-formed UTF-8
        // Fractions carry exactly four decimals.
        static const QRegularExpression fraction(QStringLiteral("\"(phase_fraction|illumination|moon_size)\":(\\d+\\.\\d+)"));
        // The decimals are counted in the raw text because parsing would lose them: 0.5000 and 0.5
        // become the same double.
        auto it = fraction.globalMatch(QString::fromUtf8(bytes));
        int seen = 0;
        while (it.hasNext()) {
            const auto m = it.next();
            QCOMPARE(m.captured(2).section(QLatin1Char('.'), 1).size(), 4);
            ++seen;
        }
        // The span has 18628 days with two fractions each, at least 37256 matches before any
        // moon_size. A fraction written as a bare 1 or 0 would not match the pattern and would
        // lower the count.
        QVERIFY(seen > 37000);
    }

    void headerKeysAndKinds()
    {
        QCOMPARE(root.value(QStringLiteral("schema")).toString(), QStringLiteral("brisvane.native-calendar.v1"));
        QCOMPARE(root.value(QStringLiteral("source")).toString(), QStringLiteral("brisvane.fenwarden.com"));
        QVERIFY(root.value(QStringLiteral("generated_at")).isString());
        QCOMPARE(root.value(QStringLiteral("center_date")).toString(), QStringLiteral("2025-01-01"));
        const QJsonObject window = root.value(QStringLiteral("window")).toObject();
        // The window is counted from the center date, 2025-01-01, back to 2000-01-01 and ahead to
        // 2050-12-31. The two sides are not equal.
        QCOMPARE(window.value(QStringLiteral("days_back")).toVariant().toLongLong(), 9132);
        QCOMPARE(window.value(QStringLiteral("days_ahead")).toVariant().toLongLong(), 9495);
        QVERIFY(!events.isEmpty());

        const QJsonObject script = root.value(QStringLiteral("runic_script")).toObject();
        for (const char *table : {"characters", "digraphs", "weekdays"}) {
            const QJsonObject map = script.value(QLatin1String(table)).toObject();
            QVERIFY2(!map.isEmpty(), table);
            for (const auto &value : map)
                QVERIFY(value.isString() && !value.toString().isEmpty());
        }
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about
        // the order of the week.
        QCOMPARE(script.value(QStringLiteral("weekdays")).toObject().keys(),
                 (QStringList{"friday", "monday", "saturday", "sunday", "thursday", "tuesday", "wednesday"}));
    }

    void everyEventHasItsKeysOfTheRightKind()
    {
        const QStringList types = {"lunar", "solar", "holy_day", "celestial"};
        QSet<QString> ids;
        QString previous;
        for (const auto &value : std::as_const(events)) {
            const QJsonObject e = value.toObject();
            const QString id = e.value(QStringLiteral("id")).toString();
            // toString gives an empty string for a missing or non-string value, so the emptiness
            // test covers the kind as well.
            QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(id));
            ids.insert(id);
            QVERIFY2(e.value(QStringLiteral("title")).isString() && !e.value(QStringLiteral("title")).toString().isEmpty(),
                     qPrintable(id));
            QVERIFY2(isDayKey(e.value(QStringLiteral("start"))), qPrintable(id));
            QVERIFY2(types.contains(e.value(QStringLiteral("type")).toString()), qPrintable(id));
            QVERIFY2(!e.value(QStringLiteral("description")).toString().isEmpty(), qPrintable(id));
            QVERIFY(!e.contains(QStringLiteral("end")));
            QVERIFY(e.value(QStringLiteral("tags")).isArray());
            for (const auto &tag : e.value(QStringLiteral("tags")).toArray())
                QVERIFY(tag.isString());
            // The rune, moon_size and runic_title keys are optional. Their kinds are checked only
            // where they are present, but a rune has to be complete.
            if (e.contains(QStringLiteral("rune"))) {
                const QJsonObject rune = e.value(QStringLiteral("rune")).toObject();
                for (const char *key : {"symbol", "name", "pronunciation", "meaning", "description"})
                    QVERIFY2(!rune.value(QLatin1String(key)).toString().isEmpty(), qPrintable(id));
            }
            if (e.contains(QStringLiteral("moon_size")))
                QVERIFY(e.value(QStringLiteral("moon_size")).isDouble());
            if (e.contains(QStringLiteral("runic_title")))
                QVERIFY(e.value(QStringLiteral("runic_title")).isString());
            // Ordered by start, then id.
            const QString key = e.value(QStringLiteral("start")).toString() + QLatin1Char('|') + id;
            // The comparison is strict, so a repeated pair of start and id fails too. Start has a
            // fixed width, so the joined key orders by day first and by id within the day.
            QVERIFY2(previous < key, qPrintable(key));
            previous = key;
        }
    }

    void moonDaysCoverEveryDayOnce()
    {
        astro::CalendarDate expected = *parseDayKey(moonDays.first().toObject().value(QStringLiteral("date")).toString());
        // The first moon day may come before the requested span, because coverage begins with the
        // new moon that opens the lunation around it.
        QVERIFY(astro::daysBetween(expected, kFrom) >= 0);
        for (const auto &value : std::as_const(moonDays)) {
            const QJsonObject day = value.toObject();
            QCOMPARE(day.value(QStringLiteral("date")).toString(), dayKey(expected));
            for (const char *key : {"phase_fraction", "illumination"}) {
                const QJsonValue v = day.value(QLatin1String(key));
                QVERIFY(v.isDouble() && v.toDouble() >= 0.0 && v.toDouble() <= 1.0);
            }
            // The expected date advances by exactly one day per entry, so a gap, a repeat or a
            // swapped pair fails at the comparison above.
            expected = astro::addDays(expected, 1);
        }
        // By now expected is the day after the last entry, so a positive distance means that kTo
        // itself was covered.
        QVERIFY(astro::daysBetween(kTo, expected) > 0);
    }

    // Works in two stages. One pass over the events collects solstices, new moons and full moons
    // with the number and name in their tags. Then the new moons are put in time order, the
    // numbers are recomputed from their neighbours and the solstices, and the full moons and moon
    // days are matched against them.
    void lunationsAreWholeNumberedAndNamed()
    {
        QList<NewMoon> newMoons;
        QStringList winterSolstices;
        QMap<QString, QPair<int, QString>> fullMoons; // day -> number, name
        for (const auto &value : std::as_const(events)) {
            const QJsonObject e = value.toObject();
            const QString title = e.value(QStringLiteral("title")).toString();
            QStringList tags;
            for (const auto &tag : e.value(QStringLiteral("tags")).toArray())
                tags.append(tag.toString());
            QString time;
            for (const QString &tag : tags)
                if (tag.startsWith(QLatin1String("exact_time:")))
                    time = tag.mid(11);
            const QString when = e.value(QStringLiteral("start")).toString() + QLatin1Char(' ') + time;
            // Solstices are not lunar events, so they have to be collected before the type check
            // below skips the rest.
            if (tags.contains(QStringLiteral("Winter Solstice")))
                winterSolstices.append(when);
            if (e.value(QStringLiteral("type")).toString() != QLatin1String("lunar"))
                continue;

            // An event without an exact_time tag leaves time empty and fails here as well.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}$")).match(time).hasMatch());
            // The reader's rules: number = first integer tag, name = first tag that is
            // neither "lunar", an integer nor an exact time.
            QStringList integers;
            QString name;
            for (const QString &tag : tags) {
                if (isIntegerTag(tag))
                    integers.append(tag);
                else if (name.isEmpty() && tag != QLatin1String("lunar") && !tag.startsWith(QLatin1String("exact_time:")))
                    name = tag;
            }
            QCOMPARE(integers.size(), 1);
            const int number = integers.first().toInt();
            QVERIFY(number >= 1 && number <= 13);
            // Numbers start at 1 and the list at 0, so lunation 2 takes the name at index 1.
            QCOMPARE(name, moonNames().at(number - 1));
            QVERIFY(e.value(QStringLiteral("runic_title")).toString().size() > 3);

            if (title.startsWith(QStringLiteral("🌑"))) {
                QVERIFY(!e.contains(QStringLiteral("moon_size")));
                newMoons.append({when, e.value(QStringLiteral("start")).toString(), number, name});
            } else {
                QVERIFY(title.startsWith(QStringLiteral("🌕")));
                const double size = e.value(QStringLiteral("moon_size")).toDouble();
                QVERIFY(size > 0.9 && size < 1.1);
                fullMoons.insert(e.value(QStringLiteral("start")).toString(), {number, name});
            }
        }

        QCOMPARE(QSet<QString>(moonNames().begin(), moonNames().end()).size(), 13);
        QVERIFY(newMoons.size() > 600);
        std::sort(newMoons.begin(), newMoons.end(), [](const NewMoon &a, const NewMoon &b) { return a.when < b.when; });
        std::sort(winterSolstices.begin(), winterSolstices.end());

        for (qsizetype i = 1; i < newMoons.size(); ++i) {
            // New moons are about 29.25 to 29.85 days apart, which gives 29 or 30 calendar days.
            // The limits leave some room but still catch a missing or doubled new moon.
            const auto length = astro::daysBetween(*parseDayKey(newMoons[i - 1].day), *parseDayKey(newMoons[i].day));
            QVERIFY2(length >= 27 && length <= 32, qPrintable(newMoons[i].day));
            // Number 1 for the first new moon at or after a December solstice, else one
            // more. Solstices before the range are not in the document.
            if (newMoons[i - 1].day < QLatin1String("2000-01-01"))
                continue;
            // The interval excludes the earlier new moon and includes the later one, so a solstice
            // in the same minute as a new moon makes that moon number 1. For example, the solstice
            // of 2025-12-21 falls between the new moons of 2025-12-20 and 2026-01-18, so the
            // second restarts at 1.
            const bool solsticeBetween = std::any_of(winterSolstices.begin(), winterSolstices.end(), [&](const QString &s) {
                return s > newMoons[i - 1].when && s <= newMoons[i].when;
            });
            const int expected = solsticeBetween ? 1 : newMoons[i - 1].number + 1;
            QVERIFY2(newMoons[i].number == expected, qPrintable(newMoons[i].day));
        }

        // Each full moon lies inside a lunation and shares its number and name.
        for (auto it = fullMoons.cbegin(); it != fullMoons.cend(); ++it) {
            // Searching backwards finds the latest new moon before the full moon's day. For
            // 2025-02-12 that is 2025-01-29, so both must carry number 2.
            auto opening = std::find_if(newMoons.crbegin(), newMoons.crend(), [&](const NewMoon &n) { return n.day < it.key(); });
            QVERIFY(opening != newMoons.crend());
            QCOMPARE(it.value().first, opening->number);
            QCOMPARE(it.value().second, opening->name);
        }

        // Moon days run from the first new moon's day to the day before the last.
        QCOMPARE(moonDays.first().toObject().value(QStringLiteral("date")).toString(), newMoons.first().day);
        // The last new moon only closes the final lunation. Its own day belongs to the next one
        // and has no moon day entry.
        QCOMPARE(dayKey(astro::addDays(*parseDayKey(moonDays.last().toObject().value(QStringLiteral("date")).toString()), 1)),
                 newMoons.last().day);
    }

    void everyYearHasItsSeasonsFeastsAndShowers()
    {
        QMap<int, QMap<QString, int>> perYear;
        int comets = 0;
        for (const auto &value : std::as_const(events)) {
            const QJsonObject e = value.toObject();
            const int year = e.value(QStringLiteral("start")).toString().left(4).toInt();
            const QString type = e.value(QStringLiteral("type")).toString();
            const QStringList tags = e.value(QStringLiteral("tags")).toVariant().toStringList();
            // Comets return at intervals longer than a year, so counting them with the showers
            // would break the fixed yearly total of ten celestial events.
            if (tags.contains(QStringLiteral("comet")))
                ++comets;
            else
                ++perYear[year][type];
        }
        for (int year = 2000; year <= 2050; ++year) {
            // Looking up a type that never occurred yields 0, so a year without such events fails
            // the comparison.
            QCOMPARE(perYear[year][QStringLiteral("solar")], 4);
            QCOMPARE(perYear[year][QStringLiteral("holy_day")], 7);
            QCOMPARE(perYear[year][QStringLiteral("celestial")], 10);
        }
        // From September 2000 to March 2050 is 49.5 years, or 15 intervals of 3.3 years, which
        // makes 16 passages.
        QCOMPARE(comets, 16); // 2000-09 ... 2050-03, every 3.3 years
    }
};

// Provides a QCoreApplication but needs no display. The .moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstBaselineDocument)
#include "tst_baseline_document.moc"

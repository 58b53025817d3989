/*
 * Refreshes the stored rule ends and ranges of series in two passes: the first reads and decodes
 * the events table, the second writes one update per series. Single events and detached rows are
 * not rewritten. A false result can leave some updates done, so the caller's transaction has to be
 * rolled back.
 */
#include "platform/calendarstore/SeriesUpgrade.h"

#include "platform/calendarstore/RecordCodec.h"
#include "platform/calendarstore/WallClock.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>

namespace brisvane::sqliteschema {

bool recomputeSeries(QSqlDatabase &db, const QTimeZone &floatingZone)
{
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("SELECT id, series_id, body FROM events")))
        return false;
    QHash<QString, EventRecord> masters;
    QHash<QString, std::vector<EventRecord>> detached;
    // Rows come in no set order, and a detached occurrence may precede its series, so both are
    // collected before anything is written.
    while (read.next()) {
        auto record = codec::decodeRecord(read.value(2).toByteArray());
        if (!record)
            continue; // left as it is: readers skip what they cannot read
        record->id = read.value(0).toString();
        record->seriesId = read.value(1).toString();
        if (record->isDetached())
            detached[record->seriesId].push_back(std::move(*record));
        else if (record->isSeries())
            masters.insert(record->id, std::move(*record));
    }
    QSqlQuery write(db);
    write.prepare(QStringLiteral("UPDATE events SET body = ?, range_start = ?, range_end = ?, revision = ? WHERE id = ?"));
    for (auto it = masters.begin(); it != masters.end(); ++it) {
        EventRecord &m = it.value();
        // Counted ends depend on the zone: the event's own, or the floating zone when it has none.
        m.ruleEnds = RecurrenceExpansion::ruleEnds(m.rules, m.startWall, wallclock::zone(m.timeZone, floatingZone));
        std::vector<const EventRecord *> overrides;
        for (const auto &d : detached.value(m.id))
            overrides.push_back(&d);
        records::computeRange(m, overrides, floatingZone);
        write.addBindValue(codec::encodeRecord(m));
        write.addBindValue(m.rangeStart);
        write.addBindValue(m.rangeEnd);
        // Readers keep decoded records by revision.
        write.addBindValue(static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1));
        write.addBindValue(m.id);
        if (!write.exec())
            return false;
    }
    return true;
}

} // namespace brisvane::sqliteschema

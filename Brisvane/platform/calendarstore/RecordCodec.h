#pragma once

#include "platform/calendarstore/EventRecord.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreReminder.h"

#include <QByteArray>

namespace brisvane::codec {

// The JSON forms of records in the store file. A body that does not read strictly is none.
QByteArray encodeRecord(const EventRecord &record);
std::optional<EventRecord> decodeRecord(const QByteArray &body);

QByteArray encodeReminder(const StoreReminder &reminder);
std::optional<StoreReminder> decodeReminder(const QByteArray &body);

QByteArray encodeColor(const std::optional<CalendarColor> &color);
std::optional<CalendarColor> decodeColor(const QByteArray &text);

} // namespace brisvane::codec

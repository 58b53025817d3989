/*
 * Declares the writer and reader pairs for the shared parts and holds the templates for lists of
 * numbers and objects. A writer returns a plain JSON value and has no error path, while the part
 * readers return a Read that carries either the value or a JsonError. The helpers that take an
 * ObjectReader report trouble through it instead, so their caller has to check it before using
 * what they returned.
 */
#pragma once

#include "core/StrictJson.h"
#include "platform/calendarstore/StoreEvent.h"
#include "platform/calendarstore/StoreReminder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <limits>
#include <type_traits>

// JSON of the parts that events and reminders share in the store file.
namespace brisvane::codec {

using json::JsonError;
using json::ObjectReader;
template <typename T>
using Read = Result<T, JsonError>;

// The length comes from the compiler, so nothing is measured or copied at run time; the view
// points into the literal, which lives as long as the program.
constexpr QLatin1StringView operator""_k(const char *s, std::size_t n) { return QLatin1StringView(s, static_cast<qsizetype>(n)); }

void putText(QJsonObject &o, const char *key, const std::optional<QString> &v);
void putInstant(QJsonObject &o, const char *key, const std::optional<Instant> &v);
std::optional<Instant> readInstant(ObjectReader &r, QLatin1StringView key);
QJsonArray numbers(const QList<int> &values);

// Takes any list whose elements convert to double; the order is kept.
template <typename List>
QJsonArray reals(const List &values)
{
    QJsonArray a;
    for (double v : values)
        a.append(v);
    return a;
}

// Reads the array under key into a list. Errors go to r and the loop carries on, so the list may
// be short or hold a 0 for a bad element; it counts for something just when r is still ok.
template <typename T>
QList<T> readNumbers(ObjectReader &r, QLatin1StringView key)
{
    QList<T> out;
    for (const auto &v : r.array(key)) {
        if (!v.isDouble())
            r.fail(QStringLiteral("not a number"));
        const double d = v.toDouble();
        // Integer types get the range check, floating types take the double as it is. For a 32-bit
        // int, 3000000000 lies above 2147483647 and is refused.
        if constexpr (std::is_integral_v<T>) {
            // A whole number out of the type's range has no value as one: refuse, never cast.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max()))) {
                r.fail(QStringLiteral("number out of range"));
                continue;
            }
        }
        out.push_back(static_cast<T>(d));
    }
    return out;
}

// Builds an array from f's result for each element, in list order; f has to return something a
// QJsonValue can be made from.
template <typename List, typename F>
QJsonArray array(const List &values, F f)
{
    QJsonArray a;
    for (const auto &v : values)
        a.append(f(v));
    return a;
}

QJsonObject locationObject(const StructuredLocation &location);
Read<StructuredLocation> readLocation(const QJsonValue &value, const QString &path);
QJsonObject participantObject(const Participant &participant);
Read<Participant> readParticipant(const QJsonValue &value, const QString &path);
QJsonObject alarmObject(const Alarm &alarm);
Read<Alarm> readAlarm(const QJsonValue &value, const QString &path);
QJsonObject ruleObject(const RecurrenceRule &rule);
Read<RecurrenceRule> readRule(const QJsonValue &value, const QString &path);
QJsonObject componentsObject(const DateComponents &components);
Read<DateComponents> readComponents(const QJsonValue &value, const QString &path);

} // namespace brisvane::codec

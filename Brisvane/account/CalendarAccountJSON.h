#pragma once

#include "core/Result.h"
#include "core/StrictJson.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <cstddef>
#include <variant>

namespace brisvane {

// A free-form JSON value as the account's documents carry it: every number is a double, and
// values compare by content (object key order never matters).
class CalendarAccountJSON
{
public:
    using Object = QMap<QString, CalendarAccountJSON>;
    using Array = QList<CalendarAccountJSON>;
    enum class Kind { Null, Bool, Number, String, Object, Array };

    CalendarAccountJSON() = default;
    CalendarAccountJSON(std::nullptr_t) {}
    CalendarAccountJSON(bool value)
        : m_value(value)
    {
    }
    CalendarAccountJSON(double value)
        : m_value(value)
    {
    }
    CalendarAccountJSON(int value)
        : m_value(double(value))
    {
    }
    CalendarAccountJSON(QString value)
        : m_value(std::move(value))
    {
    }
    CalendarAccountJSON(const char *value)
        : m_value(QString::fromUtf8(value))
    {
    }
    CalendarAccountJSON(Object value)
        : m_value(std::move(value))
    {
    }
    CalendarAccountJSON(Array value)
        : m_value(std::move(value))
    {
    }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // The payload when the value is of that kind, else null.
    const bool *boolean() const { return std::get_if<bool>(&m_value); }
    const double *number() const { return std::get_if<double>(&m_value); }
    const QString *string() const { return std::get_if<QString>(&m_value); }
    const Object *object() const { return std::get_if<Object>(&m_value); }
    Object *object() { return std::get_if<Object>(&m_value); }
    const Array *array() const { return std::get_if<Array>(&m_value); }
    Array *array() { return std::get_if<Array>(&m_value); }

    // A member of an object value; null when this is no object or lacks the key.
    const CalendarAccountJSON *member(const QString &key) const;

    QJsonValue toJson() const;
    QByteArray encoded() const;
    // Any JSON value reads; only an undefined value (no value at all) fails.
    static Result<CalendarAccountJSON, json::JsonError> fromJson(const QJsonValue &value);
    static Result<CalendarAccountJSON, json::JsonError> decode(const QByteArray &bytes);

    bool operator==(const CalendarAccountJSON &) const = default;

private:
    // Index order follows Kind.
    std::variant<std::monostate, bool, double, QString, Object, Array> m_value;
};

} // namespace brisvane

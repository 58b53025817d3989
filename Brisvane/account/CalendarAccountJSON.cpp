/*
 * Converts between Qt's JSON values and the variant-backed value, recursively in both directions,
 * and between that value and bytes. Reading goes from bytes through the strict parser to
 * fromJson(); writing goes from toJson() through QJsonDocument. Both byte directions use a
 * one-element array to carry a lone scalar. Reading reports failure through a Result, while
 * writing has no failure path.
 */
#include "account/CalendarAccountJSON.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brisvane {

const CalendarAccountJSON *CalendarAccountJSON::member(const QString &key) const
{
    const Object *members = object();
    if (!members)
        return nullptr;
    // The returned pointer goes into this value's own map, so it must not be used after that map
    // is changed or destroyed.
    const auto found = members->constFind(key);
    return found == members->constEnd() ? nullptr : &found.value();
}

QJsonValue CalendarAccountJSON::toJson() const
{
    switch (kind()) {
    case Kind::Null: return QJsonValue(QJsonValue::Null);
    case Kind::Bool: return *boolean();
    case Kind::Number: return *number();
    case Kind::String: return *string();
    case Kind::Object: {
        QJsonObject out;
        for (auto it = object()->cbegin(); it != object()->cend(); ++it)
            out.insert(it.key(), it.value().toJson());
        return out;
    }
    case Kind::Array: {
        QJsonArray out;
        for (const CalendarAccountJSON &element : *array())
            out.append(element.toJson());
        return out;
    }
    }
    return QJsonValue(QJsonValue::Null);
}

QByteArray CalendarAccountJSON::encoded() const
{
    // QJsonDocument holds only objects and arrays; scalars are written on their own.
    const QJsonValue value = toJson();
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // For the number 5 the array is written as [5], and dropping the first and last byte leaves 5.
    // This depends on the compact form, which puts no spaces or line breaks inside the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

Result<CalendarAccountJSON, json::JsonError> CalendarAccountJSON::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return CalendarAccountJSON();
    case QJsonValue::Bool: return CalendarAccountJSON(value.toBool());
    case QJsonValue::String: return CalendarAccountJSON(value.toString());
    // Integers arrive as this type too, so one beyond 2^53 in magnitude may lose its last digits.
    case QJsonValue::Double: return CalendarAccountJSON(value.toDouble());
    case QJsonValue::Object: {
        const QJsonObject members = value.toObject();
        Object out;
        for (auto it = members.begin(); it != members.end(); ++it) {
            // Recurses once per nesting level. The first member that fails ends the whole read, so
            // no partly filled object is returned.
            auto member = fromJson(it.value());
            if (!member.ok())
                return Result<CalendarAccountJSON, json::JsonError>::failure(member.error());
            out.insert(it.key(), std::move(member).value());
        }
        return CalendarAccountJSON(std::move(out));
    }
    case QJsonValue::Array: {
        const QJsonArray elements = value.toArray();
        Array out;
        out.reserve(elements.size());
        for (const QJsonValue &element : elements) {
            auto read = fromJson(element);
            if (!read.ok())
                return Result<CalendarAccountJSON, json::JsonError>::failure(read.error());
            out.append(std::move(read).value());
        }
        return CalendarAccountJSON(std::move(out));
    }
    case QJsonValue::Undefined: break;
    }
    return Result<CalendarAccountJSON, json::JsonError>::failure(json::JsonError{QStringLiteral("not a JSON value")});
}

Result<CalendarAccountJSON, json::JsonError> CalendarAccountJSON::decode(const QByteArray &bytes)
{
    // The parser takes only objects and arrays at the top; a one-element array carries scalars.
    auto parsed = json::parse('[' + bytes + ']');
    if (!parsed.ok())
        return Result<CalendarAccountJSON, json::JsonError>::failure(parsed.error());
    const QJsonArray wrapper = parsed.value().toArray();
    // Empty input becomes [] with 0 elements, and the text 1,2 becomes [1,2] with 2; both are
    // well-formed arrays, so it is the count that rejects them.
    if (wrapper.size() != 1)
        return Result<CalendarAccountJSON, json::JsonError>::failure(json::JsonError{QStringLiteral("not one JSON value")});
    return fromJson(wrapper.at(0));
}

} // namespace brisvane

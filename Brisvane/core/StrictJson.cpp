/*
 * Parses JSON text and reads the fields of one object with strict type checks. Each reader asks
 * lookup() for its key, tests the kind and converts the value. The first error is stored and not
 * replaced by the readers here; from then on lookup() reports every key as missing, so a caller
 * can read all fields in a row and test ok() once at the end. Failed required reads return an
 * empty or zero value, which only ok() tells apart from a real one.
 */
#include "core/StrictJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace brisvane::json {

// The error text includes the parser's byte offset. Success means an object or a list at the top
// level; a document that is neither is reported as empty.
Result<QJsonValue, JsonError> parse(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result<QJsonValue, JsonError>::failure(
            {parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset)});
    if (document.isObject())
        return QJsonValue(document.object());
    if (document.isArray())
        return QJsonValue(document.array());
    return Result<QJsonValue, JsonError>::failure({QStringLiteral("the document is empty")});
}

std::optional<qint64> integralValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(sentinel);
    if (whole == sentinel && value.toDouble() != static_cast<double>(sentinel))
        return std::nullopt;
    return whole;
}

// A value of another kind leaves the object empty and the error set, so the reads that follow give
// empty values without a check in between.
ObjectReader::ObjectReader(const QJsonValue &value, QString path)
    : m_path(std::move(path))
{
    if (value.isObject())
        m_object = value.toObject();
    else
        fail(QStringLiteral("expected an object"));
}

void ObjectReader::fail(const QString &why)
{
    // Later failures are often consequences of the first, so only the first is kept.
    if (!m_error)
        m_error = JsonError{m_path.isEmpty() ? why : m_path + QStringLiteral(": ") + why};
}

void ObjectReader::failKey(QLatin1StringView key, const char *why)
{
    if (!m_error)
        m_error = JsonError{childPath(key) + QStringLiteral(": ") + QLatin1String(why)};
}

// The path "a" and the key "b" give "a.b"; at the top level, where the path is empty, the key
// stands alone.
QString ObjectReader::childPath(QLatin1StringView key) const
{
    return m_path.isEmpty() ? QString(key) : m_path + QLatin1Char('.') + key;
}

ObjectReader::Presence ObjectReader::lookup(QLatin1StringView key, QJsonValue &out) const
{
    // After a failure this answers Missing and leaves `out` untouched. The required readers then
    // call failKey(), which does nothing because an error is already held.
    if (m_error)
        return Presence::Missing;
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        return Presence::Missing;
    out = it.value();
    return out.isNull() ? Presence::Null : Presence::Present;
}

QString ObjectReader::string(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        // Null and missing are both refused but worded differently. An empty string is a valid
        // value and passes.
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return {};
    }
    if (!v.isString()) {
        failKey(key, "expected a string");
        return {};
    }
    return v.toString();
}

std::optional<QString> ObjectReader::optionalString(QLatin1StringView key)
{
    QJsonValue v;
    // Missing and null both mean no value here and are no error; a value of the wrong kind still
    // fails the whole read.
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    if (!v.isString()) {
        failKey(key, "expected a string");
        return std::nullopt;
    }
    return v.toString();
}

double ObjectReader::number(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return 0;
    }
    // isDouble() holds for every JSON number, whole ones included, so 3 is read as 3.0, while the
    // text "3" fails.
    if (!v.isDouble()) {
        failKey(key, "expected a number");
        return 0;
    }
    return v.toDouble();
}

std::optional<double> ObjectReader::optionalNumber(QLatin1StringView key)
{
    QJsonValue v;
    // A zero in the document comes back as 0, distinct from the empty result for a missing key.
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    if (!v.isDouble()) {
        failKey(key, "expected a number");
        return std::nullopt;
    }
    return v.toDouble();
}

qint64 ObjectReader::integer(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return 0;
    }
    // Judged by value and not by spelling: 2.0 is accepted as 2, while 2.5 fails.
    const auto whole = integralValue(v);
    if (!whole) {
        failKey(key, "expected a whole number");
        return 0;
    }
    return *whole;
}

std::optional<qint64> ObjectReader::optionalInteger(QLatin1StringView key)
{
    QJsonValue v;
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    const auto whole = integralValue(v);
    // `whole` is already empty in this case, so the one return below serves both success and
    // failure.
    if (!whole)
        failKey(key, "expected a whole number");
    return whole;
}

bool ObjectReader::boolean(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return false;
    }
    // Nothing is converted: 0, 1 and the text "true" all fail.
    if (!v.isBool()) {
        failKey(key, "expected true or false");
        return false;
    }
    return v.toBool();
}

std::optional<bool> ObjectReader::optionalBoolean(QLatin1StringView key)
{
    QJsonValue v;
    // The caller can tell three cases apart: true, false and not given.
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    if (!v.isBool()) {
        failKey(key, "expected true or false");
        return std::nullopt;
    }
    return v.toBool();
}

QJsonArray ObjectReader::array(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return {};
    }
    // An empty list passes, and the elements are not looked at; checking them is left to
    // stringList(), list() or the caller.
    if (!v.isArray()) {
        failKey(key, "expected a list");
        return {};
    }
    return v.toArray();
}

std::optional<QJsonArray> ObjectReader::optionalArray(QLatin1StringView key)
{
    QJsonValue v;
    // A missing list gives no value, while an empty one gives an empty list.
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    if (!v.isArray()) {
        failKey(key, "expected a list");
        return std::nullopt;
    }
    return v.toArray();
}

// Returns the value instead of a QJsonObject, so that it can go straight into another
// ObjectReader, as the element readers of nested() expect. After a failure it is null, hence the
// need to test ok() before passing it on.
QJsonValue ObjectReader::object(QLatin1StringView key)
{
    QJsonValue v;
    const Presence p = lookup(key, v);
    if (p != Presence::Present) {
        failKey(key, p == Presence::Null ? "must not be null" : "is missing");
        return {};
    }
    if (!v.isObject()) {
        failKey(key, "expected an object");
        return {};
    }
    return v;
}

// optionalNested() relies on this to skip its element reader when the key is missing or null.
std::optional<QJsonValue> ObjectReader::optionalObject(QLatin1StringView key)
{
    QJsonValue v;
    if (lookup(key, v) != Presence::Present)
        return std::nullopt;
    if (!v.isObject()) {
        failKey(key, "expected an object");
        return std::nullopt;
    }
    return v;
}

QStringList ObjectReader::stringList(QLatin1StringView key)
{
    const QJsonArray items = array(key);
    QStringList out;
    // Stops on a failure from array() just now or from any earlier read; without it an unread list
    // would look like an empty one.
    if (!ok())
        return out;
    out.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isString()) {
            // One bad element discards the strings gathered so far, and the error names the key
            // but not the position.
            failKey(key, "expected a list of strings");
            return {};
        }
        out.append(item.toString());
    }
    return out;
}

QMap<QString, QString> ObjectReader::stringMap(QLatin1StringView key)
{
    const QJsonValue value = object(key);
    QMap<QString, QString> out;
    if (!ok())
        return out;
    const QJsonObject map = value.toObject();
    // Keys are free here, unlike the fixed ones of the other readers. Only the values are checked,
    // and one that is not a string drops the whole map.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().isString()) {
            failKey(key, "expected a map of strings");
            return {};
        }
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace brisvane::json

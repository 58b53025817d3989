#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace brisvane::json {

struct JsonError
{
    QString message;
    bool operator==(const JsonError &) const = default;
};

// Parses bytes into a JSON value; malformed text is an error.
Result<QJsonValue, JsonError> parse(const QByteArray &bytes);

// Reads one JSON object strictly: a required key that is missing, null or of the wrong kind
// fails the whole read, as does an optional key of the wrong kind; unknown keys are ignored.
// The first failure sticks; later reads return empty values and callers check ok() once.
class ObjectReader
{
public:
    explicit ObjectReader(const QJsonValue &value, QString path = QString());

    bool ok() const { return !m_error.has_value(); }
    const JsonError &error() const { return *m_error; }
    void fail(const QString &why);

    QString string(QLatin1StringView key);
    std::optional<QString> optionalString(QLatin1StringView key);
    double number(QLatin1StringView key);
    std::optional<double> optionalNumber(QLatin1StringView key);
    qint64 integer(QLatin1StringView key);
    std::optional<qint64> optionalInteger(QLatin1StringView key);
    bool boolean(QLatin1StringView key);
    std::optional<bool> optionalBoolean(QLatin1StringView key);
    QJsonArray array(QLatin1StringView key);
    std::optional<QJsonArray> optionalArray(QLatin1StringView key);
    QJsonValue object(QLatin1StringView key);
    std::optional<QJsonValue> optionalObject(QLatin1StringView key);
    QStringList stringList(QLatin1StringView key);
    QMap<QString, QString> stringMap(QLatin1StringView key);

    // Reads a required list whose elements are read by `read(value, path)`, which returns
    // Result<T, JsonError>.
    template <typename T, typename ReadElement>
    QList<T> list(QLatin1StringView key, ReadElement read)
    {
        const QJsonArray items = array(key);
        QList<T> out;
        if (!ok())
            return out;
        out.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Elements read without a path; where a failure lies is added only on failure.
            auto element = read(items.at(i), QString());
            if (!element.ok()) {
                m_error = JsonError{childPath(key) + QLatin1Char('[') + QString::number(i) + QStringLiteral("].") +
                                    element.error().message};
                return {};
            }
            out.append(std::move(element).value());
        }
        return out;
    }

    // Reads a nested object with `read(value, path)` when the key is present and not null.
    template <typename T, typename ReadElement>
    std::optional<T> optionalNested(QLatin1StringView key, ReadElement read)
    {
        const auto value = optionalObject(key);
        if (!value)
            return std::nullopt;
        auto nested = read(*value, childPath(key));
        if (!nested.ok()) {
            m_error = nested.error();
            return std::nullopt;
        }
        return std::move(nested).value();
    }

    template <typename T, typename ReadElement>
    T nested(QLatin1StringView key, ReadElement read)
    {
        const QJsonValue value = object(key);
        if (!ok())
            return T{};
        auto inner = read(value, childPath(key));
        if (!inner.ok()) {
            m_error = inner.error();
            return T{};
        }
        return std::move(inner).value();
    }

private:
    enum class Presence { Missing, Null, Present };
    Presence lookup(QLatin1StringView key, QJsonValue &out) const;
    QString childPath(QLatin1StringView key) const;
    void failKey(QLatin1StringView key, const char *why);

    QJsonObject m_object;
    QString m_path;
    std::optional<JsonError> m_error;
};

// Integral check shared by every integer field: JSON numbers whose value is a whole number.
std::optional<qint64> integralValue(const QJsonValue &value);

} // namespace brisvane::json

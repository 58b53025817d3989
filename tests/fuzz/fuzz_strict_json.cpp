// Any bytes through the strict JSON reader and every typed read of an object.
#include "core/StrictJson.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane;
using namespace brisvane::json;

namespace {

// The member names that the reads below look up; an input whose objects lack them reaches just the
// absent-member paths.
const QLatin1StringView kKeys[] = {QLatin1StringView("a"), QLatin1StringView("b"), QLatin1StringView("c")};

// Element reader handed to the list and nested reads below: "a" is required, "b" optional, and the
// first error left in the reader becomes the element's failure.
Result<QString, JsonError> readElement(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    QString s = r.string(QLatin1StringView("a"));
    r.optionalInteger(QLatin1StringView("b"));
    // The reads report trouble through the reader's state, not their return value, so s may be
    // used only after this check. It also catches an error left by the discarded read of "b".
    if (!r.ok())
        return Result<QString, JsonError>::failure(r.error());
    return s;
}

void readAll(const QJsonValue &value)
{
    // One reader per read: a failure sticks, and each read should get its own chance.
    for (const auto key : kKeys) {
        ObjectReader(value, QStringLiteral("root")).string(key);
        ObjectReader(value).optionalString(key);
        ObjectReader(value).number(key);
        ObjectReader(value).optionalNumber(key);
        ObjectReader(value).integer(key);
        ObjectReader(value).optionalInteger(key);
        ObjectReader(value).boolean(key);
        ObjectReader(value).optionalBoolean(key);
        ObjectReader(value).array(key);
        ObjectReader(value).optionalArray(key);
        ObjectReader(value).object(key);
        ObjectReader(value).optionalObject(key);
        ObjectReader(value).stringList(key);
        ObjectReader(value).stringMap(key);
        ObjectReader(value).list<QString>(key, readElement);
        ObjectReader(value).optionalNested<QString>(key, readElement);
        ObjectReader(value).nested<QString>(key, readElement);
    }
    // All reads on one reader: once failed, later reads stay empty and the error stays.
    ObjectReader r(value);
    const auto integer = r.integer(QLatin1StringView("a"));
    const bool failedAfterFirst = !r.ok();
    const QString firstError = failedAfterFirst ? r.error().message : QString();
    r.stringMap(QLatin1StringView("b"));
    r.list<QString>(QLatin1StringView("c"), readElement);
    if (failedAfterFirst && (r.ok() || r.error().message != firstError))
        std::abort();
    // The dereference is reached only while the reader is still ok, so it relies on a successful
    // integer read meaning that integralValue() finds a number in the same member.
    if (r.ok() && integer != *integralValue(value.toObject().value(QLatin1StringView("a"))))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!parsed.ok())
        return 0;
    const QJsonValue &value = parsed.value();
    integralValue(value);
    readAll(value);
    // An array is first read as if it were an object, above, then each of its items gets the same
    // reads; deeper levels are reached only through the typed reads.
    if (value.isArray())
        for (const auto &item : value.toArray())
            readAll(item);
    return 0;
}

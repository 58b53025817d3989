#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace brisvane::defaults {

// The kinds of value a defaults file keeps. Anything else is refused on write and
// dropped on read, so a value read back always has the kind it was written with.
enum class ValueKind { string, boolean, data, stringList };

std::optional<ValueKind> kindOf(const QVariant &value);
// Same kind and same content; a string "true" never equals the Boolean true.
bool sameValue(const QVariant &a, const QVariant &b);

// File form: one JSON object, each key mapping to a JSON string, true or false, an array
// of strings, or {"data": "<base64>"} for bytes. Readable by a person and by the widget.
QByteArray encodeDefaults(const QMap<QString, QVariant> &values);
// None when the bytes are not such an object. Entries of another shape are skipped.
std::optional<QMap<QString, QVariant>> decodeDefaults(const QByteArray &bytes);

} // namespace brisvane::defaults

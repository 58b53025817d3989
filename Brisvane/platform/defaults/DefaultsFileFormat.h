#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace brisvane::defaults {

// The kinds of value a defaults file keeps. Anything else is refused on write; an entry
// of another shape found in the file is hidden from reads but written back as it was, so
// a value read back always has the kind it was written with.
enum class ValueKind { string, boolean, data, stringList };

// Settings are a few kilobytes; a file past this is not ours to read at start-up.
inline constexpr qint64 maxFileSize = 4 * 1024 * 1024;
// What a write may make of a file: far enough below maxFileSize that what is written is
// always read back.
inline constexpr qint64 maxWrittenSize = maxFileSize / 2;

std::optional<ValueKind> kindOf(const QVariant &value);
// Same kind and same content; a string "true" never equals the Boolean true.
bool sameValue(const QVariant &a, const QVariant &b);
// sameValue for entries of every shape a file holds: those the app does not read compare as
// the JSON values they were read as.
bool sameEntry(const QVariant &a, const QVariant &b);

// An entry as a file holds it: the value read and its text there ("key":value), byte for byte.
struct FileEntry
{
    QVariant value;
    QByteArray text;
};
using FileEntries = QMap<QString, FileEntry>;

// File form: one JSON object, each key mapping to a JSON string, true or false, an array
// of strings, or {"data": "<base64>"} for bytes. Written compact: indenting grows with the
// square of the nesting depth, and another program's entries may nest deeply. An entry whose
// value is still the one `asRead` holds is written as its text there: encoded anew it could
// grow many times over ("1e16" as "10000000000000000", a raw control byte as "\u0001").
QByteArray encodeDefaults(const QMap<QString, QVariant> &values, const FileEntries &asRead = {});
// None when the bytes are not such an object. Entries of another shape are kept as their
// QJsonValue (no ValueKind), which encodeDefaults writes back unchanged.
std::optional<QMap<QString, QVariant>> decodeDefaults(const QByteArray &bytes);
// `values`, as decodeDefaults read them from `bytes`, each with its text there; of a repeated
// key, the last, whose value the reader keeps.
FileEntries fileEntries(const QMap<QString, QVariant> &values, const QByteArray &bytes);

// Whether `values` with `key` set to `value` may be written: the file stays within
// maxWrittenSize, or at least grows no larger and stays within maxFileSize (one an earlier
// version left larger may still shrink). Sizes are those encodeDefaults writes with `asRead`.
bool fitsInFile(const QMap<QString, QVariant> &values, const QString &key, const QVariant &value, const FileEntries &asRead = {});

// Where a file that could not be read is moved: beside it, named for when.
QString keptAsidePath(const QString &path, const QDateTime &when);

} // namespace brisvane::defaults

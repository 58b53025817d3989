/*
 * Turns a map of settings into the bytes of a JSON file and back, keeping entries it has no kind
 * for. Decoding gives an entry a typed value or, failing that, its raw JSON value; fileEntries
 * then scans the same bytes again to pair values with their original text. Encoding reuses that
 * text for entries that have not changed and encodes the rest anew. fitsInFile measures a change
 * by encoding it, so its answer holds for a write with the same values and the same asRead.
 */
#include "platform/defaults/DefaultsFileFormat.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace brisvane::defaults {

namespace {
const QLatin1StringView kDataKey("data");
}

std::optional<ValueKind> kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return ValueKind::string;
    case QMetaType::Bool: return ValueKind::boolean;
    case QMetaType::QByteArray: return ValueKind::data;
    case QMetaType::QStringList: return ValueKind::stringList;
    default: return std::nullopt;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto kind = kindOf(a);
    // Two values without a kind are not equal here, even if identical; sameEntry compares those
    // that are raw JSON.
    if (!kind || kind != kindOf(b))
        return false;
    switch (*kind) {
    case ValueKind::string: return a.toString() == b.toString();
    case ValueKind::boolean: return a.toBool() == b.toBool();
    case ValueKind::data: return a.toByteArray() == b.toByteArray();
    case ValueKind::stringList: return a.toStringList() == b.toStringList();
    }
    return false;
}

bool sameEntry(const QVariant &a, const QVariant &b)
{
    if (kindOf(a))
        return sameValue(a, b);
    return a.typeId() == QMetaType::QJsonValue && b.typeId() == QMetaType::QJsonValue &&
        a.value<QJsonValue>() == b.value<QJsonValue>();
}

QByteArray encodeDefaults(const QMap<QString, QVariant> &values, const FileEntries &asRead)
{
    QJsonObject root;
    QByteArray kept;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto read = asRead.constFind(it.key());
        if (read != asRead.cend() && sameEntry(read->value, it.value())) {
            kept += read->text;
            kept += ',';
            continue;
        }
        const auto kind = kindOf(it.value());
        if (!kind) {
            // A raw JSON value goes back as it is; a value of another unsupported type is left out
            // of the file.
            if (it.value().typeId() == QMetaType::QJsonValue)
                root.insert(it.key(), it.value().value<QJsonValue>());
            continue;
        }
        switch (*kind) {
        case ValueKind::string: root.insert(it.key(), it.value().toString()); break;
        case ValueKind::boolean: root.insert(it.key(), it.value().toBool()); break;
        case ValueKind::data:
            root.insert(it.key(), QJsonObject{{kDataKey, QString::fromLatin1(it.value().toByteArray().toBase64())}});
            break;
        case ValueKind::stringList: root.insert(it.key(), QJsonArray::fromStringList(it.value().toStringList())); break;
        }
    }
    // Byte order marks are escaped before the old texts go in, so that those stay byte for byte.
    QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // The parser drops a byte order mark (U+FEFF) that starts a string spelled out raw; escaped,
    // it reads back.
    bytes.replace("\xef\xbb\xbf", "\\ufeff");
    // The old texts go in right after the opening brace, and their last comma is right only if a
    // new entry follows. For example, {"b":true} with "a":1e16, gives {"a":1e16,"b":true}; with
    // nothing new the comma is cut and {"a":1e16} remains.
    if (root.isEmpty())
        kept.chop(1);
    return bytes.insert(1, kept);
}

namespace {

std::optional<QVariant> decodeValue(const QJsonValue &value)
{
    if (value.isString())
        return QVariant(value.toString());
    if (value.isBool())
        return QVariant(value.toBool());
    // One item that is no string rejects the whole list, which decodeDefaults then keeps as raw
    // JSON; an empty array is an empty list.
    if (value.isArray()) {
        QStringList list;
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return QVariant(list);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonValue encoded = object.value(kDataKey);
        // Further members would be lost on writing, so an object counts as bytes just when "data"
        // is all it has.
        if (object.size() != 1 || !encoded.isString())
            return std::nullopt;
        // The lenient mode would skip bad characters and let damaged text pass as bytes; this way
        // the entry stays raw JSON.
        const auto decoded =
            QByteArray::fromBase64Encoding(encoded.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    return std::nullopt;
}

} // namespace

std::optional<QMap<QString, QVariant>> decodeDefaults(const QByteArray &bytes)
{
    // A blank file is an empty set of settings, not a damaged one.
    if (bytes.trimmed().isEmpty())
        return QMap<QString, QVariant>();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QMap<QString, QVariant> values;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it)
        values.insert(it.key(), decodeValue(it.value()).value_or(QVariant::fromValue(QJsonValue(it.value()))));
    return values;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the JSON value (or key) starting at `from` ends. The parser has taken the text, so
// only strings and nesting need following; -1 when it does not end.
qsizetype valueEnd(QByteArrayView text, qsizetype from)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Stepping over the escaped character keeps an escaped quote from ending the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0)
                    return i + 1;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the object around the value, so it is not
            // counted in: in 12} the value ends after the 2.
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (depth == 0 && (c == ',' || isSpace(c))) {
            return i;
        }
    }
    return -1;
}

QString keyOf(QByteArrayView quoted)
{
    const QByteArrayView inner = quoted.sliced(1, quoted.size() - 2);
    if (!inner.contains('\\'))
        return QString::fromUtf8(inner);
    return QJsonDocument::fromJson('[' + quoted.toByteArray() + ']').array().at(0).toString();
}

} // namespace

// Walks the top level of the object once. If the text does not fit the expected form, the result
// is empty, which makes encodeDefaults encode the entries anew.
FileEntries fileEntries(const QMap<QString, QVariant> &values, const QByteArray &bytes)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xef\xbb\xbf"))
        text = text.sliced(3);
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i]))
            ++i;
    };
    // Consumes the character only if it comes next after white space, so a failed test for a comma
    // leaves the closing brace to be tested.
    const auto next = [&](char c) {
        skipSpace();
        if (i >= text.size() || text[i] != c)
            return false;
        ++i;
        return true;
    };
    // Later members replace earlier ones of the same key, as in the reader.
    QHash<QString, QByteArray> texts;
    if (!next('{'))
        return {};
    if (!next('}')) {
        do {
            skipSpace();
            const qsizetype keyStart = i;
            const qsizetype keyEnd = i < text.size() && text[i] == '"' ? valueEnd(text, i) : -1;
            if (keyEnd < 0)
                return {};
            i = keyEnd;
            if (!next(':'))
                return {};
            skipSpace();
            const qsizetype valueStart = i;
            const qsizetype end = valueEnd(text, i);
            if (end <= valueStart)
                return {};
            i = end;
            const QByteArrayView key = text.sliced(keyStart, keyEnd - keyStart);
            // The parser drops a byte order mark that starts a key after it has sorted the keys,
            // so of two that then match it may keep either: such files are encoded anew.
            if (key.startsWith("\"\xef\xbb\xbf"))
                return {};
            texts.insert(keyOf(key), key.toByteArray() + ':' + text.sliced(valueStart, end - valueStart).toByteArray());
        } while (next(','));
        if (!next('}'))
            return {};
    }
    // A different number of keys means the scan and the parser disagree, so none of the texts is
    // used.
    if (texts.size() != values.size())
        return {};
    FileEntries entries;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (const auto found = texts.constFind(it.key()); found != texts.cend())
            entries.insert(it.key(), {it.value(), *found});
    return entries;
}

bool fitsInFile(const QMap<QString, QVariant> &values, const QString &key, const QVariant &value, const FileEntries &asRead)
{
    QMap<QString, QVariant> written = values;
    written.insert(key, value);
    const qint64 size = encodeDefaults(written, asRead).size();
    // With limits of 2 and 4 MiB, values that encode to 3 MiB may go down to 2.5 but not up to
    // 3.1. The old values are encoded only when the new size lies between the limits.
    return size <= maxWrittenSize || (size <= maxFileSize && size <= encodeDefaults(values, asRead).size());
}

QString keptAsidePath(const QString &path, const QDateTime &when)
{
    // The T is quoted so that the format takes it as a plain letter; a time of 14:07:09 ends the
    // name in T140709.
    return path + QStringLiteral(".broken-") + when.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

} // namespace brisvane::defaults

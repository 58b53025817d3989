#include "platform/defaults/DefaultsFileFormat.h"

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

QByteArray encodeDefaults(const QMap<QString, QVariant> &values)
{
    QJsonObject root;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto kind = kindOf(it.value());
        if (!kind) {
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
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

namespace {

std::optional<QVariant> decodeValue(const QJsonValue &value)
{
    if (value.isString())
        return QVariant(value.toString());
    if (value.isBool())
        return QVariant(value.toBool());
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
        if (object.size() != 1 || !encoded.isString())
            return std::nullopt;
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

bool fitsInFile(const QMap<QString, QVariant> &values, const QString &key, const QVariant &value)
{
    QMap<QString, QVariant> written = values;
    written.insert(key, value);
    const qint64 size = encodeDefaults(written).size();
    return size <= maxWrittenSize || (size <= maxFileSize && size <= encodeDefaults(values).size());
}

QString keptAsidePath(const QString &path, const QDateTime &when)
{
    return path + QStringLiteral(".broken-") + when.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

} // namespace brisvane::defaults

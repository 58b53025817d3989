#include "platform/calendarstore/StoreSettings.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brisvane::settings {

QString authorizationKey(EntityType type)
{
    return type == EntityType::event ? QStringLiteral("authorization.event") : QStringLiteral("authorization.reminder");
}

QString encodeList(const QStringList &values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QStringList decodeList(const QString &text)
{
    QStringList out;
    for (const auto &v : QJsonDocument::fromJson(text.toUtf8()).array())
        if (v.isString())
            out << v.toString();
    return out;
}

} // namespace brisvane::settings

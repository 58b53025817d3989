#pragma once

#include "platform/calendarstore/StoreTypes.h"

#include <QStringList>

namespace brisvane::settings {

// Keys of the store's own settings.
inline const QString kUserAddresses = QStringLiteral("userAddresses");
inline const QString kDefaultEventCalendar = QStringLiteral("defaultEventCalendar");
inline const QString kDefaultReminderCalendar = QStringLiteral("defaultReminderCalendar");
QString authorizationKey(EntityType type);

QString encodeList(const QStringList &values);
QStringList decodeList(const QString &text);

} // namespace brisvane::settings

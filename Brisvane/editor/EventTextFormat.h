#pragma once

#include "core/Instant.h"

#include <QString>
#include <QTimeZone>

namespace brisvane::eventtext {

// Texts of the event summaries that follow the user's current locale (QLocale()): ICU's
// medium date style, and the locale's short time without seconds.
QString mediumDate(Instant t, const QTimeZone &zone);
QString mediumDateShortTime(Instant t, const QTimeZone &zone);
// A decimal number with at most `maxFractionDigits` and no trailing zeros.
QString decimal(double value, int maxFractionDigits);

} // namespace brisvane::eventtext

#pragma once

#include "core/Instant.h"

#include <QString>
#include <QTimeZone>

namespace brisvane::eventtext {

// Texts of the event summaries that follow the user's current locale (QLocale()); the
// formats are ICU's medium date and short time styles.
QString mediumDate(Instant t, const QTimeZone &zone);
QString mediumDateShortTime(Instant t, const QTimeZone &zone);
// A decimal number with at most `maxFractionDigits` and no trailing zeros.
QString decimal(double value, int maxFractionDigits);

} // namespace brisvane::eventtext

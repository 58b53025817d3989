#pragma once

#include <QSqlDatabase>
#include <QTimeZone>

namespace brisvane::sqliteschema {

// Works out again what each series keeps beside its rules (the end of every counted rule, the
// range of all its occurrences) with the current recurrence rules, inside the caller's
// transaction. Stores written before the rules followed RFC 5545 throughout (weeks of the
// year, set positions in a week, offsets after 2037) would otherwise lose or grow occurrences.
bool recomputeSeries(QSqlDatabase &db, const QTimeZone &floatingZone);

} // namespace brisvane::sqliteschema

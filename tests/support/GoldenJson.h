#pragma once

// Golden files: a model dumped to readable, stable JSON (keys sorted, numbers rounded, no
// pointers, identifiers made by the store replaced by their order of appearance) and compared
// with a reviewed copy under tests/fixtures. With
// BRISVANE_REGENERATE_GOLDEN=1 the copy is written instead, and the comparison passes.

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace brisvane::testing {

// A value as JSON: numbers to three decimals, colours as #aarrggbb, points, sizes and
// rectangles as objects, lists and maps element by element.
QJsonValue goldenValue(const QVariant &value);

// Each row of a list model as an object of its role names and values.
QJsonArray goldenRows(const QAbstractItemModel &model);

// Empty when `document` matches the golden file at `path` (or was just written there);
// otherwise what differs first.
QString compareWithGolden(const QJsonDocument &document, const QString &path);

} // namespace brisvane::testing

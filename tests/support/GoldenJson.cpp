/*
 * Dumps Qt values and item models to JSON meant to stay the same from run to run, and checks it
 * against a stored file. goldenRows passes what the model returns for each row and role to
 * goldenValue, which calls itself for coordinates, lists and maps. A document built from such
 * values goes to compareWithGolden, which swaps UUIDs for numbered names and then either writes
 * the text or reports the first line that differs.
 */
#include "support/GoldenJson.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QUrl>
#include <cmath>

namespace brisvane::testing {

QJsonValue goldenValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Scales, rounds and scales back: 1.23456 becomes 1234.56, then 1235, then 1.235.
        const double rounded = std::round(value.toDouble() * 1000) / 1000;
        // -0.0004 rounds to negative zero, which compares equal to 0 and so is replaced here.
        return rounded == 0 ? 0.0 : rounded; // no "-0"
    }
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::QString: return value.toString();
    case QMetaType::QStringList: return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QColor: return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QUrl: return value.toUrl().toString();
    case QMetaType::QPointF:
    case QMetaType::QPoint: {
        // Integer points are widened first, so QPoint and QPointF give the same shape.
        const QPointF p = value.toPointF();
        return QJsonObject{{"x", goldenValue(p.x())}, {"y", goldenValue(p.y())}};
    }
    case QMetaType::QSizeF:
    case QMetaType::QSize: {
        const QSizeF s = value.toSizeF();
        return QJsonObject{{"width", goldenValue(s.width())}, {"height", goldenValue(s.height())}};
    }
    case QMetaType::QRectF:
    case QMetaType::QRect: {
        const QRectF r = value.toRectF();
        return QJsonObject{{"x", goldenValue(r.x())},
                           {"y", goldenValue(r.y())},
                           {"width", goldenValue(r.width())},
                           {"height", goldenValue(r.height())}};
    }
    case QMetaType::QVariantList: {
        QJsonArray out;
        for (const QVariant &v : value.toList())
            out.append(goldenValue(v));
        return out;
    }
    case QMetaType::QVariantMap: {
        QJsonObject out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), goldenValue(it.value()));
        return out;
    }
    default: break;
    }
    // An address would change from run to run, so an object pointer is shown by its type name,
    // such as <QObject*>.
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return QStringLiteral("<%1>").arg(QString::fromLatin1(value.metaType().name()));
    // Types without a case above, such as QDate, use Qt's string conversion. The last resort names
    // just the type, so different values look alike there.
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.metaType().name()));
}

QJsonArray goldenRows(const QAbstractItemModel &model)
{
    const QHash<int, QByteArray> roles = model.roleNames();
    QJsonArray rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QJsonObject object;
        // QHash has no fixed order, but QJsonObject sorts its keys, so the output does not depend
        // on it.
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            object.insert(QString::fromUtf8(it.value()), goldenValue(model.data(model.index(row, 0), it.key())));
        rows.append(object);
    }
    return rows;
}

namespace {

// Stores name new items by random UUIDs: each becomes "id-<n>" in order of first appearance.
QByteArray withStableIdentifiers(const QByteArray &json)
{
    static const QRegularExpression uuid(
        QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
    QString text = QString::fromUtf8(json);
    QHash<QString, QString> names;
    QString out;
    qsizetype from = 0;
    for (auto it = uuid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString found = match.captured().toUpper();
        if (!names.contains(found))
            names.insert(found, QStringLiteral("id-%1").arg(names.size() + 1));
        // Copies the text since the previous match: with 36-character UUIDs at 10 and 60, the
        // pieces are 0 to 10 and 46 to 60.
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += names.value(found);
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

} // namespace

QString compareWithGolden(const QJsonDocument &document, const QString &path)
{
    // Indented output gives each object member its own line, so a difference below points at one
    // value.
    const QByteArray actual = withStableIdentifiers(document.toJson(QJsonDocument::Indented));
    if (qEnvironmentVariable("BRISVANE_REGENERATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        // A short write counts as a failure too, so a truncated file is not reported as written.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(actual) != actual.size())
            return QStringLiteral("cannot write %1").arg(path);
        qInfo("wrote %s", qPrintable(path));
        return {};
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file %1 (run with BRISVANE_REGENERATE_GOLDEN=1 to write it)").arg(path);
    const QList<QByteArray> expected = in.readAll().split('\n');
    const QList<QByteArray> got = actual.split('\n');
    // Runs to the longer of the two; value() gives an empty line past the end, so missing or extra
    // text still shows up as a difference.
    for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const QByteArray e = expected.value(i), g = got.value(i);
        if (e != g)
            return QStringLiteral("%1 line %2: expected %3, got %4 (BRISVANE_REGENERATE_GOLDEN=1 rewrites it)")
                .arg(path)
                .arg(i + 1)
                .arg(QString::fromUtf8(e.trimmed()), QString::fromUtf8(g.trimmed()));
    }
    return {};
}

} // namespace brisvane::testing

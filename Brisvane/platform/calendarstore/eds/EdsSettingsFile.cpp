#include "platform/calendarstore/eds/EdsSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace brisvane::edssettings {
namespace {

Q_LOGGING_CATEGORY(lcSettings, "brisvane.calendarstore.eds.settings")

} // namespace

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/desktop-store-settings.json");
}

std::map<QString, QString> load(const QString &path)
{
    std::map<QString, QString> out;
    QFile file(path);
    if (!file.exists())
        return out;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "settings not read from" << path << ":" << file.errorString();
        return out;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcSettings) << "settings file" << path << "is damaged; starting without its settings";
        return out;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            out[it.key()] = it.value().toString();
        else
            qCWarning(lcSettings) << "setting" << it.key() << "in" << path << "is no text; left out";
    }
    return out;
}

bool save(const QString &path, const std::map<QString, QString> &settings)
{
    QJsonObject object;
    for (const auto &[key, value] : settings)
        object.insert(key, value);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit()) {
        qCWarning(lcSettings) << "settings not written to" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

} // namespace brisvane::edssettings

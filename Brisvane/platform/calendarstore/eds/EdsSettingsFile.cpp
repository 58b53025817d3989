/*
 * Loads and saves a flat map of text settings as one JSON object. Loading checks the file's type,
 * size and syntax in that order and hands a file that fails to keepAside. Saving first asks
 * isStuck about the same path, so load has to run before save for that answer to mean anything.
 */
#include "platform/calendarstore/eds/EdsSettingsFile.h"

#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/KeptAsideFiles.h"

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
    const QFileInfo info(path);
    if (!info.exists())
        return out;
    // A pipe would block the start and a device never end; only a plain file is read.
    if (!info.isFile()) {
        defaults::keepAside(path, "is not a regular file");
        return out;
    }
    // The size first: a runaway file is never read whole.
    if (info.size() > defaults::maxFileSize) {
        defaults::keepAside(path, "is too large to be settings");
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "settings not read from" << path << ":" << file.errorString();
        return out;
    }
    // Bounded even if the file grew since it was measured.
    const QByteArray bytes = file.read(defaults::maxFileSize + 1);
    file.close();
    // The read asked for one byte over the limit, so a file of exactly the limit passes and a
    // longer one shows itself.
    if (bytes.size() > defaults::maxFileSize) {
        defaults::keepAside(path, "is too large to be settings");
        return out;
    }
    // An empty or blank file counts as no settings and stays where it is, though it would fail as
    // JSON.
    if (bytes.trimmed().isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        defaults::keepAside(path, "could not be read");
        return out;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value of another type costs just itself; the other settings still load.
        if (it.value().isString())
            out[it.key()] = it.value().toString();
        else
            qCWarning(lcSettings) << "setting" << it.key() << "in" << path << "is no text; left out";
    }
    return out;
}

bool save(const QString &path, const std::map<QString, QString> &settings)
{
    if (defaults::isStuck(path)) {
        qCWarning(lcSettings) << "settings not written to" << path << ": it could not be read and is kept as it is";
        return false;
    }
    QJsonObject object;
    for (const auto &[key, value] : settings)
        object.insert(key, value);
    // QSaveFile makes its temporary file beside the target, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The file at the path is not replaced until commit; if an earlier step fails, the temporary
    // file is dropped with the object.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit()) {
        qCWarning(lcSettings) << "settings not written to" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

} // namespace brisvane::edssettings

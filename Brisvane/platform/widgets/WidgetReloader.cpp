/*
 * Turns a reload request into a small file that another program can watch. The kind is checked
 * before it becomes part of a path, and a request that cannot be written is dropped without a word
 * to the caller.
 */
#include "platform/widgets/WidgetReloader.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace brisvane {

WidgetReloader::~WidgetReloader() = default;

FileWidgetReloader::FileWidgetReloader(QString folder)
    : m_folder(std::move(folder))
{
}

QString FileWidgetReloader::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Brisvane/widgets");
}

std::optional<QString> FileWidgetReloader::requestFile(const QString &kind) const
{
    // The kind names a file: it must stay inside the folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    // The first character must be a letter or digit, which shuts out "..", and a slash is not in
    // the set.
    if (!plainName.match(kind).hasMatch())
        return std::nullopt;
    return m_folder + QLatin1Char('/') + kind + QStringLiteral(".reload");
}

void FileWidgetReloader::reloadTimelines(const QString &kind)
{
    const std::optional<QString> path = requestFile(kind);
    if (!path || !QDir().mkpath(m_folder))
        return;
    // QSaveFile writes to a temporary file and renames it on commit(), so a watcher sees the old
    // time or the new one, never half a line.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8());
    file.commit();
}

} // namespace brisvane

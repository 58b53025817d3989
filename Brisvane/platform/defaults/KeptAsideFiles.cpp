/*
 * Renames an unreadable settings file out of the way and remembers the outcome for the rest of the
 * run. A successful move is recorded with its new place and a failed one marks the path as stuck;
 * the two queries only look these records up. Paths are compared as text, so callers must spell a
 * path the same way each time.
 */
#include "platform/defaults/KeptAsideFiles.h"

#include "platform/defaults/DefaultsFileFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace brisvane::defaults {

namespace {

// File path -> where its unreadable contents went, this run.
QHash<QString, QString> &keptAsideFiles()
{
    static QHash<QString, QString> files;
    return files;
}

// Unreadable files that could not be moved: never written over.
QSet<QString> &stuckFiles()
{
    static QSet<QString> files;
    return files;
}

} // namespace

bool keepAside(const QString &path, const char *why)
{
    const QString base = keptAsidePath(path, QDateTime::currentDateTime());
    QString aside = base;
    // A taken name gets a number from 2 up: base, then base-2, then base-3.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // QFile::rename does not overwrite, so a file that appears under this name after the check
    // makes the move fail.
    if (!QFile::rename(path, aside)) {
        stuckFiles().insert(path);
        qWarning("Settings file %s %s and could not be moved aside; it is left as it is and settings are not saved",
                 qUtf8Printable(QDir::toNativeSeparators(path)), why);
        return false;
    }
    keptAsideFiles().insert(path, aside);
    qWarning("Settings file %s %s; kept it as %s and started from empty settings", qUtf8Printable(QDir::toNativeSeparators(path)),
             why, qUtf8Printable(QDir::toNativeSeparators(aside)));
    return true;
}

std::optional<QString> keptAside(const QString &path)
{
    const auto it = keptAsideFiles().constFind(path);
    if (it == keptAsideFiles().cend())
        return std::nullopt;
    return *it;
}

bool isStuck(const QString &path) { return stuckFiles().contains(path); }

} // namespace brisvane::defaults

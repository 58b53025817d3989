#pragma once

#include <QString>
#include <map>

// The store's own settings while the desktop's calendars are in use: the data server has no
// place for them, so they live in a small JSON object of strings in the app's data folder.
namespace brisvane::edssettings {

// Where they are kept: the app's data folder.
QString path();

// The settings in the file; none when it is missing. A file that is damaged, too large or
// no regular file is moved aside as the app's settings files are (KeptAsideFiles.h),
// reported, and read as empty, so the next save starts a new file beside it.
std::map<QString, QString> load(const QString &path);

// Replaces the file whole, so a crash leaves the old one or the new one. False, writing
// nothing, when load found the file unreadable and could not move it aside.
bool save(const QString &path, const std::map<QString, QString> &settings);

} // namespace brisvane::edssettings

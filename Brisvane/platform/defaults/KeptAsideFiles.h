#pragma once

#include <QString>
#include <optional>

// Settings files that could not be read: moved aside, never written over. Shared by every
// file of settings the app keeps, so each is handled and reported alike.
namespace brisvane::defaults {

// Moves the file at `path` to keptAsidePath beside it (never over another file), so the next
// write starts a new one, and says so in the log; `why` completes "Settings file <path> …".
// False when it could not be moved: it is then left as it is and isStuck() from now on.
bool keepAside(const QString &path, const char *why);

// Where the file at `path` was moved this run; none when it was not.
std::optional<QString> keptAside(const QString &path);

// A file that could not be read nor moved aside: nothing may be written over it.
bool isStuck(const QString &path);

} // namespace brisvane::defaults

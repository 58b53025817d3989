#pragma once

#include "core/Result.h"
#include "platform/calendarstore/CalendarStoreError.h"

#include <QSqlDatabase>

namespace brisvane::sqliteschema {

inline constexpr int kCurrentVersion = 5;

// Opens the file on a new connection of the given name: refuses a file from a newer version,
// one that is not a readable store or one beside another store's journal before anything is
// written to it (its pages are checked only after an unclean shutdown, see
// needsIntegrityCheck), then sets WAL and upgrades an older schema step by step, each step in
// its own transaction. A read-only file is opened for reading only and must need no upgrade.
Result<QSqlDatabase, CalendarStoreError> open(const QString &path, const QString &connectionName, bool readOnly = false);

// Whether the store file is there but must not be written: this process may not write it, or
// its owner's write bit is off (root may write any file, yet leaves such a file as it is).
bool isReadOnly(const QString &path);

// Whether the last connection to the file did not close cleanly (or one is open now): the
// journal or its shared index is still there. The last connection to close removes both.
bool needsIntegrityCheck(const QString &path);

// Opens a second connection to a store already opened (no upgrades, no checks).
Result<QSqlDatabase, CalendarStoreError> openReader(const QString &path, const QString &connectionName);

// Copies the journal into the main file and empties it.
bool checkpoint(QSqlDatabase &db);

// What an SQLite result code met while opening means to the user: only a damaged file is
// reported as damaged; `otherwise` for codes that say nothing more.
CalendarStoreErrorCode openFailureOf(int sqliteCode, CalendarStoreErrorCode otherwise);

// Closes and forgets a connection.
void close(const QString &connectionName);

// The version written in the file, 0 for a new file; none when the file can't be read.
std::optional<int> storedVersion(QSqlDatabase &db, CalendarStoreError &error);

} // namespace brisvane::sqliteschema

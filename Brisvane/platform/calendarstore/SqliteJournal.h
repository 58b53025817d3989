#pragma once

#include <QSet>
#include <QString>

namespace brisvane::sqlitejournal {

// Whether the write-ahead journal at journalPath can be shown, from its own pages, to
// continue the main file at mainPath. SQLite applies any journal it finds beside a file and
// nothing in either file names the other, so this holds only when the journal's committed
// pages carry the main file's first page onwards: that page itself (a checkpoint copied it),
// or the page as the journal's first change of it left it (same format and settings, the same
// schema unless the journal grew it, no fewer pages). Every page the journal adds past the end
// of the main file must be in it, too. A main file that holds nothing yet (one page, its schema
// empty: a new file before its first commits were copied in) is continued by a journal never
// restarted that makes that page over and carries every page after it. A journal SQLite would
// apply nothing of continues any file. Reads both files as plain files; neither is changed.
bool continuesMainFile(const QString &mainPath, const QString &journalPath);

// The pages written by the commits SQLite would apply from the write-ahead journal at
// journalPath: none when it would apply nothing. Reads the journal as a plain file.
QSet<quint32> committedPages(const QString &journalPath);

// Whether the file at mainPath holds nothing: it is empty, or the one page SQLite first writes
// with its schema empty. Reads it as a plain file.
bool holdsNothing(const QString &mainPath);

// Whether the rollback journal at journalPath is the one SQLite keeps while it first writes a
// file that held nothing: its rollback leaves the file empty, and nothing is in it now either.
// Reads both files as plain files; neither is changed.
bool rollbackLeavesNothing(const QString &mainPath, const QString &journalPath);

} // namespace brisvane::sqlitejournal

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace brisvane {

struct CacheFileContents
{
    QByteArray bytes;
    QDateTime modified; // UTC
};

// At most `limit` + 1 bytes of the regular file at `path`, so a caller can tell an oversized
// file; none for a link, a FIFO, a device or a folder there, or a file that cannot be opened.
// Follows no link and never waits on a writer. Any thread.
std::optional<CacheFileContents> readCacheFile(const QString &path, qint64 limit);

// Replaces the file at `path` whole with `bytes`, making its folder when missing; on failure
// the old file stays. A link there is itself replaced, never written through to its target.
bool replaceCacheFile(const QString &path, const QByteArray &bytes);

} // namespace brisvane

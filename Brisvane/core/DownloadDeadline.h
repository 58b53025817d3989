#pragma once

#include <QTimer>
#include <chrono>

class QNetworkReply;

namespace brisvane {

// A bound on a whole download. A request's transfer timeout restarts on every byte, so a
// server that sends one byte every few seconds keeps a reply alive without one. Made when
// the reply starts and kept while it is awaited; when the time is up first, the reply is
// aborted and passed() tells why it ended.
class DownloadDeadline
{
public:
    DownloadDeadline(QNetworkReply *reply, std::chrono::milliseconds limit);
    DownloadDeadline(const DownloadDeadline &) = delete;
    DownloadDeadline &operator=(const DownloadDeadline &) = delete;

    bool passed() const { return m_passed; }

private:
    QTimer m_timer;
    bool m_passed = false;
};

} // namespace brisvane

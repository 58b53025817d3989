#include "core/DownloadDeadline.h"

#include <QNetworkReply>

namespace brisvane {

DownloadDeadline::DownloadDeadline(QNetworkReply *reply, std::chrono::milliseconds limit)
{
    m_timer.setSingleShot(true);
    // Tied to the reply: a reply already gone aborts nothing.
    QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
        m_passed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    m_timer.start(limit);
}

} // namespace brisvane

#pragma once

#include "core/BrisvaneProjection.h"
#include "core/Instant.h"
#include "core/Result.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace brisvane {

// Why a delivery gave no projection.
struct DeliveryFailure
{
    enum class Kind {
        unavailable, // the service answered without a 200 and no usable copy was cached
        invalidProjection, // too large, or not an acceptable document for the day
        decoding, // the body was not a readable document
        transport, // the request failed before an answer arrived
        cancelled,
    };
    Kind kind;
    QString detail;
    bool operator==(const DeliveryFailure &) const = default;
};

// Downloads the projection of a day's year, keeps the accepted bytes in a per-year cache
// and falls back to the cached copy when the service fails.
class BrisvaneProjectionDelivery : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaximumBytes = 1'500'000;
    static constexpr int kMaximumCachedYears = 12;
    static constexpr double kFreshSeconds = 86400;

    // With no session a private one is made; with no cache folder nothing is cached.
    explicit BrisvaneProjectionDelivery(QNetworkAccessManager *session = nullptr,
                                        std::optional<QString> cacheDirectory = defaultCacheDirectory(),
                                        QObject *parent = nullptr);

    static std::optional<QString> defaultCacheDirectory();
    static QNetworkRequest request(Instant on);
    static Result<BrisvaneProjection, DeliveryFailure> decode(const QByteArray &bytes, Instant on);

    // The accepted projection covering the day, re-centred on it. A stale cached copy is
    // handed to `whileDownloading` before the download starts.
    QCoro::Task<Result<BrisvaneProjection, DeliveryFailure>>
    projection(Instant on, std::stop_token stop = {}, std::function<void(const BrisvaneProjection &)> whileDownloading = {});

    const std::optional<QString> &cacheDirectory() const { return m_cacheDirectory; }
    // 20 seconds unless a test needs a quicker give-up.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The transfer timeout restarts on every byte; this bounds the whole download.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

private:
    struct Download;
    QCoro::Task<Download> download(const QNetworkRequest &request, std::stop_token stop);
    void store(const QString &cacheFile, const QByteArray &bytes) const;
    void prune() const;
    bool cacheFolderUsable() const;

    QPointer<QNetworkAccessManager> m_session;
    std::optional<QString> m_cacheDirectory;
    std::chrono::milliseconds m_timeout{20000};
    std::chrono::milliseconds m_deadline{60000};
};

} // namespace brisvane

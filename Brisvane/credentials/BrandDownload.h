#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brisvane {

// One GET from the brand's static host: 15 s without progress ends it, and so does its
// deadline however steadily bytes trickle in; no cookies, redirects only within the same
// origin. The body is tested as it streams (`acceptable` sees what has arrived so far) and the
// transfer is cut off at the first refusal, so an oversized answer never fills memory. Main
// thread only.
class BrandDownload
{
public:
    static constexpr int kTimeoutMs = 15'000;
    using BodyTest = std::function<bool(const QByteArray &soFar)>;

    // Starts at once.
    BrandDownload(QNetworkAccessManager &session, const QUrl &url, qint64 limit, std::chrono::milliseconds deadline,
                  BodyTest acceptable = {});
    // Aborts a transfer that has not ended.
    ~BrandDownload();
    BrandDownload(const BrandDownload &) = delete;
    BrandDownload &operator=(const BrandDownload &) = delete;

    void abort();
    // The whole body of a 200 answer from the static host's origin; none for anything else.
    QCoro::Task<std::optional<QByteArray>> body();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace brisvane

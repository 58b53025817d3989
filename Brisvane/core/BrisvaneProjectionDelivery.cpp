/*
 * Answers a request for one day's projection from a per-year cache file or from the calendar
 * service. projection() drives it: it reads the year's file on a worker thread, returns that copy
 * if it is less than a day old, and otherwise downloads, offering the old copy to the caller in
 * the meantime. Cached and downloaded bytes both go through decode(), so a file that no longer
 * passes is treated as absent. Failures fall back to the cached copy, except cancellation, which
 * is returned as such. New bytes are stored after they were accepted, and old years are pruned
 * after that.
 */
#include "core/BrisvaneProjectionDelivery.h"

#include "core/CacheFile.h"
#include "core/DayKeys.h"
#include "core/DownloadDeadline.h"
#include "core/ServiceSettings.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace brisvane {

namespace {

using DeliveryResult = Result<BrisvaneProjection, DeliveryFailure>;

DeliveryResult failure(DeliveryFailure::Kind kind, QString detail = {})
{
    return DeliveryResult::failure({kind, std::move(detail)});
}

// The two fields are filled separately: a time without a projection means the file was read but
// its bytes were not accepted for the day. The freshness test needs both.
struct CachedCopy
{
    std::optional<BrisvaneProjection> projection;
    std::optional<QDateTime> modified;
};

// Runs on a worker thread, so it takes what it needs as arguments and touches no delivery object.
CachedCopy readCache(const QString &path, Instant on)
{
    CachedCopy copy;
    const auto contents = readCacheFile(path, BrisvaneProjectionDelivery::kMaximumBytes);
    if (!contents)
        return copy;
    copy.modified = contents->modified;
    auto decoded = BrisvaneProjectionDelivery::decode(contents->bytes, on);
    if (decoded.ok())
        copy.projection = std::move(decoded).value();
    return copy;
}

} // namespace

// What one transfer left behind. With neither a status nor the oversized flag set, projection()
// treats it as a transport failure and reports transportError.
struct BrisvaneProjectionDelivery::Download
{
    std::optional<int> status; // set once an HTTP answer arrived
    QByteArray body;
    bool oversized = false;
    bool cancelled = false;
    bool overdue = false;
    QString transportError;
};

// A session made here is a child of this object and goes with it. One passed in stays with its
// owner and is held weakly, so download() checks it for null.
BrisvaneProjectionDelivery::BrisvaneProjectionDelivery(QNetworkAccessManager *session, std::optional<QString> cacheDirectory,
                                                       QObject *parent)
    : QObject(parent)
    , m_session(session ? session : new QNetworkAccessManager(this))
    , m_cacheDirectory(std::move(cacheDirectory))
{
}

std::optional<QString> BrisvaneProjectionDelivery::defaultCacheDirectory()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (caches.isEmpty())
        return std::nullopt;
    return caches + QStringLiteral("/Brisvane/Projections");
}

QNetworkRequest BrisvaneProjectionDelivery::request(Instant on)
{
    // Each day of a year gives the same query, which is what lets one cache file serve the whole
    // year. For 15 June 2025 the centre is 2025-01-01, and 35 days back and 400 ahead span 27
    // November 2024 to 5 February 2026, so cycles that cross either end of the year fit.
    const qint64 year = utc::date(on).year;
    QUrl url = serviceSettings::projectionEndpoint();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("center_date"), QString::asprintf("%04lld-01-01", static_cast<long long>(year)));
    query.addQueryItem(QStringLiteral("days_back"), QStringLiteral("35"));
    query.addQueryItem(QStringLiteral("days_ahead"), QStringLiteral("400"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(20000);
    request.setRawHeader("Accept", "application/json");
    // Follow a redirect only within the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// Checks size, then syntax, then coverage, so an oversized body is refused before it is parsed. It
// uses no instance state, which lets it run on worker threads.
Result<BrisvaneProjection, DeliveryFailure> BrisvaneProjectionDelivery::decode(const QByteArray &bytes, Instant on)
{
    if (bytes.size() > kMaximumBytes)
        return failure(DeliveryFailure::Kind::invalidProjection, QStringLiteral("the document is too large"));
    auto decoded = decodeProjection(bytes);
    if (!decoded.ok())
        return failure(DeliveryFailure::Kind::decoding, decoded.error().message);
    // A document with an unexpected schema also ends here, because containsCompleteCycle() tests
    // the schema first.
    if (!decoded->containsCompleteCycle(on))
        return failure(DeliveryFailure::Kind::invalidProjection, QStringLiteral("the document does not cover the day"));
    return std::move(decoded).value();
}

QCoro::Task<BrisvaneProjectionDelivery::Download> BrisvaneProjectionDelivery::download(const QNetworkRequest &request,
                                                                                       std::stop_token stop)
{
    Download result;
    // The address is checked before anything is sent. A refusal leaves the status unset, so it
    // counts as a transport failure and a cached copy can still be used.
    if (!m_session || !serviceSettings::isAllowedServiceUrl(request.url())) {
        result.transportError = QStringLiteral("The calendar service address is not allowed.");
        co_return result;
    }
    QPointer<QNetworkReply> reply = m_session->get(request);
    // A stop callback runs on whichever thread requests the stop, so the abort is queued to the
    // reply's own thread instead of being called directly.
    std::stop_callback abortOnStop(stop, [reply] {
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    // Runs when headers arrive and on each chunk, and stops the transfer by declared length or by
    // actual bytes. With 1,400,000 bytes collected and 150,000 waiting, the sum passes 1,500,000
    // and the reply is aborted, even if no length was declared.
    const auto checkSize = [&result, reply] {
        if (!reply || result.oversized)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > kMaximumBytes) ||
            result.body.size() + reply->bytesAvailable() > kMaximumBytes) {
            // Set before abort(), because abort() emits finished() and whatever runs on that
            // signal must already see the flag.
            result.oversized = true;
            reply->abort();
            return;
        }
        if (reply->isOpen())
            result.body += reply->readAll();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    const DownloadDeadline deadline(reply, m_deadline);

    co_await reply.data();
    result.overdue = deadline.passed();
    // The reply belongs to the network manager and can be destroyed with it during the wait. That
    // counts as a cancellation.
    if (!reply) {
        result.cancelled = true;
        co_return result;
    }
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    // Collects what came in after the last readyRead. The limit is not tested again here; decode()
    // tests the whole body.
    if (!result.oversized && reply->isOpen())
        result.body += reply->readAll();
    result.cancelled = stop.stop_requested();
    // Headers may have arrived before the deadline cut the body short. Dropping the status and the
    // partial body makes this a transport failure, where a 200 left in place would send half a
    // document to decode().
    if (result.overdue && !result.oversized) {
        result.status.reset();
        result.body.clear();
        result.transportError = QStringLiteral("The calendar service took too long to answer.");
    } else if (!result.status && !result.oversized) {
        result.transportError = reply->errorString();
    }
    co_return result;
}

QCoro::Task<Result<BrisvaneProjection, DeliveryFailure>>
BrisvaneProjectionDelivery::projection(Instant on, std::stop_token stop,
                                       std::function<void(const BrisvaneProjection &)> whileDownloading)
{
    const qint64 year = utc::date(on).year;
    // An empty path means no caching for this call, and the store step below tests for it. The
    // year 2025 gives "2025.json", the form prune() recognises.
    const QString cacheFile =
        cacheFolderUsable() ? *m_cacheDirectory + QLatin1Char('/') + QString::number(year) + QStringLiteral(".json") : QString();

    const CachedCopy cached = co_await QtConcurrent::run(readCache, cacheFile, on);
    // A cached copy of any age is preferred to an error. The given failure is returned when there
    // is none.
    const auto fallback = [&](DeliveryResult otherwise) -> DeliveryResult {
        if (cached.projection)
            return cached.projection->recentered(on);
        return otherwise;
    };

    if (cached.projection && cached.modified) {
        // A modification time in the future is a clock that moved: not trusted as fresh.
        const double age = unixSeconds(currentInstant()) - static_cast<double>(cached.modified->toMSecsSinceEpoch()) / 1000.0;
        // A file written six hours ago has an age of 21,600 seconds and is returned without a
        // request. At exactly 86,400 it is stale, and one dated ten minutes ahead gives -600 and
        // is downloaded again.
        if (age >= 0 && age < kFreshSeconds)
            co_return cached.projection->recentered(on);
    }

    if (cached.projection && whileDownloading)
        whileDownloading(cached.projection->recentered(on));

    QNetworkRequest get = request(on);
    get.setTransferTimeout(static_cast<int>(m_timeout.count()));
    const Download answer = co_await download(get, stop);
    // Tested before the failures below, so a caller who stopped gets neither a cached copy nor an
    // error from the aborted transfer.
    if (answer.cancelled || stop.stop_requested())
        co_return failure(DeliveryFailure::Kind::cancelled);
    if (!answer.status && !answer.oversized)
        co_return fallback(failure(DeliveryFailure::Kind::transport, answer.transportError));
    // An unset status also differs from 200. This test comes before the size test, so an oversized
    // 503 page is reported as unavailable, not as too large.
    if (answer.status != 200)
        co_return fallback(failure(DeliveryFailure::Kind::unavailable));
    if (answer.oversized)
        co_return fallback(failure(DeliveryFailure::Kind::invalidProjection, QStringLiteral("the document is too large")));

    // Parsing happens off this thread, and a stop can arrive meanwhile, hence the second check
    // before anything is stored.
    auto decoded = co_await QtConcurrent::run(&BrisvaneProjectionDelivery::decode, answer.body, on);
    if (stop.stop_requested())
        co_return failure(DeliveryFailure::Kind::cancelled);
    if (!decoded.ok())
        co_return fallback(std::move(decoded));
    // The received bytes are stored unchanged, and before pruning, so that the new file is counted
    // among the years to keep.
    if (!cacheFile.isEmpty()) {
        store(cacheFile, answer.body);
        prune();
    }
    co_return decoded->recentered(on);
}

bool BrisvaneProjectionDelivery::cacheFolderUsable() const
{
    if (!m_cacheDirectory || m_cacheDirectory->isEmpty())
        return false;
    // A linked folder (or linked parent) would let writes and pruning reach someone else's files.
    const QFileInfo folder(*m_cacheDirectory);
    // Looks at the folder and its direct parent, so for the default location at "Projections" and
    // "Brisvane" but nothing above them.
    return !folder.isSymLink() && !QFileInfo(folder.absolutePath()).isSymLink();
}

void BrisvaneProjectionDelivery::store(const QString &cacheFile, const QByteArray &bytes) const
{
    replaceCacheFile(cacheFile, bytes);
}

// Needs a cache directory to be set. projection() ensures this by calling it just when cacheFile
// is not empty.
void BrisvaneProjectionDelivery::prune() const
{
    // Files with other names are neither counted nor removed.
    static const QRegularExpression yearFile(QStringLiteral("^[0-9]{4}\\.json$"));
    QDir folder(*m_cacheDirectory);
    QFileInfoList entries;
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (info.isFile() && !info.isSymLink() && yearFile.match(info.fileName()).hasMatch())
            entries.append(info);
    // Newest first. Files without a valid time sort last and so are the first to be removed.
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (!tb.isValid())
            return ta.isValid();
        return ta.isValid() && ta > tb;
    });
    // With 14 year files, indexes 12 and 13 go, which are the two oldest.
    for (qsizetype i = kMaximumCachedYears; i < entries.size(); ++i)
        QFile::remove(entries.at(i).absoluteFilePath());
}

} // namespace brisvane

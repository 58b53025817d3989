/*
 * Brings a brand to the sign-in button by two routes that both end in show(): the constructor
 * starts a cache read on a worker, and refresh() starts a download. Each route builds a whole
 * Brand, the style plus both picture files and their decoded images, and gives up with nullopt at
 * the first piece that fails. A download reaches show() through adopt(), which writes the cache
 * first. The coroutines are static and hold the store through a QPointer, tested after a
 * suspension before members are touched. The counter m_shown settles which route wins when both
 * deliver.
 */
#include "credentials/QuorlenBrandStore.h"

#include "core/CacheFile.h"
#include "credentials/BrandDownload.h"
#include "credentials/QuorlenBrandHost.h"
#include "credentials/QuorlenBrandPicture.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace brisvane {

// A brand that passed every test, with its pictures' files as downloaded.
struct QuorlenBrandStore::Brand
{
    QuorlenBrandStyle style;
    // Kept in the downloaded form so that adopt() caches the very bytes that were tested, and a
    // later start decodes them again under the same limits.
    QByteArray flagFile;
    QByteArray wordmarkFile;
    QImage flag;
    QImage wordmark;
};

namespace {

// Decodes on the calling thread with the same limits as pictures from outside. A resource that is
// absent or refused gives a null image.
QImage resourcePicture(const QString &name)
{
    QFile file(QStringLiteral(":/Resources/") + name + QStringLiteral(".png"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return brandPicture::decode(file.readAll());
}

// A value that is not a string, or holds characters outside the Base64 alphabet, gives nullopt. An
// empty string is no error here: it decodes to no bytes, which the picture decoder then refuses.
std::optional<QByteArray> base64(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

struct Pictures
{
    QImage flag;
    QImage wordmark;
};

// Runs on a worker: a hostile picture may take its whole time budget.
Pictures decodePictures(const QByteArray &flagFile, const QByteArray &wordmarkFile)
{
    return {.flag = brandPicture::decode(flagFile), .wordmark = brandPicture::decode(wordmarkFile)};
}

} // namespace

// A client made here is a child of the store and goes with it. One passed in is kept as a bare
// pointer without taking ownership, so it has to live as long as refresh() may be called.
QuorlenBrandStore::QuorlenBrandStore(QNetworkAccessManager *client, std::optional<QString> cacheFile, QObject *parent)
    : QObject(parent)
    , m_client(client ? client : new QNetworkAccessManager(this))
    , m_cacheFile(cacheFile ? *cacheFile : defaultCacheFile())
    , m_flag(resourcePicture(QStringLiteral("quorlen-login-flag")))
    , m_wordmark(resourcePicture(QStringLiteral("quorlen-login-wordmark")))
{
    // Dropping the task does not stop the read: a QCoro task starts at once and runs on after its
    // handle is destroyed.
    [[maybe_unused]] auto detached = readCache(this, m_cacheFile);
}

QuorlenBrandStore::~QuorlenBrandStore() = default;

QuorlenBrandStore &QuorlenBrandStore::shared()
{
    static QuorlenBrandStore *store = new QuorlenBrandStore(nullptr, std::nullopt);
    return *store;
}

QString QuorlenBrandStore::defaultCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QuorlenLoginBrand/last-good.json");
}

std::optional<QuorlenBrandStore::Brand> QuorlenBrandStore::cachedBrand(const QString &cacheFile)
{
    // The limit has room for two pictures of the largest size: 2,000,000 bytes take 2,666,668
    // characters as Base64, 5,333,336 for both, which leaves 666,664 bytes for the style and the
    // keys.
    const auto contents = readCacheFile(cacheFile, kCacheLimit);
    if (!contents || contents->bytes.size() > kCacheLimit)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(contents->bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject snapshot = document.object();
    auto style = QuorlenBrandStyle::fromJson(snapshot.value(QLatin1String("style")));
    const auto flagFile = base64(snapshot.value(QLatin1String("flag")));
    const auto wordmarkFile = base64(snapshot.value(QLatin1String("wordmark")));
    // validate() returns a value when a rule is broken, so a set result refuses the copy.
    // style.ok() has to come first, since a failed result holds no style to validate.
    if (!style.ok() || !flagFile || !wordmarkFile || style->validate())
        return std::nullopt;
    // Called directly, as readCache() already runs this function on a worker.
    Pictures pictures = decodePictures(*flagFile, *wordmarkFile);
    if (pictures.flag.isNull() || pictures.wordmark.isNull())
        return std::nullopt;
    return Brand{.style = std::move(style).value(),
                 .flagFile = *flagFile,
                 .wordmarkFile = *wordmarkFile,
                 .flag = std::move(pictures.flag),
                 .wordmark = std::move(pictures.wordmark)};
}

QCoro::Task<> QuorlenBrandStore::readCache(QPointer<QuorlenBrandStore> self, QString cacheFile)
{
    // Noted before the wait: if a download shows its brand meanwhile, m_shown goes from 0 to 1 and
    // the older cached brand is dropped.
    const quint64 shown = self->m_shown;
    const std::optional<Brand> brand = co_await QtConcurrent::run(&QuorlenBrandStore::cachedBrand, cacheFile);
    if (!self)
        co_return;
    if (brand && self->m_shown == shown)
        self->show(brand->style, brand->flag, brand->wordmark);
    // Cleared on every outcome, also when no brand was found, and after show(), so that listeners
    // to the signal find the cached brand in place.
    self->m_readingCache = false;
    Q_EMIT self->readingCacheChanged();
}

void QuorlenBrandStore::refresh()
{
    if (m_fetching)
        return;
    // Has to precede run(), which works on this thread until its first suspension and may even
    // finish there, for instance without a client. Set afterwards, the flag would then stay true
    // and block later refreshes.
    setFetching(true);
    [[maybe_unused]] auto detached = run(this, m_client, m_downloadDeadline);
}

QCoro::Task<> QuorlenBrandStore::run(QPointer<QuorlenBrandStore> self, QPointer<QNetworkAccessManager> client,
                                     std::chrono::milliseconds deadline)
{
    std::optional<Brand> brand;
    if (client)
        brand = co_await download(client, deadline);
    if (!self)
        co_return;
    if (brand)
        self->adopt(*brand);
    // Reached with or without a brand, because a flag left true would make refresh() return early
    // from then on.
    self->setFetching(false);
}

// Touches no member of the store, so the store may go while this waits. The deadline counts for
// each transfer: with 60 s, the document and then the pictures may take about 120 s.
QCoro::Task<std::optional<QuorlenBrandStore::Brand>> QuorlenBrandStore::download(QPointer<QNetworkAccessManager> client,
                                                                                 std::chrono::milliseconds deadline)
{
    std::optional<QByteArray> document;
    {
        BrandDownload transfer(*client, brandHost::address(QStringLiteral("/static/brand/quorlen-login.json")), kDocumentLimit,
                               deadline);
        document = co_await transfer.body();
    }
    if (!document)
        co_return std::nullopt;
    // validate() runs assetURL() on both addresses, which is why the two results below can be
    // dereferenced without a test.
    auto style = QuorlenBrandStyle::decode(*document);
    if (!style.ok() || style->validate() || !client)
        co_return std::nullopt;

    // Both pictures travel at once; when the flag fails the wordmark is stopped and awaited,
    // so no transfer outlives the refresh.
    BrandDownload flagTransfer(*client, *QuorlenBrandStyle::assetURL(style->assets.flag), brandPicture::kMaxBytes, deadline,
                               brandPicture::mayBeAcceptable);
    BrandDownload wordmarkTransfer(*client, *QuorlenBrandStyle::assetURL(style->assets.wordmark), brandPicture::kMaxBytes,
                                   deadline, brandPicture::mayBeAcceptable);
    const std::optional<QByteArray> flagFile = co_await flagTransfer.body();
    if (!flagFile)
        wordmarkTransfer.abort();
    const std::optional<QByteArray> wordmarkFile = co_await wordmarkTransfer.body();
    if (!flagFile || !wordmarkFile)
        co_return std::nullopt;

    // The two are decoded one after the other, each within its own 3 s, so the pair may take about
    // 6 s.
    Pictures pictures = co_await QtConcurrent::run(decodePictures, *flagFile, *wordmarkFile);
    if (pictures.flag.isNull() || pictures.wordmark.isNull())
        co_return std::nullopt;
    co_return Brand{.style = std::move(style).value(),
                    .flagFile = *flagFile,
                    .wordmarkFile = *wordmarkFile,
                    .flag = std::move(pictures.flag),
                    .wordmark = std::move(pictures.wordmark)};
}

void QuorlenBrandStore::adopt(const Brand &brand)
{
    // The keys and the Base64 form have to match what cachedBrand() reads.
    const QJsonObject snapshot{
        {QStringLiteral("style"), brand.style.toJson()},
        {QStringLiteral("flag"), QString::fromLatin1(brand.flagFile.toBase64())},
        {QStringLiteral("wordmark"), QString::fromLatin1(brand.wordmarkFile.toBase64())},
    };
    // Replaced whole or not at all: a failed write leaves the last good copy.
    if (!replaceCacheFile(m_cacheFile, QJsonDocument(snapshot).toJson(QJsonDocument::Compact)))
        return;
    show(brand.style, brand.flag, brand.wordmark);
}

void QuorlenBrandStore::show(QuorlenBrandStyle style, QImage flag, QImage wordmark)
{
    // Compared before the moves below empty the arguments. Images compare by content, so
    // downloading the same brand again emits nothing.
    const bool changed = style != m_style || flag != m_flag || wordmark != m_wordmark;
    // Counted even when nothing changed: a download equal to the built-in brand must still win
    // over a cached copy read later.
    ++m_shown;
    m_flag = std::move(flag);
    m_wordmark = std::move(wordmark);
    m_style = std::move(style);
    if (changed)
        Q_EMIT brandChanged();
}

void QuorlenBrandStore::setFetching(bool fetching)
{
    if (fetching == m_fetching)
        return;
    m_fetching = fetching;
    Q_EMIT fetchingChanged();
}

} // namespace brisvane

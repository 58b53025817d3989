#include "credentials/QuorlenBrandStore.h"

#include "credentials/BrandDownload.h"
#include "credentials/QuorlenBrandHost.h"
#include "credentials/QuorlenBrandPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QStandardPaths>

namespace brisvane {

// A brand that passed every test, with its pictures' files as downloaded.
struct QuorlenBrandStore::Brand
{
    QuorlenBrandStyle style;
    QByteArray flagFile;
    QByteArray wordmarkFile;
    QImage flag;
    QImage wordmark;
};

namespace {

QImage resourcePicture(const QString &name)
{
    QFile file(QStringLiteral(":/Resources/") + name + QStringLiteral(".png"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return brandPicture::decode(file.readAll());
}

std::optional<QByteArray> base64(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

QuorlenBrandStore::QuorlenBrandStore(QNetworkAccessManager *client, std::optional<QString> cacheFile, QObject *parent)
    : QObject(parent)
    , m_client(client ? client : new QNetworkAccessManager(this))
    , m_cacheFile(cacheFile ? *cacheFile : defaultCacheFile())
{
    readCache();
    if (m_flag.isNull())
        m_flag = resourcePicture(QStringLiteral("quorlen-login-flag"));
    if (m_wordmark.isNull())
        m_wordmark = resourcePicture(QStringLiteral("quorlen-login-wordmark"));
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

void QuorlenBrandStore::readCache()
{
    QFile file(m_cacheFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kCacheLimit)
        return;
    const QByteArray bytes = file.read(kCacheLimit + 1);
    if (bytes.size() > kCacheLimit)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return;
    const QJsonObject snapshot = document.object();
    const auto style = QuorlenBrandStyle::fromJson(snapshot.value(QLatin1String("style")));
    const auto flagFile = base64(snapshot.value(QLatin1String("flag")));
    const auto wordmarkFile = base64(snapshot.value(QLatin1String("wordmark")));
    if (!style.ok() || !flagFile || !wordmarkFile || style->validate())
        return;
    QImage flag = brandPicture::decode(*flagFile);
    QImage wordmark = brandPicture::decode(*wordmarkFile);
    if (flag.isNull() || wordmark.isNull())
        return;
    m_style = *style;
    m_flag = std::move(flag);
    m_wordmark = std::move(wordmark);
}

void QuorlenBrandStore::refresh()
{
    if (m_fetching)
        return;
    setFetching(true);
    [[maybe_unused]] auto detached = run(this, m_client);
}

QCoro::Task<> QuorlenBrandStore::run(QPointer<QuorlenBrandStore> self, QPointer<QNetworkAccessManager> client)
{
    std::optional<Brand> brand;
    if (client)
        brand = co_await download(client);
    if (!self)
        co_return;
    if (brand)
        self->adopt(*brand);
    self->setFetching(false);
}

QCoro::Task<std::optional<QuorlenBrandStore::Brand>> QuorlenBrandStore::download(QPointer<QNetworkAccessManager> client)
{
    std::optional<QByteArray> document;
    {
        BrandDownload transfer(*client, brandHost::address(QStringLiteral("/static/brand/quorlen-login.json")), kDocumentLimit);
        document = co_await transfer.body();
    }
    if (!document)
        co_return std::nullopt;
    auto style = QuorlenBrandStyle::decode(*document);
    if (!style.ok() || style->validate() || !client)
        co_return std::nullopt;

    // Both pictures travel at once; when the flag fails the wordmark is stopped and awaited,
    // so no transfer outlives the refresh.
    BrandDownload flagTransfer(*client, *QuorlenBrandStyle::assetURL(style->assets.flag), brandPicture::kMaxBytes,
                               brandPicture::mayBeAcceptable);
    BrandDownload wordmarkTransfer(*client, *QuorlenBrandStyle::assetURL(style->assets.wordmark), brandPicture::kMaxBytes,
                                   brandPicture::mayBeAcceptable);
    const std::optional<QByteArray> flagFile = co_await flagTransfer.body();
    if (!flagFile)
        wordmarkTransfer.abort();
    const std::optional<QByteArray> wordmarkFile = co_await wordmarkTransfer.body();
    if (!flagFile || !wordmarkFile)
        co_return std::nullopt;

    Brand brand{.style = std::move(style).value(),
                .flagFile = *flagFile,
                .wordmarkFile = *wordmarkFile,
                .flag = brandPicture::decode(*flagFile),
                .wordmark = brandPicture::decode(*wordmarkFile)};
    if (brand.flag.isNull() || brand.wordmark.isNull())
        co_return std::nullopt;
    co_return brand;
}

void QuorlenBrandStore::adopt(const Brand &brand)
{
    const QJsonObject snapshot{
        {QStringLiteral("style"), brand.style.toJson()},
        {QStringLiteral("flag"), QString::fromLatin1(brand.flagFile.toBase64())},
        {QStringLiteral("wordmark"), QString::fromLatin1(brand.wordmarkFile.toBase64())},
    };
    if (!QDir().mkpath(QFileInfo(m_cacheFile).absolutePath()))
        return;
    // Replaced whole or not at all: a failed write leaves the last good copy.
    QSaveFile file(m_cacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return;
    show(brand.style, brand.flag, brand.wordmark);
}

void QuorlenBrandStore::show(QuorlenBrandStyle style, QImage flag, QImage wordmark)
{
    const bool changed = style != m_style || flag != m_flag || wordmark != m_wordmark;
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

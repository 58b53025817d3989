#pragma once

#include "credentials/QuorlenBrandStyle.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace brisvane {

// What the sign-in button wears: the brand style on show and its flag and wordmark pictures.
// It starts from the built-in style with the application's own pictures, then shows the last
// good brand from the cache folder once a worker has read it and found it sound, and on
// refresh() downloads a new brand from the static host, tests every piece, caches it and
// only then shows it. Pictures from outside are decoded on a worker, within a budget. Every
// failure is silent: the brand on show stays. Main thread only.
class QuorlenBrandStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fetching READ isFetching NOTIFY fetchingChanged)
    Q_PROPERTY(bool readingCache READ isReadingCache NOTIFY readingCacheChanged)

public:
    static constexpr qint64 kDocumentLimit = 64'000;
    static constexpr qint64 kCacheLimit = 6'000'000;
    static constexpr std::chrono::milliseconds kDownloadDeadline{60'000};

    // `client` carries every download (none: a session of the store's own); `cacheFile`
    // replaces the default last-good file.
    explicit QuorlenBrandStore(QNetworkAccessManager *client, std::optional<QString> cacheFile, QObject *parent = nullptr);
    ~QuorlenBrandStore() override;
    // The one store of the process, made on first use and never released.
    static QuorlenBrandStore &shared();
    // "QuorlenLoginBrand/last-good.json" in the user's caches folder.
    static QString defaultCacheFile();

    const QuorlenBrandStyle &style() const { return m_style; }
    // Null while there is none.
    const QImage &flag() const { return m_flag; }
    const QImage &wordmark() const { return m_wordmark; }
    bool isFetching() const { return m_fetching; }
    // While the last good brand is being read, from construction on.
    bool isReadingCache() const { return m_readingCache; }
    QString cacheFile() const { return m_cacheFile; }
    // Bounds each download as a whole (its transfer timeout restarts on every byte); a test
    // sets a shorter one than kDownloadDeadline.
    void setDownloadDeadline(std::chrono::milliseconds deadline) { m_downloadDeadline = deadline; }

    // Downloads, tests, caches and shows a new brand; ignored while one runs.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    // The style or a picture changed.
    void brandChanged();
    void fetchingChanged();
    void readingCacheChanged();

private:
    struct Brand;
    // Runs on a worker.
    static std::optional<Brand> cachedBrand(const QString &cacheFile);
    static QCoro::Task<> readCache(QPointer<QuorlenBrandStore> self, QString cacheFile);
    static QCoro::Task<> run(QPointer<QuorlenBrandStore> self, QPointer<QNetworkAccessManager> client,
                             std::chrono::milliseconds deadline);
    static QCoro::Task<std::optional<Brand>> download(QPointer<QNetworkAccessManager> client, std::chrono::milliseconds deadline);
    // Writes the last good copy and shows it; nothing when the write fails.
    void adopt(const Brand &brand);
    void show(QuorlenBrandStyle style, QImage flag, QImage wordmark);
    void setFetching(bool fetching);

    QNetworkAccessManager *m_client;
    QString m_cacheFile;
    QuorlenBrandStyle m_style;
    QImage m_flag;
    QImage m_wordmark;
    bool m_fetching = false;
    bool m_readingCache = true;
    // Counts brands shown, so a cached copy read late does not cover a newer download.
    quint64 m_shown = 0;
    std::chrono::milliseconds m_downloadDeadline = kDownloadDeadline;
};

} // namespace brisvane

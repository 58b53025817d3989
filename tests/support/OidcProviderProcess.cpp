/*
 * Runs the provider script under node as a child process and learns its address from the first
 * line it prints. start() checks what has to be installed, builds the arguments, then blocks until
 * that line arrives; failures go through fail(), which keeps the reason and ends the child. The
 * origin is set only on success, so origin() and issuer() are meaningful only once start() has
 * returned true.
 */
#include "support/OidcProviderProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace brisvane::testing {

namespace {

// Applied twice, to launching node and then to its first line, so start() can wait for the two in
// turn.
constexpr int kStartTimeoutMs = 30000;

QString nodeProgram()
{
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    return node.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("nodejs")) : node;
}

} // namespace

OidcProviderProcess::~OidcProviderProcess()
{
    // Waiting after the kill lets the child be reaped before the members are destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl OidcProviderProcess::issuer() const
{
    QUrl url = m_origin;
    url.setPath(QStringLiteral("/o"));
    return url;
}

bool OidcProviderProcess::fail(QString why)
{
    m_error = std::move(why);
    // Some failures come before the launch, when there is nothing to kill.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    return false;
}

bool OidcProviderProcess::start(const OidcProviderOptions &options)
{
    // Forgets an earlier attempt, so a failed restart does not leave the old address behind.
    m_error.clear();
    m_origin.clear();
    const QString node = nodeProgram();
    if (node.isEmpty())
        return fail(QStringLiteral("node is not installed: run scripts/setup-deps"));
    const QString script = QStringLiteral(BRISVANE_OIDC_PROVIDER_SCRIPT);
    if (!QFileInfo::exists(script))
        return fail(QStringLiteral("the provider script is missing: ") + script);
    const QString modules = options.modules.isEmpty() ? QStringLiteral(BRISVANE_OIDC_PROVIDER_MODULES) : options.modules;
    if (!QFileInfo::exists(modules + QStringLiteral("/oidc-provider/package.json")))
        return fail(QStringLiteral("oidc-provider is not installed in ") + modules + QStringLiteral(": run scripts/setup-deps"));

    QStringList arguments{script, QStringLiteral("--modules"), modules, QStringLiteral("--access-ttl"),
                          QString::number(options.accessTokenSeconds)};
    if (!options.site.isEmpty())
        arguments << QStringLiteral("--site") << options.site.toString(QUrl::StripTrailingSlash);
    if (!options.settingsValues.isEmpty())
        arguments << QStringLiteral("--settings-values") << QString::fromUtf8(options.settingsValues);
    m_process.setProgram(node);
    m_process.setArguments(arguments);
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted(kStartTimeoutMs))
        return fail(QStringLiteral("node did not start: ") + m_process.errorString());

    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Output may arrive as part of a line, so it loops until a whole one can be read.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            // Only start-up failures reach here, before any token exists.
            const QString diagnostics = QString::fromUtf8(m_process.readAllStandardError().right(2000));
            return fail(QStringLiteral("the provider did not come up: ") + diagnostics);
        }
        // The time left can fall to 0 after the check above; the wait is kept to at least 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    const QString prefix = QStringLiteral("READY ");
    const QUrl origin(line.startsWith(prefix) ? line.mid(prefix.size()) : QString());
    if (!origin.isValid() || origin.host() != QLatin1String("127.0.0.1") || origin.port() <= 0)
        return fail(QStringLiteral("the provider reported no address"));
    m_origin = origin;
    return true;
}

} // namespace brisvane::testing

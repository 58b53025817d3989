#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace brisvane::testing {

struct OidcProviderOptions
{
    int accessTokenSeconds = 3600;
    QUrl site; // the product web site that the connection document names; the origin when empty
    QString modules; // the installed node_modules folder; the one scripts/setup-deps fills when empty
    QByteArray settingsValues; // JSON object the settings document starts with (at revision 1); empty when none
};

// A real OpenID Connect provider (node running tests/support/oidc/provider.mjs over the
// oidc-provider package) on 127.0.0.1, with the account documents beside it. The issuer is the
// origin followed by "/o". The process is killed when this object goes.
class OidcProviderProcess
{
public:
    OidcProviderProcess() = default;
    ~OidcProviderProcess();
    OidcProviderProcess(const OidcProviderProcess &) = delete;
    OidcProviderProcess &operator=(const OidcProviderProcess &) = delete;

    // Starts node and blocks until the provider reports its address. False, with error() saying
    // why, when node, the installed package or the script is missing or the provider fails.
    bool start(const OidcProviderOptions &options);
    bool start() { return start(OidcProviderOptions{}); }

    QString error() const { return m_error; }
    QUrl origin() const { return m_origin; } // http://127.0.0.1:PORT
    QUrl issuer() const; // the origin with the path "/o"

private:
    bool fail(QString why);

    QProcess m_process;
    QUrl m_origin;
    QString m_error;
};

} // namespace brisvane::testing

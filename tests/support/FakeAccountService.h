#pragma once

#include "account/CalendarAccountService.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace brisvane::testing {

// The maker's account service on 127.0.0.1: an OpenID Connect provider (discovery,
// authorisation, token, user info, revocation) and the account's documents (settings with
// revisions, personal feeds, connections, weather credential, AI setting, OpenRouter key).
// It checks what a real service would (PKCE, redirect address, bearer tokens, revisions),
// keeps every request, and can be told to delay or replace any answer. ID tokens carry an
// RS256 header and the claims the client checks; their signature part is a placeholder.
class FakeAccountService : public QObject
{
    Q_OBJECT

public:
    using Response = LocalHttpServer::Response;
    using Request = LocalHttpServer::Request;

    struct Account
    {
        QString sub = QStringLiteral("account-7f3a");
        std::optional<QString> email = QStringLiteral("ada@example.org");
        std::optional<QString> name = QStringLiteral("Ada");
    };

    static constexpr auto kDiscoveryPath = "/o/.well-known/openid-configuration";
    static constexpr auto kAuthorizePath = "/o/authorize/";
    static constexpr auto kTokenPath = "/o/token/";
    static constexpr auto kUserInfoPath = "/o/userinfo/";
    static constexpr auto kRevokePath = "/o/revoke_token/";

    explicit FakeAccountService(QObject *parent = nullptr);
    bool listen();
    QUrl baseUrl() const { return m_server.baseUrl(); }
    // The service as the client sees it: every address on this server.
    CalendarAccountService service() const { return CalendarAccountService::local(baseUrl()); }

    // --- the provider
    void setAccount(Account account) { m_account = std::move(account); }
    const Account &account() const { return m_account; }
    // Seconds the issued access tokens live ("expires_in").
    void setLifetime(double seconds) { m_lifetime = seconds; }
    // Whether a refresh hands out a new refresh token (and retires the old one).
    void setRotation(bool rotate) { m_rotate = rotate; }
    // Changes the discovery document before it is served.
    void setDiscoveryEdit(std::function<void(QJsonObject &)> edit) { m_discoveryEdit = std::move(edit); }
    // Changes a token answer (and the ID token's header and claims) before it is served.
    void setTokenEdit(std::function<void(QJsonObject &)> edit) { m_tokenEdit = std::move(edit); }
    void setIdTokenEdit(std::function<void(QJsonObject &header, QJsonObject &claims)> edit) { m_idTokenEdit = std::move(edit); }
    // Changes the user-info answer before it is served.
    void setUserInfoEdit(std::function<void(QJsonObject &)> edit) { m_userInfoEdit = std::move(edit); }

    // What a browser does with the authorisation address: checks it as the service would
    // and gives the callback address with a fresh code and the state, or an "error" item.
    QUrl authorize(const QUrl &address);
    // A live session's tokens for the account, as after a sign-in, without the browser.
    struct Tokens
    {
        QString accessToken;
        QString refreshToken;
    };
    Tokens issueTokens();
    bool accessTokenLive(const QString &token) const { return m_accessTokens.contains(token); }
    bool refreshTokenLive(const QString &token) const { return m_refreshTokens.contains(token); }
    // Every access token issued so far stops being accepted (as after it expires).
    void expireAccessTokens() { m_accessTokens.clear(); }
    // An RS256-headed token with `claims` and a placeholder signature.
    static QString idToken(const QJsonObject &header, const QJsonObject &claims);

    // --- the account's documents
    qint64 settingsRevision() const { return m_settingsRevision; }
    const QJsonObject &settingsValues() const { return m_settingsValues; }
    void setSettings(qint64 revision, QJsonObject values);
    // The next `count` settings writes are refused with 409, as if another device wrote first
    // (each one also moves the revision on).
    void conflictNextWrites(int count) { m_conflicts = count; }
    void setFeeds(QJsonObject document) { m_feeds = std::move(document); }
    void setConnection(QJsonObject document) { m_connection = std::move(document); }
    QJsonObject connectionDocument() const;
    qint64 weatherRevision() const { return m_weatherRevision; }
    const std::optional<QJsonObject> &weatherCredential() const { return m_weather; }
    void setWeatherCredential(qint64 revision, std::optional<QJsonObject> credential);
    bool aiEnabled() const { return m_aiEnabled; }
    const std::optional<QString> &openRouterKey() const { return m_openRouterKey; }

    // --- scripting and records
    // The next requests to `path` get these answers, one each, before the service answers
    // normally again; a scripted answer changes no state.
    void script(const QByteArray &path, QList<Response> responses) { m_script[path] += std::move(responses); }
    // Every answer on `path` comes this many milliseconds late.
    void delay(const QByteArray &path, int ms) { m_delays[path] = ms; }
    // Every answer on `path`, scripted or not, is changed by `edit` before it is sent (to
    // pad it, or to send it in chunks or a byte at a time).
    void shape(const QByteArray &path, std::function<void(Response &)> edit) { m_shapes[path] = std::move(edit); }
    static Response status(int code, QByteArray body = "{}") { return Response::reply(code, std::move(body)); }
    static Response redirect(const QByteArray &location, int code = 302);
    static Response json(int code, const QJsonObject &document);
    // The connection closes in the middle of the body. (Qt quietly sends a request again
    // when the connection closes before any byte of the answer.)
    static Response closed();

    const QList<Request> &requests() const { return m_server.requests(); }
    // Answers sent in chunks that the client stopped reading before their end.
    int answersCutShort() const { return m_server.answersCutShort(); }
    QList<Request> requestsTo(const QByteArray &path) const;
    void clearRequests() { m_server.clearRequests(); }
    // The fields of a form body, decoded, in the order sent.
    static QList<std::pair<QString, QString>> formFields(const QByteArray &body);
    static QString formField(const QByteArray &body, const QString &name);

private:
    Response answer(const Request &request);
    Response route(const Request &request, const QByteArray &path);
    Response token(const Request &request);
    Response tokens(const QString &nonce, bool withIdToken);
    bool authorised(const Request &request) const;
    Response settings(const Request &request);
    Response weather(const Request &request);
    Response ai(const Request &request);
    Response openRouter(const Request &request);
    QJsonObject settingsDocument() const;
    QJsonObject weatherDocument() const;
    QJsonObject aiDocument() const;
    QJsonObject openRouterDocument() const;
    QString fresh(const char *prefix);

    struct Grant
    {
        QString challenge;
        QString nonce;
        QString redirect;
    };

    LocalHttpServer m_server;
    Account m_account;
    double m_lifetime = 3600;
    bool m_rotate = true;
    int m_counter = 0;
    std::function<void(QJsonObject &)> m_discoveryEdit;
    std::function<void(QJsonObject &)> m_tokenEdit;
    std::function<void(QJsonObject &, QJsonObject &)> m_idTokenEdit;
    std::function<void(QJsonObject &)> m_userInfoEdit;
    QHash<QString, Grant> m_codes;
    QSet<QString> m_accessTokens;
    QSet<QString> m_refreshTokens;
    qint64 m_settingsRevision = 0;
    QJsonObject m_settingsValues;
    int m_conflicts = 0;
    QJsonObject m_feeds;
    QJsonObject m_connection;
    qint64 m_weatherRevision = 0;
    std::optional<QJsonObject> m_weather;
    bool m_aiEnabled = false;
    std::optional<QString> m_openRouterKey;
    QHash<QByteArray, QList<Response>> m_script;
    QHash<QByteArray, int> m_delays;
    QHash<QByteArray, std::function<void(Response &)>> m_shapes;
};

} // namespace brisvane::testing

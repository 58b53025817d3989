/*
 * Drives a sign-in one HTTP exchange at a time. signIn() sends a request through its `load` lambda
 * and decides by the status: a redirect gives the next address, a 200 page goes to fillForm(), and
 * the filled form becomes the next request. The loop ends at the callback redirect, at the first
 * failure or when the steps run out. Cookies live in m_network's jar and outlast a sign-in, while
 * m_forms is cleared at the start of each.
 */
#include "support/ScriptedBrowser.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace brisvane::testing {

namespace {

// One step is one request, so redirects and form submissions count alike, and pages that lead back
// to each other still end.
constexpr int kMaxSteps = 24;
constexpr int kTimeoutMs = 15000;

// One answer. With no HTTP status, transportError is set and the other members keep their
// defaults; otherwise transportError stays empty.
struct Page
{
    int status = 0;
    QUrl location; // resolved against the page's address
    QByteArray body;
    QString transportError;
};

// Reads a double-quoted value out of a tag's text. A missing attribute and an empty one both come
// back as an empty string.
QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch match = pattern.match(tag);
    return match.hasMatch() ? match.captured(1) : QString();
}

struct Form
{
    QString title;
    QString method;
    QUrl action;
    QByteArray body;
};

// The page's first form, filled in: a sign-in name, any password, hidden fields as they are.
std::optional<Form> fillForm(const QByteArray &html, const QUrl &base, const QString &login)
{
    const QString text = QString::fromUtf8(html);
    // The lazy body stops at the first closing tag, and the dot has to match line breaks because a
    // form usually spans several lines.
    static const QRegularExpression formPattern(QStringLiteral("<form\\b([^>]*)>(.*?)</form>"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch form = formPattern.match(text);
    if (!form.hasMatch())
        return std::nullopt;
    static const QRegularExpression titlePattern(QStringLiteral("<title>([^<]*)</title>"),
                                                 QRegularExpression::CaseInsensitiveOption);
    Form out;
    out.title = titlePattern.match(text).captured(1).trimmed();
    // Upper case lets signIn() compare with "GET" however the page spells it.
    out.method = attribute(form.captured(1), QStringLiteral("method")).toUpper();
    // A form without an action resolves to the page's own address and is sent back there.
    out.action = base.resolved(QUrl(attribute(form.captured(1), QStringLiteral("action"))));
    static const QRegularExpression inputPattern(QStringLiteral("<input\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    QByteArrayList fields;
    for (auto it = inputPattern.globalMatch(form.captured(2)); it.hasNext();) {
        const QString tag = it.next().captured(1);
        const QString name = attribute(tag, QStringLiteral("name"));
        // An input without a name is not submitted in HTML either.
        if (name.isEmpty())
            continue;
        QString value = attribute(tag, QStringLiteral("value"));
        if (attribute(tag, QStringLiteral("type")).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("any password");
        else if (name == QLatin1String("login"))
            value = login;
        // Encoding both halves keeps a '&' or '=' inside a value from splitting the pair: `a&b`
        // under `state` becomes `state=a%26b`.
        fields << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    out.body = fields.join('&');
    return out;
}

} // namespace

ScriptedBrowser::ScriptedBrowser(QString callbackScheme)
    : m_callbackScheme(std::move(callbackScheme))
{
    // Connects directly, whatever proxy the application or the system has set.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setCookieJar(new QNetworkCookieJar(&m_network));
}

// The manager owns its jar and deletes the old one here, so the next sign-in starts without a
// session.
void ScriptedBrowser::clearCookies() { m_network.setCookieJar(new QNetworkCookieJar(&m_network)); }

QCoro::Task<Result<QUrl, QString>> ScriptedBrowser::signIn(QUrl authorization, QString login)
{
    using Outcome = Result<QUrl, QString>;
    m_forms.clear();
    // The reference parameters and the lambda itself live in signIn()'s frame, which waits for the
    // load, so they stay valid across the suspension.
    const auto load = [this](const QUrl &url, const QByteArray &method, const QByteArray &body) -> QCoro::Task<Page> {
        QNetworkRequest request(url);
        // Qt must not follow redirects itself: the one to the callback scheme has to be seen here,
        // not requested.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(kTimeoutMs);
        QNetworkReply *sent = nullptr;
        if (method == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
            sent = m_network.post(request, body);
        } else {
            sent = m_network.get(request);
        }
        // Deleted later: the coroutine resumes inside the reply's own finished signal.
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(sent, [](QNetworkReply *r) { r->deleteLater(); });
        co_await reply.get();
        Page page;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A 404 also sets the reply's error but has a status, so it is passed on as an answer.
        if (!status.isValid()) {
            // Not errorString(): it quotes the address, which may carry a code.
            page.transportError = QStringLiteral("network error %1").arg(int(reply->error()));
            co_return page;
        }
        page.status = status.toInt();
        const QByteArray location = reply->rawHeader("Location");
        // Without the header, location stays invalid, which signIn() reports. A relative one is
        // resolved: `consent` on `/a/login` gives `/a/consent`.
        if (!location.isEmpty())
            page.location = url.resolved(QUrl::fromEncoded(location));
        page.body = reply->readAll();
        co_return page;
    };

    QUrl url = std::move(authorization);
    QByteArray method = "GET";
    QByteArray body;
    for (int step = 1; step <= kMaxSteps; ++step) {
        const Page page = co_await load(url, method, body);
        const QString where = QStringLiteral(" (step %1)").arg(step);
        if (!page.transportError.isEmpty())
            co_return Outcome::failure(QStringLiteral("no answer: ") + page.transportError + where);
        if (page.status >= 300 && page.status < 400) {
            if (!page.location.isValid())
                co_return Outcome::failure(QStringLiteral("a redirect without a valid Location") + where);
            // Checked before the http test below, which the app's scheme would fail.
            if (page.location.scheme() == m_callbackScheme)
                co_return Outcome(page.location);
            if (page.location.scheme() != QLatin1String("http") && page.location.scheme() != QLatin1String("https"))
                co_return Outcome::failure(QStringLiteral("a redirect to an unexpected scheme") + where);
            url = page.location;
            method = "GET";
            body.clear();
            continue;
        }
        if (page.status != 200)
            co_return Outcome::failure(QStringLiteral("HTTP %1").arg(page.status) + where);
        const std::optional<Form> form = fillForm(page.body, url, login);
        if (!form)
            co_return Outcome::failure(QStringLiteral("a page without a form") + where);
        m_forms << form->title;
        url = form->action;
        method = form->method == QLatin1String("GET") ? "GET" : "POST";
        body = form->body;
        if (method == "GET") {
            // The fields are already percent-encoded ASCII; as the query they replace one the
            // action had.
            url.setQuery(QString::fromLatin1(body));
            body.clear();
        }
    }
    co_return Outcome::failure(QStringLiteral("too many steps"));
}

} // namespace brisvane::testing

/*
 * Creates the values of a browser sign-in, builds the authorisation address from them and checks
 * the callback that returns. The state and nonce go out as they are, the verifier only as its
 * hash. The same Request must be kept from authorize to code, since the returned state is compared
 * with the one it holds. A failing random source gives a storage error, and a refused address or
 * callback gives an identity error.
 */
#include "account/CalendarOIDC.h"

#include <QCryptographicHash>
#include <QList>
#include <QPair>
#include <cerrno>
#include <sys/random.h>

namespace brisvane {

namespace {

// PKCE requires a verifier of at least 43 characters, which is exactly what 32 bytes give in
// unpadded base64url; a smaller count would break the flow.
constexpr qsizetype kRandomBytes = 32;
// Measured on the decoded code in UTF-8: 4096 bytes pass, 4097 are refused.
constexpr qsizetype kMaximumCodeBytes = 4096;

// Spelled out as ASCII ranges so that the locale plays no part; bytes of multi-byte characters
// match none of them and get escaped.
bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
        c == '~';
}

struct QueryItem
{
    QString name;
    std::optional<QString> value; // none when the item has no "="
};

// Escapes are resolved to bytes before UTF-8 is read, because one character can span several:
// "%C3%A9" becomes one "é". A plus sign stays a plus sign.
QString percentDecoded(const QByteArray &encoded) { return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)); }

// The query's items as written, names and values decoded; no query is no items.
QList<QueryItem> queryItems(const QUrl &url)
{
    QList<QueryItem> items;
    if (!url.hasQuery())
        return items;
    // Splitting happens on the encoded text, so an escaped "&" or "=" stays inside its value:
    // "a=1%262" is one item with the value "1&2".
    const QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray &part : query.split('&')) {
        // The first "=" divides, so "a=b=c" has the value "b=c". "code=" has an empty value,
        // whereas "code" has none.
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            items.append({percentDecoded(part), std::nullopt});
        else
            items.append({percentDecoded(part.left(equals)), percentDecoded(part.mid(equals + 1))});
    }
    return items;
}

// Keeps duplicates so that the caller can count them. Names are already decoded, so "st%61te"
// counts as "state" too.
QList<QueryItem> named(const QList<QueryItem> &items, const QString &name)
{
    QList<QueryItem> out;
    for (const QueryItem &item : items) {
        if (item.name == name)
            out.append(item);
    }
    return out;
}

} // namespace

bool CalendarOIDC::systemRandomBytes(char *out, qsizetype size)
{
    qsizetype filled = 0;
    while (filled < size) {
        // The kernel may deliver fewer bytes than asked, so each pass requests only the rest. An
        // interrupted call is repeated without advancing.
        const ssize_t got = ::getrandom(out + filled, static_cast<size_t>(size - filled), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += got;
    }
    return true;
}

QString CalendarOIDC::base64URL(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Result<QString, CalendarIdentityError> CalendarOIDC::random(const RandomBytes &source)
{
    QByteArray bytes(kRandomBytes, Qt::Uninitialized);
    // The buffer starts uninitialised, so its content may be used only after the source reports
    // success. An empty function counts as a failure.
    if (!source || !source(bytes.data(), bytes.size()))
        return Result<QString, CalendarIdentityError>::failure(CalendarIdentityError::storage);
    return base64URL(bytes);
}

bool CalendarOIDC::trusted(const QUrl &url, const CalendarAccountService &service)
{
    if (!url.isValid() || url.scheme() != service.scheme || url.host() != service.host)
        return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        return false;
    // An explicit port is refused unless the service itself names one (a local test server).
    if (url.port() != service.port)
        return false;
    return !url.hasFragment();
}

QString CalendarOIDC::percentEncoded(const QString &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        if (unreserved(c)) {
            out += QLatin1Char(c);
        } else {
            // Where char is signed, shifting a byte such as 0xC3 would give a negative table
            // index; as unsigned it gives 12 and 3, hence "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0xf]);
        }
    }
    return out;
}

Result<CalendarOIDC::Request, CalendarIdentityError> CalendarOIDC::Request::make(const RandomBytes &source)
{
    using Made = Result<Request, CalendarIdentityError>;
    // The three values are drawn separately, so the state and nonce, which appear in the address,
    // reveal nothing about the verifier.
    auto state = random(source);
    if (!state)
        return Made::failure(state.error());
    auto nonce = random(source);
    if (!nonce)
        return Made::failure(nonce.error());
    auto verifier = random(source);
    if (!verifier)
        return Made::failure(verifier.error());
    return Request{.state = *state, .nonce = *nonce, .verifier = *verifier};
}

QString CalendarOIDC::Request::challenge() const
{
    // PKCE hashes the verifier's text, not the random bytes behind it, so the token request must
    // present this same text.
    return base64URL(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

Result<QUrl, CalendarIdentityError> CalendarOIDC::Request::authorize(const QUrl &endpoint, bool switchAccount,
                                                                     const CalendarAccountService &service) const
{
    using Address = Result<QUrl, CalendarIdentityError>;
    if (!trusted(endpoint, service))
        return Address::failure(CalendarIdentityError::identity);

    const QList<QPair<QString, QString>> items{
        {QStringLiteral("client_id"), service.clientID},
        {QStringLiteral("redirect_uri"), service.callback.toString(QUrl::FullyEncoded)},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), service.scopes},
        {QStringLiteral("state"), state},
        {QStringLiteral("nonce"), nonce},
        {QStringLiteral("code_challenge"), challenge()},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
    };
    QStringList query;
    // Encoding keeps separators inside a value from splitting the query: a space in the scopes
    // becomes "%20" and a "/" in the callback "%2F".
    for (const auto &[name, value] : items)
        query.append(percentEncoded(name) + QLatin1Char('=') + percentEncoded(value));
    if (switchAccount)
        query.append(QStringLiteral("prompt=login"));

    QUrl address = endpoint;
    // Only unreserved characters and percent escapes remain, so strict mode keeps them as written.
    address.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    if (!address.isValid())
        return Address::failure(CalendarIdentityError::identity);
    return address;
}

Result<QString, CalendarIdentityError> CalendarOIDC::Request::code(const QUrl &callback,
                                                                   const CalendarAccountService &service) const
{
    using Code = Result<QString, CalendarIdentityError>;
    // One error serves every refusal, so callers cannot tell which check failed.
    const auto refused = Code::failure(CalendarIdentityError::identity);
    if (!callback.isValid() || callback.scheme() != service.callback.scheme())
        return refused;
    // "scheme://oauth/callback" would move the first segment into the host: no authority at all.
    if (!callback.authority(QUrl::FullyEncoded).isEmpty() ||
        callback.toString(QUrl::FullyEncoded).mid(callback.scheme().size() + 1).startsWith(QLatin1String("//")))
        return refused;
    if (callback.path(QUrl::FullyDecoded) != service.callback.path(QUrl::FullyDecoded))
        return refused;
    if (!callback.userName().isEmpty() || !callback.password().isEmpty() || callback.port() != -1)
        return refused;

    const QList<QueryItem> items = queryItems(callback);
    const QList<QueryItem> states = named(items, QStringLiteral("state"));
    // Exactly one state is accepted; two are refused even if equal, and a state without "=" never
    // matches. This comes before the error and code items are considered.
    if (states.size() != 1 || states.first().value != state)
        return refused;
    // The mere presence of an error item refuses the callback, even beside a code.
    if (!named(items, QStringLiteral("error")).isEmpty())
        return refused;
    const QList<QueryItem> codes = named(items, QStringLiteral("code"));
    // The order matters: the count is checked before the first item is taken, and the value's
    // presence before it is read.
    if (codes.size() != 1 || !codes.first().value || codes.first().value->isEmpty() ||
        codes.first().value->toUtf8().size() > kMaximumCodeBytes)
        return refused;
    // The code is returned decoded, so it needs encoding again before it goes into another query
    // or form.
    return *codes.first().value;
}

} // namespace brisvane

#include "editor/EventLinks.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace brisvane {
namespace {

// A link starts where no word, e-mail or scheme character stands before it, and runs until a
// blank, a quote, an angle bracket, a control or an invisible formatting character (bidi
// overrides would make the address read differently from what it is).
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w+.%-])(?:[a-z][a-z0-9+.-]*://|mailto:|www\.)[^\s<>"\p{Cc}\p{Cf}]+)"
                       R"(|(?<![\w+.%-])[a-z0-9._%+-]+@[a-z0-9-]+(?:\.[a-z0-9-]+)*\.[a-z]{2,}(?![\w-]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Sentence punctuation after a link, and a closing bracket that closes text around it, are not
// part of it. The brackets are counted once and the counts follow each chop: recounting the
// whole match per chop made a long run of closing brackets cost its length squared.
QStringView trimmedMatch(QStringView text)
{
    struct Pair
    {
        QChar open;
        QChar close;
        qsizetype opened = 0;
        qsizetype closed = 0;
    };
    Pair pairs[] = {{.open = u'(', .close = u')'}, {.open = u'[', .close = u']'}, {.open = u'{', .close = u'}'}};
    for (const QChar c : text) {
        for (Pair &pair : pairs) {
            if (c == pair.open)
                ++pair.opened;
            else if (c == pair.close)
                ++pair.closed;
        }
    }
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (QStringView(u".,;:!?'").contains(last)) {
            text.chop(1);
            continue;
        }
        Pair *closing = nullptr;
        for (Pair &pair : pairs)
            if (last == pair.close && pair.opened < pair.closed)
                closing = &pair;
        if (!closing)
            break;
        --closing->closed;
        text.chop(1);
    }
    return text;
}

bool startsWith(QStringView text, QStringView prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }

std::optional<QUrl> urlOf(QStringView match)
{
    QUrl url;
    const QString text = match.toString();
    if (startsWith(match, u"www."))
        url = QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    else if (!startsWith(match, u"mailto:") && !match.contains(u"://"))
        url = QUrl(QStringLiteral("mailto:") + text, QUrl::TolerantMode);
    else
        url = QUrl(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto") {
        if (url.path().isEmpty() && !url.hasQuery())
            return std::nullopt;
    } else if (url.host().isEmpty() && scheme != u"file") {
        return std::nullopt;
    }
    return url;
}

// Mail programs have honoured "attach=" and opened local files with the message; only the
// plain header fields go straight to the mail program.
LinkAction mailAction(const QUrl &url)
{
    const QStringList plain{QStringLiteral("to"),      QStringLiteral("cc"),   QStringLiteral("bcc"),
                            QStringLiteral("subject"), QStringLiteral("body"), QStringLiteral("in-reply-to")};
    LinkAction action = LinkAction::open;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        Q_UNUSED(value);
        const QString name = key.trimmed().toLower();
        if (name.startsWith(u"attach"))
            return LinkAction::refuse;
        if (!plain.contains(name))
            action = LinkAction::ask;
    }
    return action;
}

// An address without the link's own scheme: "www." and bare mail addresses are written
// without theirs, and a scheme's case changes nothing.
QStringView withoutScheme(QStringView address, QStringView scheme)
{
    if (scheme.isEmpty() || address.size() <= scheme.size() || address[scheme.size()] != u':' ||
        !address.startsWith(scheme, Qt::CaseInsensitive))
        return address;
    address = address.sliced(scheme.size() + 1);
    return address.startsWith(u"//") ? address.sliced(2) : address;
}

// Only ASCII letters compare without case: folding others (the long s, the Kelvin sign) would
// let a look-alike pass for the ASCII host it is sent to.
bool sameAddress(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && (x >= 0x80 || y >= 0x80 || QChar::toLower(x) != QChar::toLower(y)))
            return false;
    }
    return true;
}

} // namespace

LinkAction linkAction(const QUrl &url)
{
    if (!url.isValid())
        return LinkAction::refuse;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return LinkAction::open;
    if (scheme == u"mailto")
        return mailAction(url);
    // Local files run or open whatever lies at the path; the others carry script or content of
    // their own and have no place outside a browser page.
    if (scheme.isEmpty() || scheme == u"file" || scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data")
        return LinkAction::refuse;
    return LinkAction::ask;
}

QList<EventLink> eventLinks(QStringView text)
{
    QList<EventLink> links;
    if (text.isEmpty())
        return links;
    QRegularExpressionMatchIterator matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView matched = trimmedMatch(text.sliced(match.capturedStart(), match.capturedLength()));
        if (matched.isEmpty())
            continue;
        const std::optional<QUrl> url = urlOf(matched);
        if (!url)
            continue;
        links.append(
            EventLink{.text = matched.toString(), .position = match.capturedStart(), .url = *url, .action = linkAction(*url)});
    }
    return links;
}

QString linkAddress(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }

QString linkDestination(const QUrl &url)
{
    if (url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0) {
        const QString address = url.path(QUrl::FullyEncoded);
        return address.isEmpty() ? linkAddress(url) : address;
    }
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return linkAddress(url);
    return url.port() < 0 ? host : host + QLatin1Char(':') + QString::number(url.port());
}

QString shownLinkDestination(const QString &visibleText, const QUrl &url)
{
    const QString visible = visibleText.simplified();
    const QString address = linkAddress(url);
    const QString scheme = url.scheme();
    return sameAddress(withoutScheme(visible, scheme), withoutScheme(address, scheme)) ? QString() : linkDestination(url);
}

QList<LinkRun> linkRuns(QStringView text) { return linkRuns(text, eventLinks(text)); }

QList<LinkRun> linkRuns(QStringView text, const QList<EventLink> &links)
{
    QList<LinkRun> runs;
    qsizetype at = 0;
    for (const EventLink &link : links) {
        if (link.position > at)
            runs.append(LinkRun{.text = text.sliced(at, link.position - at).toString(), .link = std::nullopt});
        runs.append(LinkRun{.text = link.text, .link = link});
        at = link.position + link.text.size();
    }
    if (at < text.size())
        runs.append(LinkRun{.text = text.sliced(at).toString(), .link = std::nullopt});
    return runs;
}

QString linkedNotesHtml(const QList<LinkRun> &runs)
{
    QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const LinkRun &run = runs[i];
        const QString text = run.text.toHtmlEscaped();
        if (run.link && run.link->action != LinkAction::refuse)
            html += QStringLiteral("<a href=\"") + QString::number(i) + QStringLiteral("\">") + text + QStringLiteral("</a>");
        else
            html += text;
    }
    return html + QStringLiteral("</div>");
}

std::optional<UrlFieldLink> urlFieldLink(const QString &rawURL) { return urlFieldLink(rawURL, eventLinks(rawURL)); }

std::optional<UrlFieldLink> urlFieldLink(const QString &rawURL, const QList<EventLink> &links)
{
    if (links.isEmpty())
        return std::nullopt;
    return UrlFieldLink{.title = rawURL, .link = links.first()};
}

LinkFollowResult followLink(const EventLink &link, bool confirmed, const LinkOpener &open)
{
    switch (link.action) {
    case LinkAction::refuse: return LinkFollowResult::refused;
    case LinkAction::ask:
        if (!confirmed)
            return LinkFollowResult::needsConfirmation;
        break;
    case LinkAction::open: break;
    }
    if (!open || !open(link.url))
        return LinkFollowResult::failed;
    return LinkFollowResult::opened;
}

} // namespace brisvane

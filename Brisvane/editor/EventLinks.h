#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <functional>
#include <optional>

namespace brisvane {

// What following a link from event data may do. Event data comes from anyone who can send an
// invitation, so only schemes the desktop opens harmlessly go straight through.
enum class LinkAction {
    open, // http, https, mailto: handed to the desktop's handler at once
    ask, // any other scheme: the user confirms after seeing the whole address
    refuse, // local files and script-carrying schemes: never handed on
};

LinkAction linkAction(const QUrl &url);

// One link found in a text: the matched characters, where they are, and what they lead to.
struct EventLink
{
    QString text;
    qsizetype position = 0; // in UTF-16 units of the searched text
    QUrl url;
    LinkAction action = LinkAction::ask;

    bool operator==(const EventLink &) const = default;
};

// Links in order of appearance; the same link written twice gives two entries. Found: any
// "scheme://…", "mailto:…", "www.…" (as http) and bare e-mail addresses (as mailto).
QList<EventLink> eventLinks(QStringView text);

// Where a link leads, as the user should read it before following it: the host for web and
// other hierarchical links (IDN hosts in their ASCII form, so look-alike letters show), the
// address of a mail link, else the whole address.
QString linkDestination(const QUrl &url);
// The whole address, every character outside ASCII percent-encoded.
QString linkAddress(const QUrl &url);

// The text cut into plain runs and link runs; the runs' texts joined give the text back.
struct LinkRun
{
    QString text;
    std::optional<EventLink> link;

    bool operator==(const LinkRun &) const = default;
};

QList<LinkRun> linkRuns(QStringView text);
// The same from the links `eventLinks(text)` gave, for a caller that already holds them.
QList<LinkRun> linkRuns(QStringView text, const QList<EventLink> &links);

// Notes for a rich-text view: every character of the text escaped, and one anchor of ours per
// followable link run, whose href is the run's index in `runs` (never the address itself).
// Refused links stay plain text.
QString linkedNotesHtml(const QList<LinkRun> &runs);

// The link row of the event's link field: titled with the whole field text, leading to the
// first link found in it.
struct UrlFieldLink
{
    QString title;
    EventLink link;

    bool operator==(const UrlFieldLink &) const = default;
};

std::optional<UrlFieldLink> urlFieldLink(const QString &rawURL);
// The same from the links `eventLinks(rawURL)` gave.
std::optional<UrlFieldLink> urlFieldLink(const QString &rawURL, const QList<EventLink> &links);

// What a link's visible text should have beside it so the user sees where the link leads:
// nothing when the text is the address itself (ignoring blanks around and within, and the
// scheme), else the destination. A title, blanks that push the address out of sight, or a
// host in other letters than the one the link goes to all get the destination shown.
QString shownLinkDestination(const QString &visibleText, const QUrl &url);

// Hands a URL to whatever opens it: the desktop's handler in the application.
using LinkOpener = std::function<bool(const QUrl &)>;

enum class LinkFollowResult { opened, needsConfirmation, refused, failed };

// `confirmed` is the user's yes to the question an `ask` link raises.
LinkFollowResult followLink(const EventLink &link, bool confirmed, const LinkOpener &open);

} // namespace brisvane
